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
///
/// `Constant`: the run's one bridge; its `isTest` is the `--test-mode` value, all else keeps the
/// defaults. `RewardController` holds `RewardCanvas_Portrait` and `RewardCanvas_Landscape`, each
/// with the backdrop `RewardPanel` (a modal layer over the whole screen) and the panels
/// `FreeCoinsReward` (panelState 1) and `UnlockLevelReward` (3), `delayTime` 3, each with
/// `CloseBtn` (it answers the back key once it shows; until then the key does nothing, as nothing
/// beneath the backdrop answers it), `GetRewardBtn` and `DoubleRewardBtn` bound to the canvas's
/// handlers with the panel's name, then the texts `Heading` and `Offer`. Art: `reward_backdrop`,
/// `reward_card` (each with a `_wide` form for the landscape canvas), `close`, `button_green`,
/// `button_orange`. The `AudioManager` has its own source (the "Theme" loop, started by the sound
/// switch), the seven records with default variances and its child `SFX`, the records' mixer
/// group. Scene builders make none of them, so there is one of each whatever scene opens first.
void buildRunObjects(engine::Scene& scene, const RunObjectSettings& settings);

}  // namespace scenes
