// Scripts against the level buttons of the main menu: labels, locks, starting a level, the tips
// of a locked level and the rewarded unlock of the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

// The scripts save an unlock level, open the main menu's level panel and press buttons by path,
// formed from this prefix and the level number. openLevels gives the common start, lockState
// appends a query for each lock, and locks folds the answers into a string of 20 letters. The
// saved "UnlockLevel" is the state the tests share with the buttons, which follow it while the
// panel is open. Runs differ in the host: the default desktop bridge, or a simulated one whose
// rewards can be switched off or held back until the script reports them.
const std::string kLevels = "Canvas/LevelMenu/Levels/Level";

// The main menu with the level-select panel open.
std::string openLevels(int unlocked) {
  // The unlock is saved before the menu loads, so the buttons already find it when they are
  // created.
  return "setpref UnlockLevel int " + std::to_string(unlocked) +
         "\nload MainMenu\nframes 1\nclick StartBtn\n";
}

// The two frames give the locks a fixed step in which to catch up with the saved unlock. Queries
// made straight after a change could still see the old state.
std::string lockState() {
  std::string s = "frames 2\n";
  for (int level = 1; level <= 20; ++level)
    s += "active " + kLevels + std::to_string(level) + "/Lock\n";
  return s;
}

// "T" or "F" per button, level 1 first.
std::string locks(const testing_support::RunResult& r) {
  // T means that the lock is shown, so a menu with three open levels reads as FFF followed by 17
  // T.
  std::string out;
  for (int level = 1; level <= 20; ++level)
    out += r.value("active " + kLevels + std::to_string(level) + "/Lock").substr(0, 1);
  return out;
}

// Label and levelName are checked separately, since the label is what the player sees and
// levelName is a field of the button itself.
TEST(LevelButtons, AreLabelledInLevelOrder) {
  std::string script = openLevels(1);
  for (int level = 1; level <= 20; ++level)
    script += "text " + kLevels + std::to_string(level) + "/Num\nget " + kLevels +
              std::to_string(level) + " levelName\n";
  auto r = runScript(script);
  ASSERT_EQ(r.status, 0) << r.joined();
  for (int level = 1; level <= 20; ++level) {
    const std::string n = std::to_string(level);
    EXPECT_EQ(r.value("text " + kLevels + n + "/Num"), n);
    EXPECT_EQ(r.value(kLevels + n + ".levelName"), n);
  }
}

// With 24 saved all 20 buttons are open and the stored 24 is left as it is, so the number of
// buttons does not limit the saved value.
TEST(LevelButtons, TheLocksFollowTheStoredUnlockWithinAFixedStep) {
  struct Case {
    int unlocked;
    int stored;  // "UnlockLevel" once the buttons exist
    int open;    // levels shown without a lock
  };
  // A stored 0 becomes 1 when the level-1 button is created, whose lock never shows.
  for (const Case& c : {Case{3, 3, 3}, Case{20, 20, 20}, Case{24, 24, 20}, Case{0, 1, 1}}) {
    auto r = runScript(openLevels(c.unlocked) + lockState() + "pref UnlockLevel\n");
    ASSERT_EQ(r.status, 0) << r.joined();
    // Comparing the whole string also catches a gap, such as level 2 locked while level 3 is open,
    // which a plain count of locks would miss.
    EXPECT_EQ(locks(r), std::string(static_cast<size_t>(c.open), 'F') +
                            std::string(static_cast<size_t>(20 - c.open), 'T'))
        << c.unlocked;
    EXPECT_EQ(r.value("pref UnlockLevel"), std::to_string(c.stored));
  }
}

// The unlock rises from 3 to 7 with no reload in between. The locks of levels 4 to 7 must go, so a
// button that read the value just once, at creation, would fail here.
TEST(LevelButtons, ALockGoesWithinAFixedStepOfAnUnlockWhileThePanelIsOpen) {
  auto r = runScript(openLevels(3) + "frames 2\nsetpref UnlockLevel int 7\n" + lockState());
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(locks(r), "FFFFFFFTTTTTTTTTTTTT");
}

TEST(LevelButtons, AnUnlockedLevelStartsInThePlayScene) {
  auto r = runScript(openLevels(3) + "click " + kLevels + "2\nscene\npref Current_Level\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("scene"), "GamePlay");
  EXPECT_EQ(r.value("pref Current_Level"), "2");
  EXPECT_EQ(r.count("[audio] play Click"), 2);  // the play button, then the level button
}

// Empty args mean the default desktop bridge. lang is saved before the menu loads, and tip is the
// exact text expected in that language.
struct TipCase {
  const char* name;
  std::vector<std::string> args;
  const char* lang;
  int pressed;
  const char* tip;
};

class LockedTip : public ::testing::TestWithParam<TipCase> {};

// Levels 1 to 3 are open in each case, so level 4 is the next one and a higher level is out of
// reach of a rewarded unlock.
TEST_P(LockedTip, ALockedPressShowsTheTipOfTheLanguageAndStaysInTheMenu) {
  const TipCase& c = GetParam();
  auto r = runScript(std::string("setpref lang string ") + c.lang + "\n" + openLevels(3) +
                         "echo press\nclick " + kLevels + std::to_string(c.pressed) +
                         "\nframes 1\nscene\npref UnlockLevel\npref Current_Level\n",
                     c.args);
  ASSERT_EQ(r.status, 0) << r.joined();
  // The host is told from the arguments being present, so a new case that passes arguments has to
  // choose the simulated host.
  const bool sim = !c.args.empty();
  // The echoed marker gives the search a starting point, so a tip printed before the press does
  // not count.
  const int press = r.indexOf("press");
  // The simulated host shows it; the desktop bridge only logs it.
  EXPECT_GT(r.indexOf(std::string(sim ? "[host] showTip " : "[info] showTip：") + c.tip, press),
            press)
      << r.joined();
  EXPECT_EQ(r.indexOf("[host] openVideo"), -1);
  EXPECT_EQ(r.value("scene"), "MainMenu");
  EXPECT_EQ(r.value("pref UnlockLevel"), "3");
  // A refused press must not leave a chosen level behind, so the key has to be missing altogether.
  EXPECT_TRUE(r.has("pref Current_Level absent"));
}

const std::vector<std::string> kRewardsOn = {"--host", "sim", "--reward", "on"};
const std::vector<std::string> kRewardsOff = {"--host", "sim", "--reward", "off"};

// With rewards on, the tip asks for the earlier levels and is tested on levels beyond the next,
// here 5, 6 and 20. With rewards off, level 4 gets the plain locked tip although it is the next
// one, since no video can open it.
INSTANTIATE_TEST_SUITE_P(
    Tips, LockedTip,
    ::testing::Values(
        TipCase{"RewardsOnNotNextZh", kRewardsOn, "zh", 5, "请先解锁之前的关卡"},
        TipCase{"RewardsOnNotNextEn", kRewardsOn, "en", 20,
                "Please unlock the previous level first"},
        TipCase{"RewardsOffZh", kRewardsOff, "zh", 4, "关卡还未解锁"},
        TipCase{"RewardsOffEn", kRewardsOff, "en", 9, "Levels have not been unlocked"},
        TipCase{"DesktopNotNextEn", {}, "en", 6, "Please unlock the previous level first"}),
    [](const auto& info) { return std::string(info.param.name); });

// The manual video setting leaves the request open until the script sends the report, so the state
// before and after the reward can be read.
TEST(RewardedUnlock, TheVideoUnlocksTheNextLevelWithoutStartingIt) {
  auto r = runScript(openLevels(3) + "click " + kLevels +
                         "4\npref UnlockLevel\necho watched\nhost RewardSuccess\nframes 2\n"
                         "pref UnlockLevel\nactive " +
                         kLevels + "4/Lock\nscene\nclick " + kLevels + "4\nscene\n" +
                         "pref Current_Level\n",
                     {"--host", "sim", "--sim-video", "manual"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.has("[host] openVideo")) << r.joined();
  // The first reading follows the press and still gives 3: asking for the video must not unlock
  // anything yet.
  EXPECT_EQ(r.linesWith("pref UnlockLevel"),
            (std::vector<std::string>{"pref UnlockLevel = 3", "pref UnlockLevel = 4"}));
  EXPECT_GT(r.indexOf("[info] 解锁新关卡"), r.indexOf("watched"));
  EXPECT_EQ(r.value("active " + kLevels + "4/Lock"), "False");
  // A second press plays it.
  EXPECT_EQ(r.linesWith("scene ="),
            (std::vector<std::string>{"scene = MainMenu", "scene = GamePlay"}));
  EXPECT_EQ(r.value("pref Current_Level"), "4");
}

// The bridge keeps the completion and runs it on every report until another request replaces
// it: a report that comes after the player has moved on must not take levels away.
TEST(RewardedUnlock, ARepeatedReportAfterTheUnlockGrewLowersNothing) {
  auto r = runScript(openLevels(3) + "click " + kLevels +
                         "4\nhost RewardSuccess\nframes 1\npref UnlockLevel\n"
                         "setpref UnlockLevel int 9\nhost RewardSuccess\nframes 2\n"
                         "pref UnlockLevel\n" +
                         lockState(),
                     {"--host", "sim", "--sim-video", "manual"});
  ASSERT_EQ(r.status, 0) << r.joined();
  // Two messages show that the completion did run again. The 9 below is therefore kept by the
  // unlock itself and not by a dropped report.
  EXPECT_EQ(r.count("[info] 解锁新关卡"), 2);
  // The repeated completion is still the one for level 4, so writing its number without comparing
  // would turn 9 back into 4.
  EXPECT_EQ(r.linesWith("pref UnlockLevel"),
            (std::vector<std::string>{"pref UnlockLevel = 4", "pref UnlockLevel = 9"}));
  EXPECT_EQ(locks(r), "FFFFFFFFFTTTTTTTTTTT");
}

// The value is read directly after the click with no report and no frames between, so the desktop
// bridge has to complete the request during the press.
TEST(RewardedUnlock, WithoutAHostTheUnlockIsAtOnce) {
  auto r = runScript(openLevels(3) + "click " + kLevels + "4\npref UnlockLevel\nscene\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.has("[info] 解锁新关卡"));
  EXPECT_EQ(r.value("pref UnlockLevel"), "4");
  EXPECT_EQ(r.value("scene"), "MainMenu");
}

}  // namespace
