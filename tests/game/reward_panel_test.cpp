// Reward panel buttons: the close-button reveal, closing, the rewards and the double reward.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/ui/ui.h"
#include "game/frontend/main_menu.h"
#include "game/publisher/button_mgr.h"
#include "game/publisher/reward_canvas.h"
#include "game/publisher/reward_controller.h"
#include "game/publisher/reward_panel.h"
#include "scenes/service_buttons.h"
#include "tests/game/publisher_world.h"

namespace {
using game::RewardController;
using publisher_test::Platform;
using publisher_test::World;

constexpr double kFrame = 1.0 / 60.0;

using publisher_test::canvas;
using publisher_test::panelNamed;
using publisher_test::router;
game::RewardPanel& rewardPanel(std::string_view name) {
  return *panelNamed(name).GetComponent<game::RewardPanel>();
}
engine::GameObject& child(engine::GameObject& o, std::string_view name) {
  engine::Transform* t = o.transform().Find(name);
  if (!t) {
    ADD_FAILURE() << o.name << " has no child " << name;
    std::abort();
  }
  return t->gameObject();
}
engine::GameObject& backdrop() {
  return child(canvas().gameObject(), "RewardPanel");
}
void click(std::string_view panel, std::string_view button) {
  child(panelNamed(panel), button).GetComponent<engine::Button>()->click();
}

/// A host that reports finished videos by itself (`autoReports`) or only when told to. The run
/// stays on a scene of its own: neither the start-up notice nor the main menu it leads to (which
/// shows a reward panel of its own) comes in between.
World simWorld(bool autoReports = true) {
  game::SimHostSettings s;
  s.autoReports = autoReports;
  return World({.platform = Platform::SimHost, .sim = s, .notice = false});
}

// Shows `panel` through the router, as the main menu and the play button do.
void route(World& w, std::string_view panel) {
  w.frames(1);
  router().ChangeThePanelState(rewardPanel(panel).panelState, std::string(panel), "");
  w.lines.clear();
}

// The lines the reward actions write, in order.
std::vector<std::string> rewardLines(const World& w) {
  std::vector<std::string> out;
  for (const std::string& l : w.lines)
    for (const char* text :
         {"[info] 领取奖励", "[info] 领取 200 金币", "[info] 解锁更多关卡", "[info] 领取双倍奖励"})
      if (l == text) out.push_back(l);
  return out;
}

int pref(World& w, std::string_view key, int fallback) {
  return w.engine.prefs().getInt(std::string(key), fallback);
}

// ---- the close button's reveal ----

struct RevealCase {
  const char* name;
  bool showAni;
  bool delayShows;
  int hiddenFrames;     ///< frames after showing the panel while the close button stays hidden
  const char* shownAt;  ///< its scale on the first frame it is shown
  const char* finalAt;  ///< its scale once the reveal is over
};

class CloseButtonReveal : public ::testing::TestWithParam<RevealCase> {};

TEST_P(CloseButtonReveal, HiddenThenShownAsTheRouterSays) {
  const RevealCase& c = GetParam();
  World w = simWorld();
  w.frames(1);
  router().isShowAni = c.showAni;
  router().isDelayShows = c.delayShows;
  engine::GameObject& close = child(panelNamed("FreeCoinsReward"), "CloseBtn");
  close.transform().setLocalScale({0.5f, 0.5f, 1});
  canvas().ShowThisRewardPanel("FreeCoinsReward");

  // 3 s of real time is 180 frames of 1/60 s.
  int hidden = 0;
  while (!close.activeSelf() && hidden < 400) {
    w.engine.frame(kFrame);
    ++hidden;
  }
  EXPECT_NEAR(hidden, c.hiddenFrames, 1);
  ASSERT_TRUE(close.activeSelf());
  EXPECT_EQ(engine::formatValue(close.transform().localScale()), c.shownAt);
  w.frames(20);
  EXPECT_TRUE(close.activeSelf());
  EXPECT_EQ(engine::formatValue(close.transform().localScale()), c.finalAt);
}

INSTANTIATE_TEST_SUITE_P(
    RewardPanel, CloseButtonReveal,
    ::testing::Values(
        // Nine steps of 0.1 from a tenth end just above one.
        RevealCase{"DelayedAndGrown", true, true, 180, "(0.1, 0.1, 1)",
                   "(1.0000001, 1.0000001, 1)"},
        // Shown at once when the delay is over, at the scale it has.
        RevealCase{"DelayedWithoutAnimation", false, true, 180, "(0.5, 0.5, 1)", "(0.5, 0.5, 1)"},
        // Starts to grow as the panel shows.
        RevealCase{"GrownAtOnce", true, false, 0, "(0.1, 0.1, 1)", "(1.0000001, 1.0000001, 1)"},
        RevealCase{"ShownAtOnce", false, false, 0, "(0.5, 0.5, 1)", "(0.5, 0.5, 1)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewardPanel, TheRevealGrowsOneStepPerFrameAndStartsAgainWithEachShowing) {
  World w = simWorld();
  w.frames(1);
  router().isDelayShows = false;
  engine::GameObject& close = child(panelNamed("UnlockLevelReward"), "CloseBtn");
  canvas().ShowThisRewardPanel("UnlockLevelReward");
  int steps = 0;
  for (float before = close.transform().localScale().x; steps < 20; ++steps) {
    w.engine.frame(kFrame);
    if (close.transform().localScale().x == before) break;
    before = close.transform().localScale().x;
  }
  EXPECT_EQ(steps, 9);

  canvas().OnCloseBtnClick(rewardPanel("UnlockLevelReward"));
  router().isDelayShows = true;
  canvas().ShowThisRewardPanel("UnlockLevelReward");
  EXPECT_FALSE(close.activeSelf());
  w.frames(170);
  EXPECT_FALSE(close.activeSelf());
  w.frames(20);
  EXPECT_TRUE(close.activeSelf());
}

TEST(RewardPanel, AMissingCloseButtonIsAnErrorAndThePanelStillShows) {
  World w = simWorld();
  w.frames(1);
  engine::GameObject& panel = panelNamed("FreeCoinsReward");
  child(panel, "CloseBtn").name = "Other";
  w.lines.clear();
  canvas().ShowThisRewardPanel("FreeCoinsReward");
  w.frames(200);
  EXPECT_EQ(w.count("[error] 未找到指定对象，请添加后再试"), 1) << w.joined();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(rewardPanel("FreeCoinsReward").closeBtn.get(), nullptr);
}

// ---- the three handlers ----

TEST(RewardPanel, TheCloseButtonClosesEachPanelAndSendsItsCode) {
  for (const char* name : {"FreeCoinsReward", "UnlockLevelReward"}) {
    World w = simWorld();
    route(w, name);
    EXPECT_TRUE(w.linesWith("[host]").empty()) << w.joined();
    w.frames(200);  // past the close button's delay and grow-in
    click(name, "CloseBtn");
    EXPECT_FALSE(panelNamed(name).activeSelf()) << name;
    EXPECT_FALSE(backdrop().activeSelf()) << name;
    EXPECT_EQ(w.linesWith("[host]"),
              std::vector<std::string>{"[host] changeState " +
                                       std::to_string(rewardPanel(name).panelState)})
        << name;
  }
}

struct RewardCase {
  const char* name;
  const char* panel;
  int panelState;   ///< set on the panel before it is shown
  const char* key;  ///< the saved number that may change
  int defaultValue;
  int before;  ///< its value before; below 0: absent
  int after;
  std::vector<std::string> log;  ///< the info lines of the finished video, in order
};

class GetReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(GetReward, PaysByPanelStateAndClosesSendingTheState) {
  const RewardCase& c = GetParam();
  World w = simWorld();
  w.frames(1);
  rewardPanel(c.panel).panelState = c.panelState;
  if (c.before >= 0) w.engine.prefs().setInt(c.key, c.before);
  route(w, c.panel);

  click(c.panel, "GetRewardBtn");
  // The click only asks for the video; the host reports it before the next frame.
  EXPECT_TRUE(panelNamed(c.panel).activeSelf());
  EXPECT_EQ(w.linesWith("[host]"), std::vector<std::string>{"[host] openVideo"});
  w.frames(1);
  EXPECT_EQ(rewardLines(w), c.log) << w.joined();
  EXPECT_EQ(pref(w, c.key, c.defaultValue), c.after);
  EXPECT_FALSE(panelNamed(c.panel).activeSelf());
  EXPECT_FALSE(backdrop().activeSelf());
  EXPECT_EQ(w.linesWith("[host] changeState"),
            std::vector<std::string>{"[host] changeState " + std::to_string(c.panelState)});
}

INSTANTIATE_TEST_SUITE_P(
    RewardPanel, GetReward,
    ::testing::Values(
        RewardCase{"FreeCoins",
                   "FreeCoinsReward",
                   1,
                   "Coins",
                   0,
                   -1,
                   200,
                   {"[info] 领取奖励", "[info] 领取 200 金币"}},
        RewardCase{"FreeCoinsOnTop",
                   "FreeCoinsReward",
                   1,
                   "Coins",
                   0,
                   35,
                   235,
                   {"[info] 领取奖励", "[info] 领取 200 金币"}},
        RewardCase{"CoinsSaturate",
                   "FreeCoinsReward",
                   1,
                   "Coins",
                   0,
                   2147483600,
                   2147483647,
                   {"[info] 领取奖励", "[info] 领取 200 金币"}},
        RewardCase{"FiveLevelsFromTheDefault",
                   "UnlockLevelReward",
                   3,
                   "UnlockLevel",
                   1,
                   -1,
                   6,
                   {"[info] 领取奖励", "[info] 解锁更多关卡"}},
        // No cap at the twenty levels of the grid.
        RewardCase{"FiveLevelsPastTwenty",
                   "UnlockLevelReward",
                   3,
                   "UnlockLevel",
                   1,
                   18,
                   23,
                   {"[info] 领取奖励", "[info] 解锁更多关卡"}},
        // Any other state pays nothing, yet the panel closes with its state.
        RewardCase{
            "StateTwoPaysNothing", "FreeCoinsReward", 2, "Coins", 0, 10, 10, {"[info] 领取奖励"}},
        RewardCase{"StateTwoLeavesLevels",
                   "FreeCoinsReward",
                   2,
                   "UnlockLevel",
                   1,
                   4,
                   4,
                   {"[info] 领取奖励"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DoubleCase {
  const char* name;
  const char* panel;
  int panelState;   ///< set on the panel before it is shown
  int coinsAfter;   ///< "Coins" from 40
  int levelsAfter;  ///< "UnlockLevel" from 7
};

class DoubleReward : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleReward, PaysTwiceThePanelsRewardAndClosesSendingTheState) {
  const DoubleCase& c = GetParam();
  World w = simWorld();
  w.frames(1);
  rewardPanel(c.panel).panelState = c.panelState;
  w.engine.prefs().setInt("Coins", 40);
  w.engine.prefs().setInt("UnlockLevel", 7);
  route(w, c.panel);
  click(c.panel, "DoubleRewardBtn");
  w.frames(1);
  EXPECT_EQ(rewardLines(w), std::vector<std::string>{"[info] 领取双倍奖励"}) << w.joined();
  EXPECT_EQ(pref(w, "Coins", 0), c.coinsAfter);
  EXPECT_EQ(pref(w, "UnlockLevel", 1), c.levelsAfter);
  EXPECT_FALSE(panelNamed(c.panel).activeSelf());
  EXPECT_FALSE(backdrop().activeSelf());
  EXPECT_EQ(w.linesWith("[host]"),
            (std::vector<std::string>{"[host] openVideo",
                                      "[host] changeState " + std::to_string(c.panelState)}));
}

INSTANTIATE_TEST_SUITE_P(
    RewardPanel, DoubleReward,
    ::testing::Values(DoubleCase{"FourHundredCoins", "FreeCoinsReward", 1, 440, 7},
                      DoubleCase{"TenLevels", "UnlockLevelReward", 3, 40, 17},
                      // Any other state pays nothing twice, yet the panel closes with its state.
                      DoubleCase{"StateTwoPaysNothing", "FreeCoinsReward", 2, 40, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewardPanel, InTestModeTheRewardIsPaidAndThePanelClosedBeforeTheClickReturns) {
  World w({.testMode = true});
  w.frames(1);
  canvas().ShowThisRewardPanel("UnlockLevelReward");
  w.engine.prefs().setInt("UnlockLevel", 18);
  w.lines.clear();
  canvas().OnGetRewardBtnClick(rewardPanel("UnlockLevelReward"));
  EXPECT_EQ(pref(w, "UnlockLevel", 1), 23);
  EXPECT_FALSE(panelNamed("UnlockLevelReward").activeSelf());
  EXPECT_FALSE(backdrop().activeSelf());
  EXPECT_EQ(rewardLines(w), (std::vector<std::string>{"[info] 领取奖励", "[info] 解锁更多关卡"}));
  EXPECT_TRUE(w.has("[info] changeState3")) << w.joined();
}

TEST(RewardPanel, AnUnfinishedVideoLeavesThePanelOpenAndEachReportPaysAgain) {
  World w = simWorld(/*autoReports=*/false);
  route(w, "FreeCoinsReward");
  click("FreeCoinsReward", "GetRewardBtn");
  w.frames(30);
  EXPECT_TRUE(panelNamed("FreeCoinsReward").activeSelf());
  EXPECT_EQ(pref(w, "Coins", 0), 0);

  w.report("RewardSuccess");
  w.frames(1);
  EXPECT_EQ(pref(w, "Coins", 0), 200);
  EXPECT_FALSE(panelNamed("FreeCoinsReward").activeSelf());
  // The bridge keeps the action: a second report pays and closes again.
  w.report("RewardSuccess");
  w.frames(1);
  EXPECT_EQ(pref(w, "Coins", 0), 400);
  EXPECT_EQ(w.linesWith("[host] changeState"),
            (std::vector<std::string>{"[host] changeState 1", "[host] changeState 1"}));
}

TEST(RewardPanel, FreeCoinsRefreshTheMainMenuWhenThereIsOne) {
  World w = simWorld();
  w.frames(1);
  auto& menu = w.engine.activeScene()->create("MainMenu").AddComponent<game::MainMenu>();
  w.frames(1);
  ASSERT_EQ(menu.currCoins, 0);
  route(w, "FreeCoinsReward");
  click("FreeCoinsReward", "GetRewardBtn");
  w.frames(1);
  // One refresh: one count sequence, which takes its first step of 10 at once.
  EXPECT_EQ(menu.currCoins, 10);
  EXPECT_EQ(pref(w, "Coins", 0), 200);
}

TEST(RewardPanel, AButtonNamingNoPanelIsAnError) {
  World w = simWorld();
  route(w, "FreeCoinsReward");
  canvas().OnCloseBtnClick(std::string("NoSuchPanel"));
  EXPECT_EQ(w.count("[error] 未找到指定对象，请添加后再试"), 1);
  EXPECT_TRUE(panelNamed("FreeCoinsReward").activeSelf());
  EXPECT_TRUE(w.linesWith("[host]").empty());
}

}  // namespace

// The service buttons carry a ButtonMgr each; a kind this game does not know is never shown.
TEST(ServiceButtonKind, AKindOutsideTheEightStaysHidden) {
  // A scene of its own: no start-up notice replaces it, and no other row shares its names.
  World w({.notice = false});
  scenes::addServiceButtons(w.engine.activeScene()->create("ServiceCanvas"));
  engine::GameObject* exitBtn = engine::GameObject::Find("ExitBtn");
  ASSERT_NE(exitBtn, nullptr);
  exitBtn->GetComponent<game::ButtonMgr>()->name = static_cast<game::BTN>(8);
  w.frames(1);
  EXPECT_FALSE(exitBtn->activeSelf());
  EXPECT_TRUE(engine::GameObject::Find("YinsiBtn"));  // its neighbour is still shown
}

// With no language stored yet the switch reads it as not Chinese and turns it into Chinese.
TEST(ServiceButtonKind, TheLanguageSwitchTurnsNoStoredLanguageIntoChinese) {
  World w({.notice = false});
  scenes::addServiceButtons(w.engine.activeScene()->create("ServiceCanvas"));
  ASSERT_FALSE(w.engine.prefs().hasKey("lang"));
  engine::GameObject::Find("LangBtn")->GetComponent<game::ButtonMgr>()->changeLang();
  EXPECT_EQ(w.engine.prefs().getString("lang", ""), "zh");
}
