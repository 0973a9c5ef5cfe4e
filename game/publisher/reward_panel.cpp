// The reward panel's scene data and its close-button reveal.
#include "game/publisher/reward_panel.h"

#include "engine/platform/log.h"
#include "game/publisher/reward_controller.h"

namespace game {

namespace {
constexpr std::string_view kCloseButtonName = "CloseBtn";
// Close-button grow-in: from a tenth up to full size, one step per 0.005 s of real time.
constexpr float kGrowStart = 0.1f;
constexpr float kGrowEnd = 1.0f;
constexpr float kGrowStep = 0.1f;
constexpr float kGrowStepSeconds = 0.005f;
}  // namespace

void RewardPanel::OnEnable() {
  if (!closeBtn) {
    engine::Transform* child = transform().Find(kCloseButtonName);
    if (!child) {
      engine::Log::error("未找到指定对象，请添加后再试");
      return;
    }
    closeBtn = &child->gameObject();
  }
  StartCoroutine(ShowCloseButton());
}

engine::Routine RewardPanel::ShowCloseButton() {
  if (!closeBtn) co_return;
  closeBtn->SetActive(false);
  // Without a router the panel behaves as the router's defaults say: delayed and animated.
  const RewardController* router = RewardController::Instance.get();
  if (!router || router->isDelayShows) {
    co_await engine::WaitForSecondsRealtime{delayTime};
    router = RewardController::Instance.get();
    if (!closeBtn) co_return;
  }
  if (router && !router->isShowAni) {
    closeBtn->SetActive(true);
    co_return;
  }
  closeBtn->transform().setLocalScale({kGrowStart, kGrowStart, 1});
  closeBtn->SetActive(true);
  while (closeBtn && closeBtn->transform().localScale().x < kGrowEnd) {
    co_await engine::WaitForSecondsRealtime{kGrowStepSeconds};
    if (!closeBtn) co_return;
    closeBtn->transform().setLocalScale(closeBtn->transform().localScale() +
                                        engine::Vector3{kGrowStep, kGrowStep, 0});
  }
}

void RewardPanel::describe(engine::Inspector& in) {
  in.field("panelState", panelState);
  in.field("closeBtn", closeBtn);
  in.field("delayTime", delayTime);
}

}  // namespace game
