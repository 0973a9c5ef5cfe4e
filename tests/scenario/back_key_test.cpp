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
        BackKeyCase{"MenuClosesTheSettingsPanel",
                    {},
                    kMenu + "click SettingBtn\n",
                    {kPress, kRelease, kPress},
                    kMenuProbe,
                    {"active SettingsPanel = True", "active LevelMenu = False",
                     "active SettingsPanel = False", "active LevelMenu = False",
                     "active SettingsPanel = False", "active LevelMenu = False",
                     "active SettingsPanel = False", "active LevelMenu = False"}},
        BackKeyCase{"MenuClosesTheLevelGrid",
                    {},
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
                     "active " + kFreeCoins + " = True", "active " + kFreeCoins + " = False"}}),
    [](const auto& info) { return std::string(info.param.name); });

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
