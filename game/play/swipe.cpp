// The pan step and the contact log.
#include "game/play/swipe.h"

#include "engine/core/facades.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/common/item_kind.h"
#include "game/play/tutorial.h"

namespace game {

// Keys step first; then either the touch moves the object or the snap check runs, never both in
// one frame.
void swipe::Update() {
  if (!isMove) return;
  engine::Transform& t = transform();
  // Read anew at each test, so the right key and the touch see where the earlier steps left the
  // object.
  auto x = [&t] { return t.position().x; };
  const float dt = engine::Time::deltaTime();
  if (engine::Input::GetKey(engine::Key::Left) && x() > -kLimit)
    t.Translate({-kKeySpeed * dt, 0, 0});
  if (engine::Input::GetKey(engine::Key::Right) && x() < kLimit)
    t.Translate({kKeySpeed * dt, 0, 0});
  // A drag can overshoot: from 5.2 a step of 0.3 ends at 5.5. The next held frame fails this test
  // and snaps to 5.25, inside the band, so dragging works again.
  if (engine::Input::touchCount() >= 1 && x() >= -kLimit && x() <= kLimit) {
    t.Translate({engine::Input::touchDeltaX() * TouchSpeed, 0, 0});
  } else {
    const engine::Vector3 p = t.position();
    if (p.x > kLimit)
      t.setPosition({kSnap, p.y, p.z});
    else if (p.x < -kLimit)
      t.setPosition({-kSnap, p.y, p.z});
  }
  // Holding the pan object clears the last tutorial step.
  tutorial::end(TutorialEnd::HideStep3);
}

void swipe::describe(engine::Inspector& in) {
  in.field("TouchSpeed", TouchSpeed);
  in.field("speed", speed);
  in.field("isMove", isMove);
}

void collision::OnCollisionEnter(engine::Collider& other) {
  engine::Log::info("col");
  if (other.gameObject().tag == traits(ItemKind::Coke).tag) engine::Log::info("coke");
}

}  // namespace game
