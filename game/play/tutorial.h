// The tutorial hand's steps, made by whatever the player touches on the play field.
#pragma once

#include "game/common/item_kind.h"

namespace game::tutorial {

/// Each step checks that the step child it names exists (under the HUD's `HandTutorial`) and
/// changes nothing else; none checks which step is current.
/// Step `from` to `from + 1` (0: door, 1: compartment, 2: basket): hides step child `from`
/// and shows step child `from + 1`, if step child `from` exists.
void advance(int from);
/// A placement: hides the hand's root or step child 3 only, if step child 3 exists.
void end(TutorialEnd how);

}  // namespace game::tutorial
