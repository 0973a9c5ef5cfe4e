// Scripts against the router's canvas set-up: orientation, missing children and survival.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

// Lines set ahead of this text run before its single frame, so the controller already sees a
// changed field when it picks a canvas. The gets after the frame read the outcome of that pick.
const char* kCanvasState =
    "frames 1\n"
    "get RewardController currentCanvas\n"
    "active RewardCanvas_Portrait\n"
    "active RewardCanvas_Landscape\n"
    "get RewardController isReward\n";

TEST(RoutingCanvas, TheOrientationChoosesTheCanvas) {
  // With nothing set first, the scene's own isPortrait value decides, and the answers show it is
  // portrait.
  auto portrait = runScript(kCanvasState);
  ASSERT_EQ(portrait.status, 0) << portrait.joined();
  EXPECT_EQ(portrait.value("RewardController.currentCanvas"), "RewardCanvas_Portrait");
  EXPECT_EQ(portrait.value("active RewardCanvas_Portrait"), "True");
  EXPECT_EQ(portrait.value("active RewardCanvas_Landscape"), "False");

  auto landscape = runScript(std::string("set RewardController isPortrait False\n") + kCanvasState);
  ASSERT_EQ(landscape.status, 0) << landscape.joined();
  EXPECT_EQ(landscape.value("RewardController.currentCanvas"), "RewardCanvas_Landscape");
  EXPECT_EQ(landscape.value("active RewardCanvas_Portrait"), "False");
  EXPECT_EQ(landscape.value("active RewardCanvas_Landscape"), "True");
}

// Renaming the portrait canvas before the first frame makes the lookup by name fail. The logged
// error does not end the run: the status stays 0, and the reward request still goes through, as
// isReward shows.
TEST(RoutingCanvas, AMissingCanvasIsAnErrorAndRewardsAreStillAsked) {
  auto r = runScript(
      "set RewardCanvas_Portrait name Other\n"
      "frames 1\n"
      "get RewardController currentCanvas\n"
      "active Other\n"
      "active RewardCanvas_Landscape\n"
      "get RewardController isReward\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.count("[error] 未找到指定 Canvas "), 1) << r.joined();
  EXPECT_EQ(r.value("RewardController.currentCanvas"), "null");
  // The renamed object answers to its new name from then on. With no canvas chosen, neither of the
  // two is hidden, so both read True.
  EXPECT_EQ(r.value("active Other"), "True");
  EXPECT_EQ(r.value("active RewardCanvas_Landscape"), "True");
  EXPECT_EQ(r.value("RewardController.isReward"), "True");
}

// FreeCoinsReward is switched on before the first frame, so the False read afterwards proves that
// the set-up hid it, not that it began hidden. The five further frames and the echo show that the
// script carries on past the error.
TEST(RoutingCanvas, AMissingBackdropIsAnErrorAndThePanelsAreStillHidden) {
  auto r = runScript(
      "set RewardController/RewardCanvas_Portrait/RewardPanel name Backdrop\n"
      "set RewardController/RewardCanvas_Portrait/FreeCoinsReward activeSelf True\n"
      "frames 1\n"
      "active RewardController/RewardCanvas_Portrait/FreeCoinsReward\n"
      "frames 5\n"
      "echo done\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.count("[error] 未找到指定对象，无法初始化"), 1) << r.joined();
  EXPECT_EQ(r.value("active RewardController/RewardCanvas_Portrait/FreeCoinsReward"), "False");
  EXPECT_TRUE(r.has("done"));
}

// No frame is asked for, so these are the values present before the script advances the game.
// Answers are compared as printed text, and the panel list must match in order too.
TEST(RoutingCanvas, ThePanelsCarryTheirCodesAndTheSceneValues) {
  auto r = runScript(
      "get RewardController/RewardCanvas_Portrait/FreeCoinsReward panelState\n"
      "get RewardController/RewardCanvas_Portrait/UnlockLevelReward panelState\n"
      "get RewardController/RewardCanvas_Landscape/UnlockLevelReward delayTime\n"
      "get RewardController/RewardCanvas_Portrait rewardPanels\n"
      "get RewardController isShowAni\n"
      "get RewardController isDelayShows\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("RewardController/RewardCanvas_Portrait/FreeCoinsReward.panelState"), "1");
  EXPECT_EQ(r.value("RewardController/RewardCanvas_Portrait/UnlockLevelReward.panelState"), "3");
  EXPECT_EQ(r.value("RewardController/RewardCanvas_Landscape/UnlockLevelReward.delayTime"), "3");
  EXPECT_EQ(r.value("RewardController/RewardCanvas_Portrait.rewardPanels"),
            "[FreeCoinsReward, UnlockLevelReward]");
  EXPECT_EQ(r.value("RewardController.isShowAni"), "True");
  EXPECT_EQ(r.value("RewardController.isDelayShows"), "True");
}

}  // namespace
