// The back key (Escape on a desktop) in the scenes: it pauses and resumes play, closes the
// menu's panels and the reward panels, acts once per press, and does nothing when no button
// answers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

constexpr const char* kPress = "key escape down\nframes 1\n";
constexpr const char* kRelease = "key escape up\nframes 1\n";

struct BackKeyCase {
  const char* name;
  std::vector<std::string> args;
  std::string before;              ///< sets the scene up
  std::vector<std::string> steps;  ///< key presses and releases, each followed by the probe
  std::string probe;               ///< what is asked before the first step and after each
  std::vector<std::string> answers;
};

class BackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(BackKey, ClicksTheTopmostButtonAnsweringIt) {
  const BackKeyCase& c = GetParam();
  std::string script = c.before + c.probe;
  for (const std::string& step : c.steps) script += step + c.probe;
  auto r = runScript(script, c.args);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.linesWith("[script]").empty()) << r.joined();
  std::vector<std::string> answers;
  for (const std::string& l : r.lines)
    if (l.find(" = ") != std::string::npos) answers.push_back(l);
  EXPECT_EQ(answers, c.answers) << r.joined();
}

const std::string kPlay = "load GamePlay\nframes 1\n";
const std::string kPlayProbe = "active pausePanel\ntimescale\n";
const std::string kMenu = "load MainMenu\nframes 1\n";
const std::string kMenuProbe = "active SettingsPanel\nactive LevelMenu\n";
const std::string kFreeCoins = "RewardController/RewardCanvas_Portrait/FreeCoinsReward";
const std::string kUnlock = "RewardController/RewardCanvas_Portrait/UnlockLevelReward";
const std::vector<std::string> kNoOffers = {"--host", "sim", "--reward", "off"};
// The menu with its free-coins offer closed once its close button shows, then the level grid
// with the unlock-levels offer over it.
const std::string kGridWithOffer =
    kMenu + "wait 3.5\nclick " + kFreeCoins + "/CloseBtn\nframes 1\nclick StartBtn\nframes 1\n";

INSTANTIATE_TEST_SUITE_P(
    Scenes, BackKey,
    ::testing::Values(
        // A press pauses, the next one (the resume button is above the pause button) resumes.
        BackKeyCase{"PlayPausesThenResumes",
                    {},
                    kPlay,
                    {kPress, kRelease, kPress},
                    kPlayProbe,
                    {"active pausePanel = False", "timescale = 1", "active pausePanel = True",
                     "timescale = 0", "active pausePanel = True", "timescale = 0",
                     "active pausePanel = False", "timescale = 1"}},
        // A held key (down again without an up) acts once.
        BackKeyCase{"AHeldKeyActsOnce",
                    {},
                    kPlay,
                    {kPress, kPress, kPress},
                    kPlayProbe,
                    {"active pausePanel = False", "timescale = 1", "active pausePanel = True",
                     "timescale = 0", "active pausePanel = True", "timescale = 0",
                     "active pausePanel = True", "timescale = 0"}},
        // The menu's own panels, without the reward offers that come over them.
        BackKeyCase{"MenuClosesTheSettingsPanel",
                    kNoOffers,
                    kMenu + "click SettingBtn\n",
                    {kPress, kRelease, kPress},
                    kMenuProbe,
                    {"active SettingsPanel = True", "active LevelMenu = False",
                     "active SettingsPanel = False", "active LevelMenu = False",
                     "active SettingsPanel = False", "active LevelMenu = False",
                     "active SettingsPanel = False", "active LevelMenu = False"}},
        BackKeyCase{"MenuClosesTheLevelGrid",
                    kNoOffers,
                    kMenu + "click StartBtn\n",
                    {kPress},
                    kMenuProbe,
                    {"active SettingsPanel = False", "active LevelMenu = True",
                     "active SettingsPanel = False", "active LevelMenu = False"}},
        // The free-coins panel the menu opens with rewards on: its close button answers the key
        // once it shows (after 3 s), not before.
        BackKeyCase{"ARewardPanelClosesOnceItsCloseButtonShows",
                    {"--host", "sim"},
                    kMenu,
                    {kPress, kRelease, std::string("wait 3.5\n") + kPress},
                    "active " + kFreeCoins + "\n",
                    {"active " + kFreeCoins + " = True", "active " + kFreeCoins + " = True",
                     "active " + kFreeCoins + " = True", "active " + kFreeCoins + " = False"}},
        // Only the top layer answers: while the unlock-levels offer over the level grid hides
        // its close button, the key does nothing (the grid's back button beneath it does not
        // answer); once the button shows, the key closes the offer and leaves the grid open.
        BackKeyCase{"OnlyTheOfferOverTheLevelGridAnswers",
                    {"--host", "sim"},
                    kGridWithOffer,
                    {kPress, kRelease, std::string("wait 3.5\n") + kPress, kRelease, kPress},
                    "active " + kUnlock + "\nactive " + kFreeCoins + "\nactive LevelMenu\n",
                    {"active " + kUnlock + " = True", "active " + kFreeCoins + " = False",
                     "active LevelMenu = True", "active " + kUnlock + " = True",
                     "active " + kFreeCoins + " = False", "active LevelMenu = True",
                     "active " + kUnlock + " = True", "active " + kFreeCoins + " = False",
                     "active LevelMenu = True", "active " + kUnlock + " = False",
                     "active " + kFreeCoins + " = False", "active LevelMenu = True",
                     "active " + kUnlock + " = False", "active " + kFreeCoins + " = False",
                     "active LevelMenu = True", "active " + kUnlock + " = False",
                     "active " + kFreeCoins + " = True", "active LevelMenu = False"}},
        // Over the settings panel (opened by a click aimed at its button) likewise: the
        // free-coins offer, still without its close button, keeps the key from the panel's.
        BackKeyCase{"TheSettingsPanelUnderAnOfferDoesNotAnswer",
                    {"--host", "sim"},
                    kMenu + "click SettingBtn\n",
                    {kPress, kRelease, std::string("wait 3.5\n") + kPress, kRelease, kPress},
                    "active " + kFreeCoins + "\nactive SettingsPanel\n",
                    {"active " + kFreeCoins + " = True", "active SettingsPanel = True",
                     "active " + kFreeCoins + " = True", "active SettingsPanel = True",
                     "active " + kFreeCoins + " = True", "active SettingsPanel = True",
                     "active " + kFreeCoins + " = False", "active SettingsPanel = True",
                     "active " + kFreeCoins + " = False", "active SettingsPanel = True",
                     "active " + kFreeCoins + " = False", "active SettingsPanel = False"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackKey, TheUnlockOfferTellsTheHostOfItsCloseAfterItsWait) {
  // The key pressed at once does not swap the offer for the free-coins one: the offer stays
  // for its 3 s, and its close sends the host code 3 for this visit of the grid.
  auto r = runScript(kGridWithOffer + "echo grid\n" + kPress + kRelease + "echo key\n" +
                         "wait 3.5\n" + kPress + kRelease + "echo closed\n",
                     {"--host", "sim"});
  ASSERT_EQ(r.status, 0) << r.joined();
  const int grid = r.indexOf("grid"), key = r.indexOf("key"), closed = r.indexOf("closed");
  ASSERT_GE(grid, 0) << r.joined();
  ASSERT_GT(key, grid) << r.joined();
  ASSERT_GT(closed, key) << r.joined();
  auto codes = [&](int from, int to) {
    std::vector<std::string> sent;
    for (int i = from; i < to; ++i)
      if (r.lines[static_cast<size_t>(i)].starts_with("[host] changeState"))
        sent.push_back(r.lines[static_cast<size_t>(i)]);
    return sent;
  };
  EXPECT_EQ(codes(grid, key), std::vector<std::string>{}) << r.joined();
  EXPECT_EQ(codes(key, closed), std::vector<std::string>{"[host] changeState 3"}) << r.joined();
}

TEST(BackKey, WhenNothingAnswersItNothingHappens) {
  // The menu with no panel open: the key changes nothing and prints nothing.
  auto r =
      runScript(kMenu + "echo before\n" + kPress + kRelease + "echo after\nscene\n" + kMenuProbe);
  ASSERT_EQ(r.status, 0) << r.joined();
  const int before = r.indexOf("before"), after = r.indexOf("after");
  ASSERT_GE(before, 0);
  EXPECT_EQ(after, before + 1) << r.joined();
  EXPECT_EQ(r.value("scene"), "MainMenu");
  EXPECT_EQ(r.value("active SettingsPanel"), "False");
  EXPECT_EQ(r.value("active LevelMenu"), "False");
}

}  // namespace
