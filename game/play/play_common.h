// Small helpers the play-field components share: their animator, sounds and the host tap report.
#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "game/common/game_calls.h"

namespace game {

/// The animator on `c`'s object; a missing one is a scene fault, logged as an [error] each
/// time it is needed.
engine::Animator* animatorOf(engine::Component& c);
/// Sets `first` := `firstValue`, then `second` := `secondValue` on `c`'s animator (the flags
/// always change in open/close pairs, in this order).
void setFlags(engine::Component& c, std::string_view first, bool firstValue,
              std::string_view second, bool secondValue);
/// Plays the clips of `flag` on `a` again from where its object is now: the flag falls and rises.
/// The answers to a tap are presentation only, so a missing animator or flag is silent.
void replayFlag(engine::Animator* a, std::string_view flag);
/// The line a press on a bottom compartment or the second door logs.
inline constexpr std::string_view kDestroyAfterClick =
    "The pressed object is destroyed after the click";

}  // namespace game
