// The small calls every part of the game makes on the run's services: a sound effect, a game
// state for the host, a play-field tap report, showing or hiding a scene object.
#pragma once

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

/// Plays a sound effect by name through the sound manager (nothing without one).
void playSound(std::string_view name);
/// Reports game-state `code` through the router, or shows `panelKey`'s reward panel instead
/// when rewards are on; a missing router is an [error].
void reportState(int code, std::string_view panelKey = {});
/// Reports a tap on the play field to the host through the bridge.
void reportTap();
/// Sets the own active flag of the referenced object, if it is there.
void show(const engine::Ref<engine::GameObject>& object, bool on);

}  // namespace game
