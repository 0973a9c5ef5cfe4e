// Reward canvas set-up, panel choice, the real-time grow-in and closing.
#include "game/publisher/reward_canvas.h"

#include "engine/platform/log.h"
#include "game/publisher/constant.h"
#include "game/publisher/reward_controller.h"
#include "game/publisher/reward_panel.h"

namespace game {

namespace {
constexpr std::string_view kBackdropName = "RewardPanel";
// Grow-in: from 0.1 up past 1.2, then back down below 1.0, one step per 0.01 s of real time.
constexpr float kGrowStart = 0.1f;
constexpr float kGrowPeak = 1.2f;
constexpr float kGrowUp = 0.075f;
constexpr float kGrowEnd = 1.0f;
constexpr float kGrowDown = 0.05f;
constexpr float kGrowStepSeconds = 0.01f;
}  // namespace

void RewardCanvas::Start() {
  engine::Transform* backdrop = transform().Find(kBackdropName);
  if (!backdrop) {
    engine::Log::error("未找到指定对象，无法初始化");
  } else {
    rewardPanel = &backdrop->gameObject();
    rewardPanel->SetActive(false);
  }
  if (rewardPanels.empty()) {
    engine::Log::error("未找到指定对象，无法初始化");
    return;
  }
  for (const auto& panel : rewardPanels)
    if (panel) panel->SetActive(false);
}

void RewardCanvas::ShowThisRewardPanel(std::string name) {
  if (rewardPanels.empty()) {
    engine::Log::error("未找到指定对象，请添加后再试");
    return;
  }
  // Copied: showing or hiding a panel runs its enable hooks at once, which may touch the list.
  std::vector<engine::Ref<engine::GameObject>> panels = rewardPanels;
  for (const auto& panel : panels) {
    if (!panel) continue;  // a destroyed entry has no name to match
    if (panel->name == name)
      StartCoroutine(GrowIn(panel));
    else
      panel->SetActive(false);
  }
}

engine::Routine RewardCanvas::GrowIn(engine::Ref<engine::GameObject> panel) {
  if (rewardPanel) rewardPanel->SetActive(true);
  const RewardController* router = RewardController::Instance.get();
  if (router && !router->isShowAni) {
    if (panel) panel->SetActive(true);
    co_return;
  }
  if (!panel) co_return;
  panel->transform().localScale = {kGrowStart, kGrowStart, 1};
  panel->SetActive(true);
  while (panel && panel->transform().localScale.x < kGrowPeak) {
    co_await engine::WaitForSecondsRealtime{kGrowStepSeconds};
    if (!panel) co_return;
    panel->transform().localScale.x += kGrowUp;
    panel->transform().localScale.y += kGrowUp;
  }
  while (panel && panel->transform().localScale.x > kGrowEnd) {
    co_await engine::WaitForSecondsRealtime{kGrowStepSeconds};
    if (!panel) co_return;
    panel->transform().localScale.x -= kGrowDown;
    panel->transform().localScale.y -= kGrowDown;
  }
}

void RewardCanvas::ClosePanel(RewardPanel& panel) {
  panel.gameObject().SetActive(false);
  if (rewardPanel) rewardPanel->SetActive(false);
  if (Constant* bridge = Constant::instance.get())
    bridge->changeState(panel.panelState);
  else
    engine::Log::error("RewardCanvas: no live Constant to send state " +
                       std::to_string(panel.panelState));
}

void RewardCanvas::describe(engine::Inspector& in) {
  in.field("rewardPanels", rewardPanels);
}

}  // namespace game
