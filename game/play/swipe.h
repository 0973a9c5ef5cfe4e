// The pan object (held and slid sideways by touch or the arrow keys) and the contact log.
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace game {

/// While held, the object slides along its own x with the first touch or the arrow keys,
/// inside the band −5.3..5.3 of world x (snapped back to ±5.25 when it leaves it).
class swipe final : public engine::Component {
 public:
  static constexpr float kLimit = 5.3f;
  static constexpr float kSnap = 5.25f;
  static constexpr float kKeySpeed = 2.0f;  ///< world units per second of game time

  float TouchSpeed = 0;  ///< world units per screen pixel of touch movement
  float speed = 0;       ///< kept with the scene; the keys move at kKeySpeed
  bool isMove = false;   ///< held

  void Start() override { isMove = false; }
  void OnMouseDown() override { isMove = true; }
  void OnMouseUp() override { isMove = false; }
  void Update() override;
  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "swipe"; }
};

/// Logs "col" when a contact of its object begins, and "coke" too when the other is a coke.
class collision final : public engine::Component {
 public:
  void OnCollisionEnter(engine::Collider& other) override;
  std::string_view className() const override { return "collision"; }
};

}  // namespace game
