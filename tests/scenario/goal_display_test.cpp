// Scripts against the goals on screen: the strip of placed counts against the marks and of the
// kinds stocked, the accuracy panel's pass mark and what the result panels say, in both
// languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/item_kind.h"
#include "game/common/scoring.h"
#include "game/services/saved_state.h"
#include "tests/support/placement_script.h"
#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

const std::string kStrip = "GoalCanvas/GoalStrip/";

std::string setup(const std::string& lang) {
  return lang.empty() ? "load GamePlay\nframes 1\n"
                      : "setpref lang string " + lang + "\nload GamePlay\nframes 1\n";
}

using testing_support::countsScript;

/// Asks for everything the strip shows: the kinds line, then per kind its count and its two
/// marks with their colour and the colour they take once reached.
std::string askStrip() {
  std::string s = "text " + kStrip + "Kinds\n";
  for (const game::ItemKindTraits& k : game::kItemKinds) {
    const std::string cell = kStrip + std::string(k.tag) + "/";
    s += "text " + cell + "Count\n";
    for (const char* mark : {"First", "Second"})
      s += "text " + cell + mark + "\nget " + cell + mark + " Text.color\nget " + cell + mark +
           " GoalText.doneColor\n";
  }
  return s;
}

std::string stocked(const std::string& lang, int n) {
  const std::string of = std::to_string(n) + "/" + std::to_string(game::kKindsForNext);
  const std::string first = std::to_string(game::kFirstThreshold);
  return lang == "en" ? "Kinds with " + first + "+ items: " + of
                      : "满 " + first + " 件的种类 " + of;
}

struct StripCase {
  const char* name;
  const char* lang;  // "" leaves the language the game picks (Chinese off the overseas channel)
  std::vector<int> counts;
  int kindsShown;
};

class Strip : public ::testing::TestWithParam<StripCase> {};

TEST_P(Strip, ShowsEachCountAgainstItsMarksAndTheKindsStocked) {
  const StripCase& c = GetParam();
  auto r = runScript(setup(c.lang) + countsScript(c.counts) + askStrip());
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("text " + kStrip + "Kinds"), stocked(c.lang, c.kindsShown));
  for (size_t i = 0; i < game::kItemKinds.size(); ++i) {
    const std::string cell = kStrip + std::string(game::kItemKinds[i].tag) + "/";
    const int n = c.counts[i];
    EXPECT_EQ(r.value("text " + cell + "Count"), std::to_string(n)) << cell;
    const struct {
      const char* name;
      int at;
    } marks[] = {{"First", game::kFirstThreshold}, {"Second", game::kSecondThreshold}};
    for (const auto& m : marks) {
      const std::string mark = cell + m.name;
      EXPECT_EQ(r.value("text " + mark), std::to_string(m.at)) << mark;
      const bool lit = r.value(mark + ".Text.color") == r.value(mark + ".GoalText.doneColor");
      EXPECT_EQ(lit, n >= m.at) << mark << " at " << n;
    }
  }
  EXPECT_TRUE(r.linesWith("[error]").empty()) << r.joined();
  EXPECT_TRUE(r.linesWith("[warning]").empty()) << r.joined();
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Strip,
    ::testing::Values(StripCase{"NothingPlacedChinese", "", {0, 0, 0, 0, 0, 0}, 0},
                      StripCase{"MarksChinese", "zh", {5, 9, 4, 8, 0, 1}, 3},
                      StripCase{"MarksEnglish", "en", {4, 0, 9, 5, 5, 0}, 3},
                      // Five kinds stocked: the line stops at the kinds needed.
                      StripCase{"MoreThanNeededEnglish", "en", {5, 5, 5, 5, 9, 0}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Strip, FollowsACountAsItChangesAndEndsInTheLevelOnScreen) {
  // The strip is a plain part of the scene: `ls` shows it after the scene's other objects.
  auto r =
      runScript(setup("en") + "text " + kStrip + "coke/Count\n" +
                countsScript({game::kFirstThreshold - 1, 0, 0, 0, 0, 0}) + "text " + kStrip +
                "coke/Count\n" + countsScript({game::kSecondThreshold, 0, 0, 0, 0, 0}) + "text " +
                kStrip + "coke/Count\nget " + kStrip + "coke/Second Text.color\nls\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.linesWith("text " + kStrip + "coke/Count"),
            (std::vector<std::string>{
                "text " + kStrip + "coke/Count = 0",
                "text " + kStrip + "coke/Count = " + std::to_string(game::kFirstThreshold - 1),
                "text " + kStrip + "coke/Count = " + std::to_string(game::kSecondThreshold)}));
  EXPECT_GT(r.indexOf("GoalCanvas [on] Canvas"), r.indexOf("GameManger [on] GameManger"));
  EXPECT_TRUE(r.has("  GoalStrip [on] RectTransform Image"));
}

// Frames of 1/60 s after the press of the next-level button: the accuracy panel, the failed
// panel, the complete panel.
constexpr int kPanel = 90, kFail = 360, kWon = 420;

struct PanelCase {
  const char* name;
  const char* lang;
  std::vector<int> counts;
  int frames;               // from the press to the result panel's frame
  const char* panelText;    // the result panel's goal label
  std::string expectPanel;  // what it says
  std::string expectPass;   // the accuracy panel's pass mark
};

class ResultPanelTexts : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ResultPanelTexts, SayWhatWasReachedWhatWasNeededAndWhatWasEarned) {
  const PanelCase& c = GetParam();
  // Asked in the frame the panel shows: the texts are there when it is first painted.
  auto r =
      runScript(setup(c.lang) + countsScript(c.counts) + "click NextLevelBtn\nframes " +
                std::to_string(kPanel) + "\ntext Canvas/AccuracyPanel/PassMark/Label\nframes " +
                std::to_string(c.frames - kPanel) + "\nactive LevelFail\nactive LevelComp\n" +
                "text " + c.panelText + "\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("text Canvas/AccuracyPanel/PassMark/Label"), c.expectPass);
  EXPECT_EQ(r.value("text " + std::string(c.panelText)), c.expectPanel);
  const bool won = c.frames == kWon;
  EXPECT_EQ(r.value("active LevelComp"), won ? "True" : "False");
  EXPECT_EQ(r.value("active LevelFail"), won ? "False" : "True");
}

const std::string kWin = std::to_string(game::kWinAt);
const std::string kPaid = std::to_string(game::saved::kCoinsLevelWon);

INSTANTIATE_TEST_SUITE_P(Levels, ResultPanelTexts,
                         ::testing::Values(PanelCase{"FailedChinese",
                                                     "zh",
                                                     {5, 5, 5, 5, 0, 0},
                                                     kFail,
                                                     "Canvas/LevelFail/Reached",
                                                     "准确率 40%，过关需要 " + kWin + "%",
                                                     "过关线 " + kWin + "%"},
                                           PanelCase{"FailedEnglish",
                                                     "en",
                                                     {5, 5, 5, 5, 0, 0},
                                                     kFail,
                                                     "Canvas/LevelFail/Reached",
                                                     "Accuracy 40%, " + kWin + "% needed to pass",
                                                     "Pass mark " + kWin + "%"},
                                           PanelCase{"WonChinese",
                                                     "zh",
                                                     {9, 9, 5, 5, 5, 0},
                                                     kWon,
                                                     "Canvas/LevelComp/CoinsWon/Label",
                                                     "获得金币 +" + kPaid,
                                                     "过关线 " + kWin + "%"},
                                           PanelCase{"WonEnglish",
                                                     "en",
                                                     {9, 9, 5, 5, 5, 0},
                                                     kWon,
                                                     "Canvas/LevelComp/CoinsWon/Label",
                                                     "Coins earned +" + kPaid,
                                                     "Pass mark " + kWin + "%"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
