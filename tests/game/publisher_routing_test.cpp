// Panel-state routing: straight to the host, or a reward panel first; canvas set-up and grow-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "game/publisher/reward_canvas.h"
#include "game/publisher/reward_controller.h"
#include "game/publisher/reward_panel.h"
#include "tests/game/publisher_world.h"

namespace {
using game::RewardController;
using publisher_test::Platform;
using publisher_test::World;

using publisher_test::canvas;
using publisher_test::panelNamed;
using publisher_test::router;
// Sends panel reports through the router and watches two results: the "[host]" log lines and which
// panels are active. A code goes to the host at once when rewards are off, when no panel key is
// given or before the router's first frame; otherwise the matching panel opens and its own code
// follows when ClosePanel is called. Most tests therefore run one frame first, and clear the log
// so that only the lines of the step under test are compared. This helper gives the canvas's child
// "RewardPanel", or null when there is none.
engine::GameObject* backdrop() {
  engine::Transform* t = canvas().transform().Find("RewardPanel");
  return t ? &t->gameObject() : nullptr;
}

/// Every report of the game, with its code and panel key.
struct Report {
  int code;
  const char* panel;
};
// Code 1 is listed both with and without a panel key, so the same code is tried on both routes.
const Report kReports[] = {{1, "FreeCoinsReward"},
                           {1, ""},
                           {2, ""},
                           {3, "UnlockLevelReward"},
                           {4, ""},
                           {5, ""},
                           {6, ""},
                           {7, ""}};

// The returned World is built directly in the caller's variable, so the running game is never
// moved.
World hostWorld(bool reward) {
  game::SimHostSettings s;
  s.reward = reward;
  return World({.platform = Platform::SimHost, .sim = s});
}

// Reads each panel's own active flag, so a panel counts as shown even if a parent is inactive.
bool anyPanelShown() {
  for (const auto& p : canvas().rewardPanels)
    if (p->activeSelf()) return true;
  return false;
}

TEST(PublisherRouting, RewardsOffSendsEveryCodeAtOnceWhateverThePanelKey) {
  World w = hostWorld(false);
  w.frames(1);
  // Guards the premise: with rewards on, the two reports that carry a key would open panels
  // instead.
  ASSERT_FALSE(router().isReward);
  for (const Report& r : kReports) {
    w.lines.clear();
    router().ChangeThePanelState(r.code, r.panel, "");
    EXPECT_EQ(w.linesWith("[host]"),
              std::vector<std::string>{"[host] changeState " + std::to_string(r.code)});
    EXPECT_FALSE(anyPanelShown());
  }
}

TEST(PublisherRouting, RewardsOnWithoutAKeySendsTheCodeAtOnce) {
  World w = hostWorld(true);
  w.frames(1);
  ASSERT_TRUE(router().isReward);
  for (const Report& r : kReports) {
    // Skips the two reports that carry a panel key; an empty key starts with the terminating zero.
    if (*r.panel) continue;
    w.lines.clear();
    router().ChangeThePanelState(r.code, "", "ignored");
    EXPECT_EQ(w.linesWith("[host]"),
              std::vector<std::string>{"[host] changeState " + std::to_string(r.code)});
  }
  EXPECT_FALSE(anyPanelShown());
}

// No frame has run, so the router does not yet act on the host's reward setting, and even a valid
// panel key is passed over.
TEST(PublisherRouting, BeforeTheRoutersFirstFrameEveryCodeGoesStraightToTheHost) {
  World w = hostWorld(true);
  router().ChangeThePanelState(1, "FreeCoinsReward", "");
  EXPECT_EQ(w.linesWith("[host]"), std::vector<std::string>{"[host] changeState 1"});
}

// The code passed in and the panel's own code are kept apart because they may differ, and the
// panel's is the one the host gets.
struct PanelCase {
  const char* name;
  int code;  ///< the code given with the panel key
  int panelState;
};

class PanelRoute : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelRoute, ThePanelShowsAndItsOwnCodeGoesToTheHostOnlyWhenItCloses) {
  World w = hostWorld(true);
  w.frames(1);
  w.lines.clear();
  const PanelCase& c = GetParam();
  router().ChangeThePanelState(c.code, c.name, "");
  engine::GameObject& panel = panelNamed(c.name);
  engine::GameObject* back = backdrop();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(back->activeSelf());
  // Twice the 20 frames of the grow-in, so a code sent at the end of the animation would show up
  // here.
  w.frames(40);
  EXPECT_TRUE(w.linesWith("[host]").empty()) << w.joined();
  for (const auto& other : canvas().rewardPanels)
    if (other.get() != &panel) {
      EXPECT_FALSE(other->activeSelf()) << other->name;
    }

  canvas().ClosePanel(*panel.GetComponent<game::RewardPanel>());
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(back->activeSelf());
  EXPECT_EQ(w.linesWith("[host]"),
            std::vector<std::string>{"[host] changeState " + std::to_string(c.panelState)});
}

INSTANTIATE_TEST_SUITE_P(Publisher, PanelRoute,
                         ::testing::Values(PanelCase{"FreeCoinsReward", 1, 1},
                                           PanelCase{"UnlockLevelReward", 3, 3},
                                           // The panel's own code counts, not the one given.
                                           PanelCase{"FreeCoinsReward", 6, 1}),
                         [](const auto& info) {
                           // The code is part of the name because FreeCoinsReward occurs twice and
                           // test names have to be unique: FreeCoinsReward1 and FreeCoinsReward6.
                           return std::string(info.param.name) + std::to_string(info.param.code);
                         });

// Opens a real panel first, so there is something to hide, and lets its grow-in finish before the
// log is cleared. The unknown name then closes it without sending either code.
TEST(PublisherRouting, ANameThatMatchesNoPanelHidesThemAllAndSendsNothing) {
  World w = hostWorld(true);
  w.frames(1);
  router().ChangeThePanelState(1, "FreeCoinsReward", "");
  w.frames(30);
  w.lines.clear();
  router().ChangeThePanelState(3, "NoSuchPanel", "");
  w.frames(5);
  EXPECT_FALSE(anyPanelShown());
  EXPECT_TRUE(w.lines.empty()) << w.joined();
}

// The scale starts at 0.1, climbs past 1.2 in 15 steps and settles near 0.975 after 5 more.
// Running 40 frames shows that it then stays put.
TEST(PublisherRouting, TheGrowInEndsAtPointNineSevenFiveAndNotAtOne) {
  World w = hostWorld(true);
  w.frames(1);
  router().ChangeThePanelState(1, "FreeCoinsReward", "");
  engine::GameObject& panel = panelNamed("FreeCoinsReward");
  EXPECT_EQ(engine::formatValue(panel.transform().localScale()), "(0.1, 0.1, 1)");
  float peak = 0;
  int grownFrames = 0;
  for (int i = 0; i < 40; ++i) {
    float before = panel.transform().localScale().x;
    w.frames(1);
    peak = std::max(peak, panel.transform().localScale().x);
    // Adds 1 for each frame that changed the scale, so the count gives the length of the
    // animation.
    grownFrames += panel.transform().localScale().x != before;
  }
  EXPECT_GT(peak, 1.2f);
  EXPECT_EQ(grownFrames, 20);  // 15 steps up, 5 down, one per frame of 1/60 s
  EXPECT_EQ(engine::formatValue(panel.transform().localScale()), "(0.9750002, 0.9750002, 1)");
}

TEST(PublisherRouting, WithoutAnimationThePanelShowsAtOnceAtItsOwnScale) {
  World w = hostWorld(true);
  w.frames(1);
  router().isShowAni = false;
  engine::GameObject& panel = panelNamed("UnlockLevelReward");
  // Unequal x and y, both unlike the grow-in's values, would reveal any animation step.
  panel.transform().setLocalScale({0.5f, 0.7f, 1});
  router().ChangeThePanelState(3, "UnlockLevelReward", "");
  EXPECT_TRUE(panel.activeSelf());
  w.frames(30);
  EXPECT_EQ(engine::formatValue(panel.transform().localScale()), "(0.5, 0.7, 1)");
}

TEST(PublisherRouting, TwoPanelsOfTheSameNameBothGrowIn) {
  World w = hostWorld(true);
  w.frames(1);
  engine::GameObject& unlock = panelNamed("UnlockLevelReward");
  // Both panels now answer to one name, so the router has to open every match and not stop at the
  // first.
  unlock.name = "FreeCoinsReward";
  router().ChangeThePanelState(1, "FreeCoinsReward", "");
  w.frames(40);
  for (const auto& p : canvas().rewardPanels) {
    EXPECT_TRUE(p->activeSelf());
    EXPECT_EQ(engine::formatValue(p->transform().localScale()), "(0.9750002, 0.9750002, 1)");
  }
}

TEST(PublisherRouting, ACanvasWithoutPanelsOrBackdropLogsAndKeepsRunning) {
  World w = hostWorld(true);
  // Before the first frame: take the portrait canvas's backdrop and panel list away.
  engine::GameObject* routerObj = engine::GameObject::Find("RewardController");
  ASSERT_NE(routerObj, nullptr);
  engine::GameObject& portrait = routerObj->transform().Find("RewardCanvas_Portrait")->gameObject();
  // The backdrop is looked up by name, so renaming it is enough to make it missing while the
  // object stays in the scene.
  portrait.transform().Find("RewardPanel")->gameObject().name = "Elsewhere";
  portrait.GetComponent<game::RewardCanvas>()->rewardPanels.clear();
  w.frames(1);
  EXPECT_EQ(w.count("[error] 未找到指定对象，无法初始化"), 2) << w.joined();

  w.lines.clear();
  router().ChangeThePanelState(1, "FreeCoinsReward", "");
  w.frames(5);
  // The whole log is compared, so this also shows that code 1 does not reach the host when the
  // panel cannot be shown.
  EXPECT_EQ(w.lines, std::vector<std::string>{"[error] 未找到指定对象，请添加后再试"});
}

// One missing canvas leaves the router with no current canvas, even though the portrait one is
// still there. It still learns that rewards are on, but with nowhere to show a panel it sends code
// 1 at once despite the key.
TEST(PublisherRouting, ARouterWithoutItsCanvasesStillAsksAndSendsCodesStraightOn) {
  World w = hostWorld(true);
  engine::GameObject* routerObj = engine::GameObject::Find("RewardController");
  ASSERT_NE(routerObj, nullptr);
  routerObj->transform().Find("RewardCanvas_Landscape")->gameObject().name = "Gone";
  w.frames(1);
  EXPECT_TRUE(w.has("[error] 未找到指定 Canvas ")) << w.joined();
  EXPECT_FALSE(router().currentCanvas);
  EXPECT_TRUE(router().isReward);
  // Neither canvas was changed.
  EXPECT_TRUE(routerObj->transform().Find("RewardCanvas_Portrait")->gameObject().activeSelf());
  EXPECT_TRUE(routerObj->transform().Find("Gone")->gameObject().activeSelf());

  w.lines.clear();
  router().ChangeThePanelState(1, "FreeCoinsReward", "");
  EXPECT_EQ(w.linesWith("[host]"), std::vector<std::string>{"[host] changeState 1"});
}

}  // namespace
