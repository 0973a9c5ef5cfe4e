// The publisher objects of every scene: the host bridge, the router and the report receiver.
#pragma once

#include "engine/core/scene.h"

namespace scenes {

/// The bridge's test mode as stored with the scenes (the command line's --test-mode); it is read
/// each time a scene creates its bridge.
void setBridgeTestMode(bool on);

/// Adds the publisher objects to `scene`: always a "Constant" bridge (it does not survive loads);
/// the "RewardController" router with its two reward canvases and the "RewardNode" receiver only
/// while no earlier scene has left them in the survive-load root, so there is one of each.
/// Call it first in a builder, so the bridge is live before any other component wakes.
void addPublisherObjects(engine::Scene& scene);

}  // namespace scenes
