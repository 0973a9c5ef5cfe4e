// Animator, sound and host helpers of the play field.
#include "game/play/play_common.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"

namespace game {

engine::Animator* animatorOf(engine::Component& c) {
  auto* a = c.gameObject().GetComponent<engine::Animator>();
  if (!a)
    engine::Log::error(std::string(c.className()) + ": no animator on " + c.gameObject().name);
  return a;
}

void setFlags(engine::Component& c, std::string_view first, bool firstValue,
              std::string_view second, bool secondValue) {
  // Without an animator neither flag changes; animatorOf has already logged the error, so nothing
  // more is reported here.
  if (engine::Animator* a = animatorOf(c)) {
    a->SetBool(first, firstValue);
    a->SetBool(second, secondValue);
  }
}

void replayFlag(engine::Animator* a, std::string_view flag) {
  if (!a || !a->hasFlag(flag)) return;
  // The drop to false comes first so that a flag which is already true still rises; setting true
  // alone would leave it unchanged.
  a->SetBool(flag, false);
  a->SetBool(flag, true);
}

}  // namespace game
