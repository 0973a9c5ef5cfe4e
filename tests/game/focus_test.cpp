// A lost window focus: it pauses play (the pause button answers it) and leaves the menu as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/play_world.h"

namespace {

// One scene and what it should answer around a loss of focus. The probe is a script run twice,
// before and after; its answers must equal the two lists line by line and in order. The name
// becomes the test's suffix.
struct FocusCase {
  const char* name;
  const char* scene;
  std::string probe;
  std::vector<std::string> before, after;
};

class LostFocus : public ::testing::TestWithParam<FocusCase> {};

// The probe's answers among `lines` from `from` on.
std::vector<std::string> answers(const std::vector<std::string>& lines, size_t from) {
  // Answers are told from other output by " = ", so log lines such as the pause message do not
  // upset the comparison.
  std::vector<std::string> out;
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(" = ") != std::string::npos) out.push_back(lines[i]);
  return out;
}

TEST_P(LostFocus, ClicksOnlyTheButtonAnsweringIt) {
  const FocusCase& c = GetParam();
  play_test::World w(c.scene);
  w.run("frames 1\n" + c.probe);
  EXPECT_EQ(answers(w.lines, 0), c.before) << w.joined();
  // Marks where the first answers end, so the second comparison does not see them again.
  const size_t asked = w.lines.size();
  // The focus change is only queued here; the frame that follows delivers it. Loss and return get
  // a frame each, so the return meets a game that is already paused.
  w.engine.queueFocus(false);
  w.engine.frame(1.0 / 60.0);
  // Getting the focus back clicks nothing.
  w.engine.queueFocus(true);
  w.engine.frame(1.0 / 60.0);
  w.run(c.probe);
  EXPECT_EQ(answers(w.lines, asked), c.after) << w.joined();
}

// In play the panel goes from hidden to shown and the time scale from 1 to 0, and both must
// survive the focus coming back. The menu has the same list twice.
INSTANTIATE_TEST_SUITE_P(Scenes, LostFocus,
                         ::testing::Values(FocusCase{"PlayPauses",
                                                     "GamePlay",
                                                     "active pausePanel\ntimescale\n",
                                                     {"active pausePanel = False", "timescale = 1"},
                                                     {"active pausePanel = True", "timescale = 0"}},
                                           FocusCase{
                                               "TheMenuStaysAsItIs",
                                               "MainMenu",
                                               "scene\nactive SettingsPanel\nactive LevelMenu\n",
                                               {"scene = MainMenu", "active SettingsPanel = False",
                                                "active LevelMenu = False"},
                                               {"scene = MainMenu", "active SettingsPanel = False",
                                                "active LevelMenu = False"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LostFocus, PlayLogsThePauseOnceAndTheMenuPrintsNothing) {
  play_test::World play;
  play.run("frames 1\n");
  // Drops the start-up output, so what is counted comes from the focus loss alone.
  play.lines.clear();
  play.engine.queueFocus(false);
  play.engine.frame(1.0 / 60.0);
  EXPECT_EQ(play.count("[info] 游戏暂停"), 1) << play.joined();

  play_test::World menu("MainMenu");
  menu.run("frames 1\n");
  menu.lines.clear();
  menu.engine.queueFocus(false);
  menu.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(menu.lines.empty()) << menu.joined();
}

}  // namespace
