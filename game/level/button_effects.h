// Button effects: the level-complete buttons' grow-in and the endless pulse of a button.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

/// Grows the first two of `buttons` in each time it is enabled: both hidden, then (with reward
/// panels on) 3 s of real time, then shown at 0.1 and grown by 0.1 every 0.005 s of real time
/// until the first is full size. Real time throughout, so it runs while the game is paused.
class CompleteButtonDelay final : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> buttons;  ///< the first two are grown in

  void OnEnable() override;

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "CompleteButtonDelay"; }

 private:
  engine::Routine GrowIn(engine::Ref<engine::GameObject> first,
                         engine::Ref<engine::GameObject> second);
};

/// Pulses its object's scale between `scaleStartValue` and `scaleEndValue` for ever, one step of
/// 0.01 every `scaleCD` seconds of game time; the fixed step turns it at the bounds. A step ends
/// at the bound it heads for, so a scale that starts within the bounds stays there (the largest
/// is `scaleEndValue`). The scale is never reset: enabled again, it goes on from where it stood
/// in the direction it last had.
class ButtonScaleEff final : public engine::Component {
 public:
  float scaleStartValue = 1;   ///< lower bound, where the pulse turns to grow
  float scaleEndValue = 1.4f;  ///< upper bound, where the pulse turns to shrink
  float scaleCD = 0.015f;      ///< game seconds between steps

  void OnEnable() override;
  void FixedUpdate() override;

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "ButtonScaleEff"; }

 private:
  engine::Routine ButtonScaleAni();

  bool isAdd = true;  ///< growing, else shrinking
};

}  // namespace game
