// The complete-panel buttons' grow-in and the button pulse.
#include "game/level/button_effects.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "game/publisher/reward_controller.h"

namespace game {

namespace {
constexpr float kRewardDelaySeconds = 3.0f;  // real time the buttons wait with reward panels on
constexpr float kGrowStart = 0.1f;
constexpr float kGrowStep = 0.1f;
constexpr float kGrowStepSeconds = 0.005f;
constexpr float kPulseStep = 0.01f;
constexpr float kPulseStartDefault = 1.0f;
constexpr float kPulseEndDefault = 1.4f;
}  // namespace

// ---- CompleteButtonDelay ----

void CompleteButtonDelay::OnEnable() {
  // The object is already active in the hierarchy when OnEnable runs, so the sequence starts
  // here and its first steps (hide, and without a delay the 0.1 scale) land in this frame.
  if (buttons.size() < 2 || !buttons[0] || !buttons[1]) {
    engine::Log::error("CompleteButtonDelay on " + name() + ": needs its two buttons");
    return;
  }
  StartCoroutine(GrowIn(buttons[0], buttons[1]));
}

engine::Routine CompleteButtonDelay::GrowIn(engine::Ref<engine::GameObject> first,
                                            engine::Ref<engine::GameObject> second) {
  first->SetActive(false);
  second->SetActive(false);
  const RewardController* router = RewardController::Instance.get();
  if (router && router->isReward) co_await engine::WaitForSecondsRealtime{kRewardDelaySeconds};
  // A button destroyed meanwhile ends the grow-in.
  if (!first || !second) co_return;
  first->transform().setLocalScale({kGrowStart, kGrowStart, 1});
  second->transform().setLocalScale({kGrowStart, kGrowStart, 1});
  first->SetActive(true);
  second->SetActive(true);
  const engine::Vector3 grow{kGrowStep, kGrowStep, 0};
  // In floats the ninth step lands on 1.0000001, which ends the loop.
  while (first && first->transform().localScale().x < 1) {
    co_await engine::WaitForSecondsRealtime{kGrowStepSeconds};
    if (!first || !second) co_return;
    first->transform().setLocalScale(first->transform().localScale() + grow);
    second->transform().setLocalScale(second->transform().localScale() + grow);
  }
}

void CompleteButtonDelay::describe(engine::Inspector& in) {
  in.field("buttons", buttons);
}

// ---- ButtonScaleEff ----

void ButtonScaleEff::OnEnable() {
  if (!(scaleStartValue < scaleEndValue)) {
    engine::Log::error("缩放参数错误，请重新设置");
    scaleStartValue = kPulseStartDefault;
    scaleEndValue = kPulseEndDefault;
  }
  StartCoroutine(ButtonScaleAni());
}

engine::Routine ButtonScaleEff::ButtonScaleAni() {
  // A step stops at the bound it heads for, so the button never grows past scaleEndValue (the
  // scene places it for that size) however late the fixed step turns it.
  const auto toward = [this](float v) {
    return isAdd ? std::min(v + kPulseStep, std::max(v, scaleEndValue))
                 : std::max(v - kPulseStep, std::min(v, scaleStartValue));
  };
  for (;;) {
    const engine::Vector3& scale = transform().localScale();
    transform().setLocalScale({toward(scale.x), toward(scale.y), toward(scale.z)});
    co_await engine::WaitForSeconds{scaleCD};
  }
}

void ButtonScaleEff::FixedUpdate() {
  const float x = transform().localScale().x;
  if (x >= scaleEndValue && isAdd)
    isAdd = false;
  else if (x <= scaleStartValue && !isAdd)
    isAdd = true;
}

void ButtonScaleEff::describe(engine::Inspector& in) {
  in.field("scaleStartValue", scaleStartValue);
  in.field("scaleEndValue", scaleEndValue);
  in.field("scaleCD", scaleCD);
}

}  // namespace game
