// Scripts against the start-up notice: the channels that skip it, the 3 s it shows, the launch
// language it stores, and the start-up hook that brings it after any first scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

struct ChannelCase {
  const char* name;
  std::vector<std::string> args;
  bool shows;
  const char* lang;
};

class Notice : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(Notice, SkipsOnSomeChannelsShowsThreeSecondsOnOthersAndStoresTheLanguage) {
  const ChannelCase& c = GetParam();
  // A language chosen in an earlier launch is replaced by the launch's own.
  const std::string shown = c.shows ? "active Notice\ntext Notice\n" : "";
  auto r = runScript("setpref lang string fr\nframes 1\nscene\n" + shown +
                         "pref lang\nframes 179\nscene\nframes 1\nscene\n",
                     c.args);
  ASSERT_EQ(r.status, 0) << r.joined();
  std::vector<std::string> scenes = r.linesWith("scene =");
  ASSERT_EQ(scenes.size(), 3u);
  if (c.shows) {
    // 3 s of game time from its first frame: up for 180 frames, the menu in the 181st.
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"scene = health", "scene = health", "scene = MainMenu"}));
    EXPECT_EQ(r.value("active Notice"), "True");
    // The notice speaks the language the launch stored (Chinese off the overseas channel).
    EXPECT_GE(static_cast<unsigned char>(r.value("text Notice")[0]), 0x80u) << r.joined();
  } else {
    EXPECT_EQ(scenes[0], "scene = MainMenu");  // the load asked for on the first frame
  }
  EXPECT_EQ(r.value("pref lang"), c.lang);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, Notice,
    ::testing::Values(
        ChannelCase{"Overseas", {"--host", "sim", "--channel", "overseas"}, false, "en"},
        ChannelCase{"Hwedu", {"--host", "sim", "--channel", "hwedu"}, false, "zh"},
        ChannelCase{"None", {"--host", "sim", "--channel", "none"}, false, "zh"},
        ChannelCase{"TestMode", {"--test-mode", "on"}, false, "zh"},
        ChannelCase{"Oppo", {"--host", "sim", "--channel", "oppo"}, true, "zh"},
        ChannelCase{"Desktop", {}, true, "zh"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Notice, ABuildOpeningOnAnotherSceneShowsItFirstThenTheNotice) {
  // The main menu runs its first frame, then the start-up hook's notice replaces it; the run's
  // objects are there from the start and never doubled.
  auto r = runScript(
      "scene\nframes 1\nscene\nload MainMenu\nload GamePlay\nload MainMenu\n"
      "frames 1\nls\n",
      {"--first-scene", "MainMenu", "--host", "sim", "--reward", "off"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.linesWith("scene ="),
            (std::vector<std::string>{"scene = MainMenu", "scene = health"}));
  EXPECT_GE(r.indexOf("[host] changeState 1"), 0) << r.joined();
  for (const char* root :
       {"AudioManager [on]", "Constant [on]", "RewardController [on]", "RewardNode [on]"}) {
    int n = 0;
    for (const auto& l : r.lines) n += l.rfind(root, 0) == 0;
    EXPECT_EQ(n, 1) << root << "\n" << r.joined();
  }
}

}  // namespace
