// The objects that live for the whole run: sound manager, host bridge, router, report receiver.
#pragma once

#include "engine/core/scene.h"

namespace scenes {

/// Scene values of the run objects that the command line chooses.
struct RunObjectSettings {
  bool bridgeTestMode = false;  ///< the bridge's `isTest` (--test-mode)
};

/// Builds, into `scene`, the objects that outlive every scene load, in the order they wake:
/// the "Constant" host bridge first (every other component may ask it something), the
/// "RewardController" router with its two reward canvases, the "RewardNode" report receiver,
/// and the "AudioManager" with its sources. The boot builds them once per run, before the first
/// scene, into the survive-load root.
void buildRunObjects(engine::Scene& scene, const RunObjectSettings& settings);

}  // namespace scenes
