// Scripts against the level flow: scoring, the end of a level, the in-level buttons and saved
// progress, and a whole level played from the door to the next level.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/resources.h"
#include "game/common/item_kind.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"
#include "tests/support/placement_script.h"
#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

using testing_support::countsScript;

// Each test writes a script of text commands, hands it to runScript and checks the exit status and
// the printed lines. The scripts load the play scene, run a frame, fill the baskets with
// countsScript or a direct set, and then press buttons or call handlers. Moments are given in
// frames of 1/60 s, so a probe can land on either side of an event. Printed order matters as much
// as values: several checks compare the positions of two lines, which works because the run prints
// in the order things happen.
struct ScoreCase {
  const char* name;
  std::vector<int> counts;
  int accuracy;
  bool nextShown;
};

class Scoring : public ::testing::TestWithParam<ScoreCase> {};

// A kind adds 10 on reaching five and 10 more on reaching nine. For {9, 8, 6, 7, 0, 4} four kinds
// reach five, which is 40, and one reaches nine, which makes 50; the 0 and the 4 add nothing.
TEST_P(Scoring, ThresholdsAtFiveAndNineGiveTenEachUpToAHundred) {
  const ScoreCase& c = GetParam();
  auto r = runScript("load GamePlay\nframes 1\n" + countsScript(c.counts) +
                     "get UIManager AccuracyValue\nget UIManager CheckItem\nactive NextLevelBtn\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("UIManager.AccuracyValue"), std::to_string(c.accuracy));
  EXPECT_EQ(r.value("active NextLevelBtn"), c.nextShown ? "True" : "False");
}

// Score and button follow different rules. Three kinds at nine score 60 yet show no button, while
// four kinds at five score 40 and do show it, so the button depends on how many kinds are stocked.
// Six kinds at nine would add up to 120 and are held at 100.
INSTANTIATE_TEST_SUITE_P(
    Counts, Scoring,
    ::testing::Values(ScoreCase{"FourKindsStockedLose", {5, 8, 6, 7, 0, 4}, 40, true},
                      ScoreCase{"OneAtNineWins", {9, 8, 6, 7, 0, 4}, 50, true},
                      ScoreCase{"AFifthKindWins", {5, 5, 5, 5, 5, 0}, 50, true},
                      ScoreCase{"AllSixAtNineCapAtAHundred", {9, 9, 9, 9, 9, 9}, 100, true},
                      ScoreCase{"ThreeKindsNoButton", {9, 9, 9, 0, 0, 0}, 60, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The count skips 5 to 8, so a check for exactly five would miss the first threshold. The basket
// is set directly to control which frame sees which count.
TEST(Scoring, ACountFromFourToNineInOneFrameCountsBothThresholds) {
  auto r = runScript(
      "load GamePlay\nframes 1\nset basketCoke countCoke 4\nframes 1\n"
      "get UIManager AccuracyValue\nset basketCoke countCoke 9\nframes 1\n"
      "get UIManager AccuracyValue\nget UIManager CheckItem\n"
      "get UIManager coke\nget UIManager coke2\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  // Both readings share one prefix and linesWith keeps them in printed order: 0 while the count is
  // 4, then 20 after the single frame that sees 9.
  EXPECT_EQ(
      r.linesWith("UIManager.AccuracyValue"),
      (std::vector<std::string>{"UIManager.AccuracyValue = 0", "UIManager.AccuracyValue = 20"}));
  // One kind counts once here even though it passed two thresholds in the same frame.
  EXPECT_EQ(r.value("UIManager.CheckItem"), "1");
  EXPECT_EQ(r.value("UIManager.coke2"), "True");
}

// Frames of 1/60 s after the press of the next-level button.
constexpr int kDoor = 30, kPanel = 90, kFail = 360, kWon = 420;

// The commands in before run after the first frame and ahead of the counts, and are joined on as
// they are, so they must end with a newline. The text ends with the press, so frames appended by a
// caller count from it.
std::string endOfLevel(const std::vector<int>& n, const std::string& before = "") {
  return "load GamePlay\nframes 1\n" + before + countsScript(n) + "click NextLevelBtn\n";
}

TEST(LevelEnd, TheTimelineRunsInGameTimeFromThePress) {
  // Lost: door at 0.5 s, the accuracy panel and code 7 at 1.5 s, the failed panel at 6.0 s,
  // each probed one frame before and in its frame (frames counted from the press's frame).
  const std::string probe =
      "get door1 Animator.door1Close\nactive AccuracyPanel\nactive LevelFail\necho probed\n";
  // Four kinds at five score 40, which shows the next-level button but loses the level.
  std::string script = endOfLevel({5, 5, 5, 5, 0, 0}, "press door1\n");
  int at = 0;
  // The frames command is relative while the targets are absolute, so at remembers how far the
  // script has run. The steps come out as 29, 1, 59, 1, 269 and 1.
  for (int target : {kDoor - 1, kDoor, kPanel - 1, kPanel, kFail - 1, kFail}) {
    script += "frames " + std::to_string(target - at) + "\n" + probe;
    at = target;
  }
  auto lost = runScript(script);
  ASSERT_EQ(lost.status, 0) << lost.joined();
  // Takes the first letter after the last space of each matching line, so "active LevelFail =
  // True" gives T. Six probes become six letters, in probe order.
  auto letters = [&](const std::string& prefix) {
    std::string out;
    for (const auto& l : lost.linesWith(prefix)) out += l.substr(l.rfind(' ') + 1, 1);
    return out;
  };
  // The position where F turns to T names the frame: the door changes at the second probe, frame
  // 30, the accuracy panel at the fourth, frame 90, and the failed panel at the sixth, frame 360.
  EXPECT_EQ(letters("door1.Animator.door1Close"), "FTTTTT");
  EXPECT_EQ(letters("active AccuracyPanel"), "FFFTTT");
  EXPECT_EQ(letters("active LevelFail"), "FFFFFT");
  EXPECT_EQ(lost.count("[info] changeState7"), 1);
  EXPECT_LT(lost.indexOf("[info] 游戏结束"), lost.indexOf("[info] changeState7"));
  // The interstitial comes in the failed panel's frame: after the fifth probe, before the sixth.
  int fifth = -1;
  // The probes print identical marker lines, so the fifth is found by counting. It closes the
  // output of frame 359, and what follows belongs to frame 360 or later.
  for (int i = 0, n = 0; i < static_cast<int>(lost.lines.size()); ++i)
    if (lost.lines[static_cast<size_t>(i)] == "probed" && ++n == 5) fifth = i;
  const int shown = lost.indexOf("[ads] show interstitial");
  EXPECT_GT(shown, fifth) << lost.joined();
  // The first True for this panel is in the sixth probe, so the interstitial is held between the
  // two probes.
  EXPECT_LT(shown, lost.indexOf("active LevelFail = True"));

  // Won: the complete panel at 7.0 s, the interstitial in its frame.
  auto won = runScript(endOfLevel({9, 5, 5, 5, 0, 0}) + "frames " + std::to_string(kWon - 1) +
                       "\nactive LevelComp\nframes 1\nactive LevelComp\n");
  ASSERT_EQ(won.status, 0) << won.joined();
  EXPECT_EQ(won.linesWith("active LevelComp"),
            (std::vector<std::string>{"active LevelComp = False", "active LevelComp = True"}));
  // The place is counted from the end of the output, so one more line logged in the last frame
  // would move it and fail this check.
  EXPECT_EQ(won.lines[won.lines.size() - 3], "[ads] show interstitial") << won.joined();
}

// The frames written out add up to 89: 59 before the pause, then 29 and 1 after the resume. The
// panel needs 90, and the button commands supply the missing one, so a change in how many frames a
// click runs shifts this test.
TEST(LevelEnd, PauseHoldsTheSequencesAndResumeGoesOn) {
  // Paused at 1.0 s for 5 s of frames: nothing moves; after resume the panel comes 0.5 s later.
  auto r = runScript(endOfLevel({5, 5, 5, 5, 0, 0}) +
                     "frames 59\nclick PauseBtn\nwait 5\nactive AccuracyPanel\ntimescale\n"
                     "click ResumeBtn\nframes 29\nactive AccuracyPanel\nframes 1\n"
                     "active AccuracyPanel\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  // The readings are during the pause, one frame short of the panel, and in the panel's frame. The
  // first shows that five seconds of waiting did not advance the sequence.
  EXPECT_EQ(
      r.linesWith("active AccuracyPanel"),
      (std::vector<std::string>{"active AccuracyPanel = False", "active AccuracyPanel = False",
                                "active AccuracyPanel = True"}));
  EXPECT_EQ(r.value("timescale"), "0");
  EXPECT_TRUE(r.has("[info] changeState6"));
  EXPECT_TRUE(r.has("[info] changeState4"));  // the door was never opened
}

// setup is script text placed in front of other commands, so it is either empty or ends with a
// newline. unlockAfter is text because it is compared with a printed line.
struct UnlockCase {
  const char* name;
  const char* setup;
  int level;
  const char* unlockAfter;
};

class Unlock : public ::testing::TestWithParam<UnlockCase> {};

// Five kinds at nine win the level. The saved values are printed at frame 89 and again at frame 90
// from the press, the frame in which the accuracy panel appears.
TEST_P(Unlock, AWonLevelSavesUnlockAndCoinsWhenThePanelShows) {
  const UnlockCase& c = GetParam();
  auto r =
      runScript(std::string(c.setup) + "setpref Current_Level int " + std::to_string(c.level) +
                "\n" + endOfLevel({9, 9, 9, 9, 9, 0}) + "frames " + std::to_string(kPanel - 1) +
                "\npref UnlockLevel\npref Coins\nframes 1\n" + "pref UnlockLevel\npref Coins\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  std::vector<std::string> unlock = r.linesWith("pref UnlockLevel");
  // The size is asserted before unlock[1] is read, since a missing line would make that index
  // invalid.
  ASSERT_EQ(unlock.size(), 2u);
  EXPECT_EQ(unlock[1], std::string("pref UnlockLevel = ") + c.unlockAfter);
  EXPECT_EQ(r.linesWith("pref Coins").back(), "pref Coins = 100");
  EXPECT_TRUE(r.has("[info] 当前关卡：" + std::to_string(c.level)));
}

// Winning an old level must not lower the saved unlock: level 5 with 8 saved leaves 8. With
// nothing saved, winning level 1 writes 2. Level 20 moves 20 on to 21, so the saved number may
// exceed the 20 buttons of the menu.
INSTANTIATE_TEST_SUITE_P(
    Levels, Unlock,
    ::testing::Values(UnlockCase{"Level5AtEight", "setpref UnlockLevel int 8\n", 5, "8"},
                      UnlockCase{"Level1NothingSaved", "", 1, "2"},
                      UnlockCase{"Level20AtTwenty", "setpref UnlockLevel int 20\n", 20, "21"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second press arrives while the sequence of the first is still running. Door sound and report
// are repeated for each press, but the level line and the interstitial must come once. 430 frames
// reach past the complete panel at 420.
TEST(LevelEnd, TwoPressesCloseTheDoorTwiceReportTwiceAndShowOnePanel) {
  auto r = runScript("set AudioManager isSoundPlay True\n" + endOfLevel({9, 9, 5, 5, 5, 0}) +
                     "click NextLevelBtn\nframes 430\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.count("[audio] play FridgeClose"), 2);
  EXPECT_EQ(r.count("[info] changeState7"), 2);
  EXPECT_EQ(r.count("[info] 当前关卡：1"), 1);
  EXPECT_EQ(r.count("[ads] show interstitial"), 1);
}

TEST(Controls, ResumePauseMainMenuNextDoubleCoinsAndTheSpareHandlers) {
  // Resume reports 4 before the door is opened and 5 after.
  auto resume = runScript(
      "load GamePlay\nframes 1\nclick PauseBtn\nclick ResumeBtn\npress door1\nclick PauseBtn\n"
      "click ResumeBtn\n");
  ASSERT_EQ(resume.status, 0) << resume.joined();
  // Both resumes happen in one run, so the order of the two lines shows that opening the door in
  // between changed the report.
  EXPECT_LT(resume.indexOf("[info] changeState4"), resume.indexOf("[info] changeState5"));

  // Pause, then main menu: the menu runs at time scale 1.
  auto menu = runScript(
      "load GamePlay\nframes 1\nclick PauseBtn\ntimescale\n"
      "click Canvas/pausePanel/MainMenuBtn\nscene\ntimescale\n");
  ASSERT_EQ(menu.status, 0) << menu.joined();
  EXPECT_EQ(menu.value("scene"), "MainMenu");
  EXPECT_EQ(menu.linesWith("timescale"),
            (std::vector<std::string>{"timescale = 0", "timescale = 1"}));

  // Replay: time scale 1, the interstitial before the same level loads again.
  auto replay = runScript(
      "load GamePlay\nframes 1\nclick PauseBtn\n"
      "click Canvas/pausePanel/ReplayBtn\ntimescale\n");
  ASSERT_EQ(replay.status, 0) << replay.joined();
  const int ad = replay.indexOf("[ads] show interstitial");
  // indexOf gives -1 for a line that was not printed, and -1 would satisfy the comparison below,
  // so the line has to be found first.
  ASSERT_GE(ad, 0) << replay.joined();
  // The scene line was already printed by the script's own load. The search therefore starts at
  // the pause message, to find the load made by the replay button.
  EXPECT_LT(ad, replay.indexOf("[scene] GamePlay", replay.indexOf("[info] 游戏暂停")));
  EXPECT_EQ(replay.value("timescale"), "1");

  // Next at 19 goes to 20; at 20 to the main menu; with nothing saved to 2.
  for (auto [setup, scene, level] : {std::tuple{"setpref Current_Level int 19\n", "GamePlay", "20"},
                                     std::tuple{"setpref Current_Level int 20\n", "MainMenu", "20"},
                                     std::tuple{"", "GamePlay", "2"}}) {
    // The handler is called by name, so no level has to be won first.
    auto r = runScript(std::string(setup) +
                       "load GamePlay\nframes 1\ncall UIManager OnNextBtnClick\n"
                       "scene\npref Current_Level\n");
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_EQ(r.value("scene"), scene) << setup;
    EXPECT_EQ(r.value("pref Current_Level"), level) << setup;
  }

  // Double coins with nothing saved: the reward writes 100.
  auto coins =
      runScript("load GamePlay\nframes 1\ncall UIManager OnDoubleCoinsBtnClick\npref Coins\n");
  ASSERT_EQ(coins.status, 0) << coins.joined();
  EXPECT_TRUE(coins.has("[info] 双倍金币"));
  // No frames run between the call and the reading, so with the default host the reward has to be
  // complete when the call returns.
  EXPECT_EQ(coins.value("pref Coins"), "100");

  // NextScene four times: LevelNumber 1, 2, 0, 1 and LevelNum 2, 3, 4, 5.
  std::string four = "load GamePlay\nframes 1\n";
  for (int i = 0; i < 4; ++i) four += "call UIManager NextScene\npref LevelNumber\npref LevelNum\n";
  auto next = runScript(four + "scene\n");
  ASSERT_EQ(next.status, 0) << next.joined();
  // LevelNumber goes round through 0, 1 and 2, the three layouts, while LevelNum keeps counting
  // up.
  EXPECT_EQ(next.linesWith("pref LevelNumber"),
            (std::vector<std::string>{"pref LevelNumber = 1", "pref LevelNumber = 2",
                                      "pref LevelNumber = 0", "pref LevelNumber = 1"}));
  // The " =" belongs to the prefix: without it the LevelNumber lines would match as well.
  EXPECT_EQ(next.linesWith("pref LevelNum ="),
            (std::vector<std::string>{"pref LevelNum = 2", "pref LevelNum = 3", "pref LevelNum = 4",
                                      "pref LevelNum = 5"}));
  EXPECT_EQ(next.value("scene"), "GamePlay");
}

// The saved coins are 47 below the largest 32-bit int. The win's 100 would pass it and wrap to a
// negative number, so the sum has to stop at 2147483647. The doubling afterwards starts from that
// limit and must stay there too. 100 frames are enough to pass frame 90, where the win's coins are
// saved.
TEST(Controls, SavedNumbersSaturateInsteadOfWrapping) {
  auto r = runScript("setpref Coins int 2147483600\nload GamePlay\nframes 1\n" +
                     countsScript({9, 9, 9, 9, 9, 0}) +
                     "click NextLevelBtn\nframes 100\n"
                     "call UIManager OnDoubleCoinsBtnClick\npref Coins\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("pref Coins"), "2147483647");
}

// The handler is called directly because with empty baskets the next-level button is not shown.
TEST(LevelEnd, AccuracyZeroCountsOneStepOnThePanel) {
  // From the press: the panel at 1.5 s, "0%" and a hundredth of fill 0.05 s later, then no more.
  auto r = runScript("load GamePlay\nframes 1\ncall UIManager NextLeveBtnF\nframes " +
                     std::to_string(kPanel) +
                     "\ntext AccuracyText\nframes 6\n"
                     "text AccuracyText\nget FridgeFill fillAmount\nframes 60\n"
                     "get FridgeFill fillAmount\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.linesWith("text AccuracyText"),
            (std::vector<std::string>{"text AccuracyText = ", "text AccuracyText = 0%"}));
  // The second reading comes 60 frames later; an equal value shows that the fill stopped after one
  // step.
  EXPECT_EQ(
      r.linesWith("FridgeFill.fillAmount"),
      (std::vector<std::string>{"FridgeFill.fillAmount = 0.01", "FridgeFill.fillAmount = 0.01"}));
}

TEST(ResultButtons, GrowInRealTimeWhilePausedAndWaitThreeSecondsWithRewardsOn) {
  // Test mode answers no rewards: the buttons show at a tenth at once and grow while paused.
  const std::string won =
      endOfLevel({9, 9, 5, 5, 5, 0}) + "frames " + std::to_string(kWon) + "\nclick PauseBtn\n";
  // Pausing after the complete panel appears sets the time scale to 0, so whatever still changes
  // in the later probes runs on real time.
  const std::string probe =
      "active Canvas/LevelComp/NextBtn\nget Canvas/LevelComp/NextBtn Transform.localScale\n";
  auto off = runScript(won + probe + "frames 12\n" + probe, {"--test-mode", "on"});
  ASSERT_EQ(off.status, 0) << off.joined();
  EXPECT_EQ(off.linesWith("active Canvas/LevelComp/NextBtn"),
            (std::vector<std::string>{"active Canvas/LevelComp/NextBtn = True",
                                      "active Canvas/LevelComp/NextBtn = True"}));
  // The expected text carries the rounding of repeated float additions, as ten times 0.1f sums to
  // 1.0000001 in single precision. A different step or order of additions can change the last
  // digit and fail this exact comparison.
  EXPECT_EQ(off.linesWith("Canvas/LevelComp/NextBtn.Transform.localScale").back(),
            "Canvas/LevelComp/NextBtn.Transform.localScale = (1.0000001, 1.0000001, 1)");

  // Rewards on (the desktop bridge offers them): hidden for 3 s of real time, paused or not.
  auto on = runScript(won + probe + "wait 2.9\n" + probe + "wait 0.2\n" + probe);
  ASSERT_EQ(on.status, 0) << on.joined();
  // The probes come right after the pause, 2.9 s later and 3.1 s later, so they stand on both
  // sides of the 3 s limit.
  EXPECT_EQ(on.linesWith("active Canvas/LevelComp/NextBtn"),
            (std::vector<std::string>{"active Canvas/LevelComp/NextBtn = False",
                                      "active Canvas/LevelComp/NextBtn = False",
                                      "active Canvas/LevelComp/NextBtn = True"}));
}

// The bounds are set between the load and the first frame, so they are in place before the
// button's first update. The start, 1.5, lies above the end, 1.2, which is refused.
TEST(ResultButtons, APulseWithWrongBoundsSaysSoAndPulsesBetweenTheDefaults) {
  auto r = runScript(
      "load GamePlay\nset NextLevelBtn scaleStartValue 1.5\n"
      "set NextLevelBtn scaleEndValue 1.2\nframes 1\n" +
      countsScript({5, 5, 5, 5, 0, 0}) +
      "frames 120\nget NextLevelBtn scaleStartValue\nget NextLevelBtn scaleEndValue\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  // Four stocked kinds show the button and 120 frames run, so a message repeated per frame would
  // raise this count above one.
  EXPECT_EQ(r.count("[error] 缩放参数错误，请重新设置"), 1);
  EXPECT_EQ(r.value("NextLevelBtn.scaleStartValue"), "1");
  EXPECT_EQ(r.value("NextLevelBtn.scaleEndValue"), "1.4");
}

TEST(WholeLevel, FromTheDoorToTheNextLevelWithTheHostHearingTwoThenSeven) {
  // loadLevel runs here in the test itself, ahead of runScript, so the asset root must be set
  // first.
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  const game::LevelData data = game::loadLevel(0);
  ASSERT_TRUE(data.faults.empty());
  // The placements come from the solver's best answer for layout 0, so the baskets fill through
  // play instead of being set.
  std::string script = "load GamePlay\nframes 1\npress door1\n" +
                       testing_support::placementScript(data, game::bestPlacement(data), 0);
  // The result buttons wait 3 s when rewards are on (the simulated host offers them).
  script +=
      "get UIManager AccuracyValue\nclick NextLevelBtn\nwait 7.0\nactive LevelComp\n"
      "wait 3.5\nclick Canvas/LevelComp/NextBtn\nscene\npref Current_Level\npref UnlockLevel\n";
  auto r = runScript(script, {"--host", "sim"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("UIManager.AccuracyValue"), "100");
  EXPECT_EQ(r.value("active LevelComp"), "True");
  const int two = r.indexOf("[host] changeState 2"), seven = r.indexOf("[host] changeState 7");
  // Without this, a missing report 2 would give -1 and the order check would pass on report 7
  // alone.
  ASSERT_GE(two, 0) << r.joined();
  EXPECT_GT(seven, two);
  EXPECT_EQ(r.value("pref Current_Level"), "2");
  EXPECT_EQ(r.value("pref UnlockLevel"), "2");
  // One load is the script's own, the other comes from the next button.
  EXPECT_EQ(r.count("[scene] GamePlay"), 2);
}

}  // namespace
