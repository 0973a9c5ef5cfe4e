// Scripts against the main menu's service buttons: visibility by channel, age rating, language
// switch and the handlers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

const char* const kRow = "Canvas/ServiceButtons/";
const char* const kButtons[] = {"RewardBtn", "OrderBtn", "MoreGameBtn", "YinsiBtn",
                                "KefuBtn",   "ExitBtn",  "AgeBtn",      "LangBtn"};

// Opens the main menu past the start-up notice: a load before the first frame replaces the
// notice's pending one.
const char* const kOpenMenu = "load MainMenu\n";

std::vector<std::string> menuArgs(std::vector<std::string> more) {
  std::vector<std::string> args = {"--first-scene", "MainMenu"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::string> simArgs(const std::string& channel, bool reward, bool order) {
  return menuArgs({"--host", "sim", "--channel", channel, "--reward", reward ? "on" : "off",
                   "--order", order ? "on" : "off"});
}

struct ChannelCase {
  const char* name;
  std::vector<std::string> args;
  std::string shown;  ///< the buttons shown after the first frame, in row order
};

class ServiceButtonChannels : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ServiceButtonChannels, ShowExactlyTheButtonsTheChannelAndHostOffer) {
  const ChannelCase& c = GetParam();
  std::string script = std::string(kOpenMenu) + "frames 1\n";
  for (const char* b : kButtons) script += std::string("active ") + kRow + b + "\n";
  auto r = runScript(script, c.args);
  ASSERT_EQ(r.status, 0) << r.joined();
  std::string shown;
  for (const char* b : kButtons) {
    const std::string v = r.value(std::string("active ") + kRow + b);
    ASSERT_TRUE(v == "True" || v == "False") << b << ": " << r.joined();
    if (v == "True") shown += (shown.empty() ? "" : " ") + std::string(b);
  }
  EXPECT_EQ(shown, c.shown);
}

// The reward and order buttons follow the host's flags on every channel; the flags vary from row
// to row so that each is seen both ways.
INSTANTIATE_TEST_SUITE_P(
    Menu, ServiceButtonChannels,
    ::testing::Values(
        // Test mode: channel "none", no rewarded video, no purchase.
        ChannelCase{"TestMode", menuArgs({"--test-mode", "on"}), "ExitBtn"},
        // No host and the bridge's defaults: channel "xiaomi", rewards on, orders off.
        ChannelCase{"DefaultsOffAndroid", menuArgs({}), "RewardBtn YinsiBtn ExitBtn"},
        ChannelCase{"None", simArgs("none", true, true), "RewardBtn OrderBtn ExitBtn"},
        ChannelCase{"Overseas", simArgs("overseas", false, true), "OrderBtn ExitBtn"},
        ChannelCase{"Oppo", simArgs("oppo", true, false),
                    "RewardBtn MoreGameBtn YinsiBtn KefuBtn ExitBtn"},
        ChannelCase{"Vivo", simArgs("vivo", false, false), "YinsiBtn KefuBtn ExitBtn AgeBtn"},
        ChannelCase{"Hw", simArgs("hw", true, true), "RewardBtn OrderBtn YinsiBtn ExitBtn LangBtn"},
        ChannelCase{"Hwedu", simArgs("hwedu", false, true), "OrderBtn YinsiBtn KefuBtn ExitBtn"},
        ChannelCase{"Xiaomi", simArgs("xiaomi", true, false), "RewardBtn YinsiBtn ExitBtn"},
        // Names compare exactly: another spelling is just another channel.
        ChannelCase{"OtherCase", simArgs("Oppo", false, false), "YinsiBtn ExitBtn"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AgeCase {
  const char* name;
  int age;
  const char* img;     ///< "img" shown
  const char* text;    ///< "Text" shown
  const char* sprite;  ///< the image's override
};

class AgeButton : public ::testing::TestWithParam<AgeCase> {};

TEST_P(AgeButton, ShowsThePictureUnderEighteenAndTheTextFromThenOn) {
  const AgeCase& c = GetParam();
  auto r =
      runScript(std::string(kOpenMenu) +
                    "frames 1\n"
                    "active Canvas/ServiceButtons/AgeBtn\n"
                    "active Canvas/ServiceButtons/AgeBtn/img\n"
                    "active Canvas/ServiceButtons/AgeBtn/Text\n"
                    "get Canvas/ServiceButtons/AgeBtn/img Image.overrideSprite\n",
                menuArgs({"--host", "sim", "--channel", "vivo", "--age", std::to_string(c.age)}));
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("active Canvas/ServiceButtons/AgeBtn"), "True");
  EXPECT_EQ(r.value("active Canvas/ServiceButtons/AgeBtn/img"), c.img);
  EXPECT_EQ(r.value("active Canvas/ServiceButtons/AgeBtn/Text"), c.text);
  EXPECT_EQ(r.value("Canvas/ServiceButtons/AgeBtn/img.Image.overrideSprite"), c.sprite);
  // One channel question, then the age twice under 18 (once from 18 on).
  EXPECT_EQ(r.count("[info] getAge：" + std::to_string(c.age)), c.age >= 18 ? 0 : 1) << r.joined();
}

INSTANTIATE_TEST_SUITE_P(
    Menu, AgeButton,
    ::testing::Values(AgeCase{"Eighteen", 18, "False", "True", ""},
                      AgeCase{"Twelve", 12, "True", "False", "My/Textrues/12"},
                      AgeCase{"Three", 3, "True", "False", "My/Textrues/3"},
                      // No picture for this age: the image keeps its own sprite.
                      AgeCase{"NoPicture", 5, "True", "False", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct LangCase {
  const char* name;
  const char* setup;  ///< script lines before the menu's first frame
  const char* after;
};

class LanguageSwitch : public ::testing::TestWithParam<LangCase> {};

TEST_P(LanguageSwitch, TurnsChineseIntoEnglishAndEverythingElseIntoChinese) {
  const LangCase& c = GetParam();
  auto r = runScript(std::string(kOpenMenu) + c.setup +
                         "frames 1\n"
                         "click Canvas/ServiceButtons/LangBtn\n"
                         "pref lang\n"
                         "set Canvas/SettingsPanel activeSelf True\n"
                         "frames 1\n"
                         "text Canvas/SettingsPanel/SettingsTitle\n",
                     simArgs("hw", false, false));
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("pref lang"), c.after);
  // The manager follows at once: the settings title is in the new language.
  EXPECT_EQ(r.value("text Canvas/SettingsPanel/SettingsTitle"),
            std::string(c.after) == "en" ? "Settings" : "设置");
}

INSTANTIATE_TEST_SUITE_P(
    Menu, LanguageSwitch,
    ::testing::Values(
        // Nothing stored: the menu's texts ask the language manager on the first frame, which
        // stores the channel's language (Chinese on "hw") before the click.
        LangCase{"FromUnset", "", "en"}, LangCase{"FromEnglish", "setpref lang string en\n", "zh"},
        LangCase{"FromOther", "setpref lang string fr\n", "zh"},
        LangCase{"FromChinese", "setpref lang string zh\n", "en"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HandlerCase {
  const char* button;
  std::vector<std::string> host;  ///< what the host hears from one click
  const char* logged;             ///< the finished request's line, or ""
};

TEST(ServiceButtons, EachHandlerForwardsToTheHost) {
  const HandlerCase cases[] = {
      {"RewardBtn", {"[host] openVideo"}, "[info] 激励回调成功"},
      {"OrderBtn", {"[host] pay 0"}, "[info] 计费回调成功"},
      {"MoreGameBtn", {"[host] moreGame"}, ""},
      {"YinsiBtn", {"[host] clickYS"}, ""},
      {"ExitBtn", {"[host] exit"}, ""},
  };
  for (const HandlerCase& c : cases) {
    auto r = runScript(std::string(kOpenMenu) + "frames 1\necho clicking\nclick " + kRow +
                           c.button + "\nframes 1\n",
                       simArgs("oppo", true, true));
    ASSERT_EQ(r.status, 0) << r.joined();
    std::vector<std::string> host;
    for (int i = r.indexOf("clicking"); i >= 0 && i < static_cast<int>(r.lines.size()); ++i)
      if (r.lines[i].starts_with("[host]")) host.push_back(r.lines[i]);
    EXPECT_EQ(host, c.host) << c.button;
    if (*c.logged) {
      EXPECT_EQ(r.count(c.logged), 1) << c.button << r.joined();
    }
  }
}

TEST(ServiceButtons, TheWatchedActionIsKeptForLaterReports) {
  auto r = runScript(std::string(kOpenMenu) +
                         "frames 1\n"
                         "click Canvas/ServiceButtons/RewardBtn\n"
                         "click Canvas/ServiceButtons/RewardBtn\n"
                         "host RewardSuccess\n"
                         "frames 1\n"
                         "host RewardSuccess\n"
                         "frames 1\n",
                     menuArgs({"--host", "sim", "--sim-video", "manual"}));
  ASSERT_EQ(r.status, 0) << r.joined();
  // Two clicks leave one pending action; each report runs it.
  EXPECT_EQ(r.count("[info] 激励回调成功"), 2) << r.joined();
}

TEST(ServiceButtons, TheWholeRowFitsTheScreenWidth) {
  // Every button of the row, shown or not, lies inside the 720-pixel screen, with room between
  // neighbours.
  std::string script = std::string(kOpenMenu);
  for (const char* b : kButtons)
    script += std::string("get ") + kRow + b + " Transform.position\nget " + kRow + b +
              " RectTransform.width\n";
  auto r = runScript(script, menuArgs({}));
  ASSERT_EQ(r.status, 0) << r.joined();
  float lastRight = -1e9f;
  for (const char* b : kButtons) {
    const std::string at = std::string(kRow) + b;
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(r.value(at + ".Transform.position").c_str(), "(%f, %f, %f)", &x, &y, &z),
              3)
        << r.joined();
    const float half = std::stof(r.value(at + ".RectTransform.width")) / 2;
    EXPECT_GE(x - half, -360.0f) << b;
    EXPECT_LE(x + half, 360.0f) << b;
    EXPECT_GT(x - half, lastRight) << b;
    lastRight = x + half;
  }
}

}  // namespace
