// Scripts against the main menu: the coin counter, the coin order and the re-delivered order,
// the sound switch, and the game-state codes of its panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {
using testing_support::RunResult;
using testing_support::runScript;

// `n` frames, the counter's text after each.
std::string counterFrames(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "frames 1\ntext CoinsText\n";
  return s;
}

// The counter's texts in the order printed, from line `from` on.
std::vector<std::string> counterTexts(const RunResult& r, int from = 0) {
  std::vector<std::string> out;
  const std::string prefix = "text CoinsText = ";
  for (size_t i = static_cast<size_t>(from); i < r.lines.size(); ++i)
    if (r.lines[i].starts_with(prefix)) out.push_back(r.lines[i].substr(prefix.size()));
  return out;
}

// "from", "from + 10", ... up to "to".
std::vector<std::string> stepsOfTen(int from, int to) {
  std::vector<std::string> out;
  for (int v = from; v <= to; v += 10) out.push_back(std::to_string(v));
  return out;
}

// Consecutive repeats left out.
std::vector<std::string> distinct(std::vector<std::string> v) {
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

int countFrom(const RunResult& r, const std::string& line, int from) {
  return static_cast<int>(std::count(r.lines.begin() + from, r.lines.end(), line));
}

struct CounterCase {
  const char* name;
  int coins;
  int firstShown;  // on the first frame
};

class CoinCounter : public ::testing::TestWithParam<CounterCase> {};

// At 60 frames a second a step of 0.025 s of real time takes two frames, so frame f shows
// firstShown + 10 * ((f - 1) / 2) until the balance is reached. The first visit of a launch
// counts silently; a later visit plays "Coins" when it counts.
TEST_P(CoinCounter, CountsTheLastTwoHundredUpOnEveryVisit) {
  const CounterCase& c = GetParam();
  auto r = runScript("setpref Coins int " + std::to_string(c.coins) + "\nload MainMenu\n" +
                     counterFrames(45) + "echo again\nload MainMenu\nframes 1\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  std::vector<std::string> expected;
  for (int f = 1; f <= 45; ++f)
    expected.push_back(std::to_string(std::min(c.firstShown + 10 * ((f - 1) / 2), c.coins)));
  EXPECT_EQ(counterTexts(r), expected);
  const int again = r.indexOf("again");
  EXPECT_EQ(countFrom(r, "[audio] play Coins", 0), c.coins == 0 ? 0 : 1) << r.joined();
  EXPECT_EQ(countFrom(r, "[audio] play Coins", again), c.coins == 0 ? 0 : 1) << r.joined();
}

INSTANTIATE_TEST_SUITE_P(Balances, CoinCounter,
                         ::testing::Values(CounterCase{"Nothing", 0, 0},
                                           CounterCase{"BelowTwoHundred", 150, 150},
                                           CounterCase{"Larger", 1234, 1044}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoinCounter, AnyOtherTextAtBalanceZeroCountsAndShowsZeroAtOnce) {
  auto r = runScript(
      "load MainMenu\nframes 1\nload MainMenu\nset CoinsText text 5\nframes 1\n"
      "text CoinsText\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("text CoinsText"), "0");
  EXPECT_EQ(r.count("[audio] play Coins"), 1);  // the second visit counts, the first does not
}

TEST(CoinOrder, ACompletedOrderStepsTheCounterUpByFiveHundred) {
  struct Case {
    std::vector<std::string> args;
    const char* complete;  // what finishes the order
  };
  for (const Case& c : {Case{{}, ""},  // no host: complete at once
                        Case{{"--host", "sim", "--sim-video", "manual"}, "host buySuccess\n"}}) {
    auto r = runScript(
        "setpref Coins int 1234\nload MainMenu\nwait 1\nclick OrderBtn\npref Coins\n"
        "echo ordered\n" +
            std::string(c.complete) + counterFrames(110) + "pref Coins\n",
        c.args);
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_EQ(r.value("pref Coins"), *c.complete ? "1234" : "1734") << r.joined();
    EXPECT_EQ(r.linesWith("pref Coins").back(), "pref Coins = 1734");
    EXPECT_EQ(distinct(counterTexts(r, r.indexOf("ordered"))), stepsOfTen(1244, 1734));
  }
}

TEST(OrderRedelivery, GrantsOnceWithTwoCountsOnOneCounter) {
  // At creation the grant adds 500 and starts a count that shows 10 at once; the first frame
  // starts a second one from 300. Both step the same counter and end at the balance.
  auto r = runScript(
      "setpref budan0 int 1\nsetpref budan7 int 1\nload MainMenu\ntext CoinsText\npref Coins\n"
      "pref budan0\n" +
      counterFrames(40) +
      "echo again\nload MainMenu\nwait 1\npref Coins\npref budan0\npref budan7\n"
      "text CoinsText\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  const std::vector<std::string> shown = counterTexts(r);
  ASSERT_EQ(shown.size(), 42u);
  EXPECT_EQ(shown[0], "10");
  EXPECT_EQ(shown[1], "310");
  // Two steps a step time: from 310 the 19 steps take about half the frames one count would.
  const auto reached = std::find(shown.begin() + 1, shown.end(), "500");
  ASSERT_NE(reached, shown.end());
  EXPECT_LE(reached - (shown.begin() + 1), 22) << r.joined();
  EXPECT_TRUE(std::all_of(reached, shown.begin() + 41, [](const auto& t) { return t == "500"; }));
  EXPECT_TRUE(std::all_of(shown.begin(), shown.end(),
                          [](const std::string& t) { return std::stoi(t) <= 500; }));
  EXPECT_EQ(r.linesWith("pref Coins"),
            (std::vector<std::string>{"pref Coins = 500", "pref Coins = 500"}));
  EXPECT_EQ(r.linesWith("pref budan0"),
            (std::vector<std::string>{"pref budan0 = 0", "pref budan0 = 0"}));
  EXPECT_EQ(r.value("pref budan7"), "1");  // other orders' marks are never read
  EXPECT_EQ(shown.back(), "500");
  EXPECT_EQ(countFrom(r, "[audio] play Coins", 0), 1);  // only the second visit is heard
  EXPECT_EQ(countFrom(r, "[audio] play Coins", r.indexOf("again")), 1);
}

TEST(SoundSwitch, TheButtonFlipsTheSwitchAndBothIconsWithoutAClick) {
  struct Case {
    const char* stored;
    bool on;
  };
  for (const Case& c : {Case{"", true}, Case{"setpref Sound int 0\n", false},
                        Case{"setpref Sound int 7\n", true}}) {
    // "!OnSoundBtnClick" picks the first shown object bound to the handler: the shown icon.
    auto r = runScript(std::string(c.stored) +
                       "load MainMenu\nframes 1\nactive soundON\nactive soundOFF\n"
                       "echo flip\nclick !OnSoundBtnClick\npref Sound\nactive soundON\n"
                       "active soundOFF\n");
    ASSERT_EQ(r.status, 0) << r.joined();
    const std::string on = c.on ? "True" : "False", off = c.on ? "False" : "True";
    EXPECT_EQ(r.linesWith("active soundON"),
              (std::vector<std::string>{"active soundON = " + on, "active soundON = " + off}))
        << c.stored;
    EXPECT_EQ(r.linesWith("active soundOFF"),
              (std::vector<std::string>{"active soundOFF = " + off, "active soundOFF = " + on}));
    EXPECT_EQ(r.value("pref Sound"), c.on ? "0" : "1");
    EXPECT_EQ(countFrom(r, "[audio] play Click", r.indexOf("flip")), 0) << r.joined();
  }
}

TEST(SoundSwitch, AClickFromEitherIconFlipsAgain) {
  auto r = runScript(
      "load MainMenu\nframes 1\nclick soundON\npref Sound\nclick soundOFF\npref Sound\n"
      "click soundON\npref Sound\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.linesWith("pref Sound"),
            (std::vector<std::string>{"pref Sound = 0", "pref Sound = 1", "pref Sound = 0"}));
  EXPECT_EQ(r.count("[audio] play Click"), 0);
}

// The codes the host hears while rewards are off: the router forwards each one.
TEST(PanelCodes, EachPanelChangeReportsItsCode) {
  auto r = runScript(
      "load MainMenu\nframes 1\nclick StartBtn\nactive LevelMenu\nclick BackBtn\n"
      "active LevelMenu\nclick SettingBtn\nactive SettingsPanel\n"
      // The reward panels have close buttons too.
      "click Canvas/SettingsPanel/CloseBtn\n"
      "active SettingsPanel\n",
      {"--host", "sim", "--reward", "off"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.linesWith("[host] changeState"),
            (std::vector<std::string>{"[host] changeState 1", "[host] changeState 3",
                                      "[host] changeState 1", "[host] changeState 5",
                                      "[host] changeState 1"}));
  EXPECT_EQ(r.linesWith("active LevelMenu"),
            (std::vector<std::string>{"active LevelMenu = True", "active LevelMenu = False"}));
  EXPECT_EQ(
      r.linesWith("active SettingsPanel"),
      (std::vector<std::string>{"active SettingsPanel = True", "active SettingsPanel = False"}));
  EXPECT_EQ(r.count("[audio] play Click"), 4);
}

// With rewards on a panel key shows its reward panel instead of telling the host.
TEST(PanelCodes, WithRewardsOnThePanelKeysShowRewardPanels) {
  const std::string panels = "RewardController/RewardCanvas_Portrait/";
  struct Case {
    int unlocked;
    bool offered;  // the unlock-levels panel at level select
  };
  for (const Case& c : {Case{1, true}, Case{19, true}, Case{20, false}, Case{24, false}}) {
    auto r = runScript("setpref UnlockLevel int " + std::to_string(c.unlocked) +
                           "\nload MainMenu\nframes 1\nactive " + panels +
                           "FreeCoinsReward\nclick StartBtn\nactive " + panels +
                           "UnlockLevelReward\nclick SettingBtn\n",
                       {"--host", "sim"});
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_EQ(r.value("active " + panels + "FreeCoinsReward"), "True");
    EXPECT_EQ(r.value("active " + panels + "UnlockLevelReward"), c.offered ? "True" : "False");
    std::vector<std::string> codes;
    if (!c.offered) codes.push_back("[host] changeState 3");
    codes.push_back("[host] changeState 5");
    EXPECT_EQ(r.linesWith("[host] changeState"), codes) << c.unlocked;
  }
}

// The double-reward button of each offer, once its video is watched, pays twice the offer's
// reward: the coin counter counts to 400, and ten more levels open in the grid.
TEST(DoubleReward, EachOfferPaysTwiceItsReward) {
  const std::string panels = "RewardController/RewardCanvas_Portrait/";
  const std::string grid = "Canvas/LevelMenu/Levels/";
  struct Case {
    const char* open;    // what shows the offer
    const char* panel;   // the offer
    const char* coins;   // "Coins" afterwards, from 0
    const char* levels;  // "UnlockLevel" afterwards, from 1
    const char* lock11;  // level 11's lock
  };
  for (const Case& c : {Case{"frames 1", "FreeCoinsReward", "400", "1", "True"},
                        Case{"click StartBtn", "UnlockLevelReward", "0", "11", "False"}}) {
    auto r = runScript("setpref Coins int 0\nsetpref UnlockLevel int 1\nload MainMenu\nframes 1\n" +
                           std::string(c.open) + "\nclick " + panels + c.panel +
                           "/DoubleRewardBtn\nframes 120\npref Coins\npref UnlockLevel\n"
                           "text CoinsText\nactive " +
                           grid + "Level11/Lock\nactive " + grid + "Level12/Lock\nactive " +
                           panels + c.panel + "\n",
                       {"--host", "sim"});
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_EQ(r.count("[info] 领取双倍奖励"), 1) << c.panel;
    EXPECT_EQ(r.value("pref Coins"), c.coins) << c.panel;
    EXPECT_EQ(r.value("pref UnlockLevel"), c.levels) << c.panel;
    EXPECT_EQ(r.value("text CoinsText"), c.coins) << c.panel;
    EXPECT_EQ(r.value("active " + grid + "Level11/Lock"), c.lock11) << c.panel;
    EXPECT_EQ(r.value("active " + grid + "Level12/Lock"), "True") << c.panel;
    EXPECT_EQ(r.value("active " + panels + c.panel), "False") << c.panel;
  }
}

TEST(SceneOrder, TheContinueButtonLoadsTheSceneAfterTheMenu) {
  auto r = runScript(
      "setpref Current_Level int 2\nload MainMenu\nframes 1\nclick ContinueBtn\n"
      "scene\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("scene"), "GamePlay");
  EXPECT_EQ(r.count("[audio] play Click"), 1);
}

TEST(Title, SpeaksTheStoredLanguage) {
  for (const auto& [lang, title] : {std::pair{"en", "Fridge Fill"}, std::pair{"zh", "冰箱装满"}}) {
    auto r = runScript(std::string("setpref lang string ") + lang +
                       "\nload MainMenu\nframes 1\ntext Title\n");
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_EQ(r.value("text Title"), title);
  }
}

}  // namespace
