// Reward canvas set-up, panel choice, the real-time grow-in and closing.
#include "game/publisher/reward_canvas.h"

#include "engine/core/inspector.h"
#include "engine/platform/log.h"
#include "game/common/game_calls.h"
#include "game/common/game_state.h"
#include "game/frontend/main_menu.h"
#include "game/publisher/constant.h"
#include "game/publisher/reward_controller.h"
#include "game/publisher/reward_panel.h"
#include "game/services/audio_manager.h"
#include "game/services/saved_state.h"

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

// The panels' game-state codes that pay a reward.
constexpr int kFreeCoinsState = state::kMainMenu;
constexpr int kUnlockLevelState = state::kLevelSelect;
constexpr int kUnlockLevelReward = 5;

// The main menu's coin counter shows the new balance; nothing to do outside the main menu.
void refreshMainMenu() {
  if (MainMenu* menu = MainMenu::Instance.get()) menu->UpdateUI();
}

// The line a watched video's single reward is announced with, before it is paid.
void announceReward(int panelState) {
  if (panelState == kFreeCoinsState)
    engine::Log::info("领取 200 金币");
  else if (panelState == kUnlockLevelState)
    engine::Log::info("解锁更多关卡");
}

// Pays `times` the panel's reward: 200 coins (and the menu's counter shows them) for the
// free-coins state, five more levels for the unlock state, nothing for any other state.
void payReward(int panelState, int times) {
  if (panelState == kFreeCoinsState) {
    saved::addCoins(saved::kCoinsFreePanel * times);
    refreshMainMenu();
  } else if (panelState == kUnlockLevelState) {
    saved::addToEntry(saved::kUnlockLevel, saved::kUnlockLevelDefault, kUnlockLevelReward * times);
  }
}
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
  panel->transform().setLocalScale({kGrowStart, kGrowStart, 1});
  panel->SetActive(true);
  while (panel && panel->transform().localScale().x < kGrowPeak) {
    co_await engine::WaitForSecondsRealtime{kGrowStepSeconds};
    if (!panel) co_return;
    panel->transform().setLocalScale(panel->transform().localScale() +
                                     engine::Vector3{kGrowUp, kGrowUp, 0});
  }
  while (panel && panel->transform().localScale().x > kGrowEnd) {
    co_await engine::WaitForSecondsRealtime{kGrowStepSeconds};
    if (!panel) co_return;
    panel->transform().setLocalScale(panel->transform().localScale() -
                                     engine::Vector3{kGrowDown, kGrowDown, 0});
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

void RewardCanvas::OnCloseBtnClick(RewardPanel& panel) {
  playSound("Click");
  ClosePanel(panel);
}

void RewardCanvas::OnGetRewardBtnClick(RewardPanel& panel) {
  requestVideo(panel, [](RewardCanvas& canvas, RewardPanel& shown) {
    engine::Log::info("领取奖励");
    announceReward(shown.panelState);
    payReward(shown.panelState, 1);
    canvas.OnCloseBtnClick(shown);
  });
}

void RewardCanvas::OnDoubleRewardBtnClick(RewardPanel& panel) {
  requestVideo(panel, [](RewardCanvas& canvas, RewardPanel& shown) {
    engine::Log::info("领取双倍奖励");
    payReward(shown.panelState, 2);
    canvas.OnCloseBtnClick(shown);
  });
}

void RewardCanvas::OnCloseBtnClick(std::string panel) {
  if (RewardPanel* p = panelNamed(panel)) OnCloseBtnClick(*p);
}
void RewardCanvas::OnGetRewardBtnClick(std::string panel) {
  if (RewardPanel* p = panelNamed(panel)) OnGetRewardBtnClick(*p);
}
void RewardCanvas::OnDoubleRewardBtnClick(std::string panel) {
  if (RewardPanel* p = panelNamed(panel)) OnDoubleRewardBtnClick(*p);
}

RewardPanel* RewardCanvas::panelNamed(const std::string& name) const {
  for (const auto& panel : rewardPanels)
    if (panel && panel->name == name)
      if (RewardPanel* p = panel->GetComponent<RewardPanel>()) return p;
  engine::Log::error("未找到指定对象，请添加后再试");
  return nullptr;
}

void RewardCanvas::requestVideo(RewardPanel& panel, void (*watched)(RewardCanvas&, RewardPanel&)) {
  Constant* bridge = Constant::instance.get();
  if (!bridge) {
    engine::Log::error("RewardCanvas: no live Constant for the reward video");
    return;
  }
  // The host may report the video long after the click, and more than once: the action holds
  // the canvas and the panel weakly and does nothing once either is gone.
  engine::Ref<RewardCanvas> canvas(this);
  engine::Ref<RewardPanel> shown(&panel);
  bridge->openVideo([canvas, shown, watched] {
    if (canvas && shown) watched(*canvas, *shown);
  });
}

void RewardCanvas::describe(engine::Inspector& in) {
  in.field("rewardPanels", rewardPanels);
  using ByName = void (RewardCanvas::*)(std::string);
  in.method("ShowThisRewardPanel", &RewardCanvas::ShowThisRewardPanel);
  in.method("OnCloseBtnClick", static_cast<ByName>(&RewardCanvas::OnCloseBtnClick));
  in.method("OnGetRewardBtnClick", static_cast<ByName>(&RewardCanvas::OnGetRewardBtnClick));
  in.method("OnDoubleRewardBtnClick", static_cast<ByName>(&RewardCanvas::OnDoubleRewardBtnClick));
}

}  // namespace game
