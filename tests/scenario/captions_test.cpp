// Scripts against the interface's own captions: the reward offers, the age badge, the coin order,
// the language button and the double-coins button read the language table in the language in
// force when they show and after a switch, and the host hears what it heard before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {
using testing_support::RunResult;
using testing_support::runScript;

const std::string kOffers = "RewardController/RewardCanvas_Portrait/";
// The language button's handler, also where the channel hides the button.
const std::string kSwitch = "call Canvas/ServiceButtons/LangBtn changeLang\n";

struct CaptionCase {
  const char* name;
  std::vector<std::string> args;
  std::string show;  ///< script lines, after the menu's first frame, that show the caption
  std::string label;
  const char* zh;
  const char* en;
  bool onMenu;  ///< shown on the menu, where a switch can happen while it shows
};

std::vector<std::string> sim(const char* channel) {
  return {"--first-scene", "MainMenu", "--host", "sim", "--channel", channel, "--age", "18"};
}

// The result panel grows its first two buttons in after a delay.
const std::string kWon =
    "load GamePlay\nframes 1\nset Canvas/LevelComp activeSelf True\nframes 240\n";

const CaptionCase kCases[] = {
    // The free-coins offer opens on the menu's first frame, the unlock offer at level select.
    {"FreeCoinsHeading", sim("hw"), "", kOffers + "FreeCoinsReward/Heading", "免费金币",
     "Free Coins", true},
    {"FreeCoinsOffer", sim("hw"), "", kOffers + "FreeCoinsReward/Offer", "观看视频，领取 200 金币",
     "Watch a video to get 200 coins", true},
    {"FreeCoinsGet", sim("hw"), "", kOffers + "FreeCoinsReward/GetRewardBtn/Text", "领取", "Claim",
     true},
    {"FreeCoinsDouble", sim("hw"), "", kOffers + "FreeCoinsReward/DoubleRewardBtn/Text", "双倍领取",
     "Claim x2", true},
    {"UnlockHeading", sim("hw"), "click StartBtn\n", kOffers + "UnlockLevelReward/Heading",
     "解锁关卡", "Unlock Levels", true},
    {"UnlockOffer", sim("hw"), "click StartBtn\n", kOffers + "UnlockLevelReward/Offer",
     "观看视频，解锁 5 个新关卡", "Watch a video to unlock 5 new levels", true},
    {"UnlockGet", sim("hw"), "click StartBtn\n", kOffers + "UnlockLevelReward/GetRewardBtn/Text",
     "领取", "Claim", true},
    {"AgeBadge", sim("vivo"), "", "Canvas/ServiceButtons/AgeBtn/Text", "适龄提示", "Age Rating",
     true},
    {"LanguageButton", sim("hw"), "", "Canvas/ServiceButtons/LangBtn/Label", "EN", "中文", true},
    {"CoinOrder", sim("hw"), "", "Canvas/Coins/OrderBtn/Label", "+500金币", "+500", true},
    {"DoubleCoins", sim("hw"), kWon, "Canvas/LevelComp/DoubleCoinsBtn/Label", "双倍", "x2", false},
};

const char* textIn(const CaptionCase& c, const std::string& lang) {
  return lang == "zh" ? c.zh : c.en;
}

std::string other(const std::string& lang) {
  return lang == "zh" ? "en" : "zh";
}

std::string menuIn(const std::string& lang) {
  return "setpref lang string " + lang + "\nload MainMenu\nframes 1\n";
}

TEST(Captions, ShowTheLanguageInForceWhenTheyShow) {
  for (const CaptionCase& c : kCases) {
    for (const std::string lang : {"zh", "en"}) {
      RunResult r = runScript(menuIn(lang) + c.show + "text " + c.label + "\n", c.args);
      ASSERT_EQ(r.status, 0) << c.name << r.joined();
      EXPECT_EQ(r.value("text " + c.label), textIn(c, lang)) << c.name << " " << lang;
    }
  }
}

TEST(Captions, FollowALanguageSwitch) {
  for (const CaptionCase& c : kCases) {
    for (const std::string lang : {"zh", "en"}) {
      // Switched before the caption shows, then (on the menu) back while it shows.
      std::string script = menuIn(lang) + kSwitch + "frames 1\n" + c.show + "echo switched\n" +
                           "text " + c.label + "\n";
      if (c.onMenu) script += kSwitch + "frames 1\necho back\ntext " + c.label + "\n";
      RunResult r = runScript(script, c.args);
      ASSERT_EQ(r.status, 0) << c.name << r.joined();
      const int switched = r.indexOf("switched");
      ASSERT_GE(switched, 0) << r.joined();
      EXPECT_EQ(r.lines.at(switched + 1), "text " + c.label + " = " + textIn(c, other(lang)))
          << c.name << " " << lang;
      if (!c.onMenu) continue;
      const int back = r.indexOf("back");
      ASSERT_GE(back, 0) << r.joined();
      EXPECT_EQ(r.lines.at(back + 1), "text " + c.label + " = " + textIn(c, lang))
          << c.name << " " << lang;
    }
  }
}

// What the host hears and what the bridge asks it, in order.
std::vector<std::string> hostTraffic(const RunResult& r) {
  std::vector<std::string> lines;
  for (const std::string& l : r.lines)
    if (l.starts_with("[host]") || l.starts_with("[info] get")) lines.push_back(l);
  return lines;
}

TEST(Captions, LeaveTheHostTrafficAsItWas) {
  // Nothing stored: the menu's localized texts make the first request of the language manager;
  // the captions only follow it. Both offers and a switch either way show every caption of the
  // menu in both languages.
  const std::string script =
      "load MainMenu\nframes 1\nclick StartBtn\n" + kSwitch + "frames 1\n" + kSwitch + "frames 1\n";
  RunResult r = runScript(script, sim("hw"));
  ASSERT_EQ(r.status, 0) << r.joined();
  // As before the captions read the table: the bridge's questions of the menu's first frames,
  // then one channel question from each of the eight service buttons.
  std::vector<std::string> expected = {"[info] getReward：True",    "[host] getReward",
                                       "[info] getChannel：xiaomi", "[host] getChannel",
                                       "[info] getReward：True",    "[host] getReward",
                                       "[info] getOrder：False",    "[host] getOrder"};
  for (int i = 0; i < 8; ++i)
    expected.insert(expected.end(), {"[info] getChannel：hw", "[host] getChannel"});
  EXPECT_EQ(hostTraffic(r), expected) << r.joined();
  EXPECT_TRUE(r.linesWith("[error]").empty()) << r.joined();
}

}  // namespace
