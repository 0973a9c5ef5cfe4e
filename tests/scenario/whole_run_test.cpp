// One whole run from launch: the notice, the main menu, level 1 won, its coins and unlock saved,
// the next level, and back to the menu, with the host hearing every game state in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"
#include "tests/support/placement_script.h"
#include "tests/support/run_script.h"

namespace {

TEST(WholeRun, FromLaunchThroughAWonLevelAndBackToTheMenu) {
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  const game::LevelData layout = game::loadLevel(0);
  ASSERT_TRUE(layout.faults.empty());
  const std::string script =
      "scene\nwait 3.1\nscene\n"                           // the notice, then the menu
      "click !OnPlayBtnClick\nclick !LoadSelectScene#0\n"  // level 1 from the level grid
      "scene\npref Current_Level\nframes 1\npress door1\n" +
      testing_support::placementScript(layout, game::bestPlacement(layout), 0) +
      "click NextLevelBtn\nwait 7.0\npref Coins\npref UnlockLevel\n"
      "wait 0.5\nclick Canvas/LevelComp/NextBtn\nframes 1\npref Current_Level\n"
      "click PauseBtn\nclick Canvas/pausePanel/MainMenuBtn\nframes 1\nscene\ntimescale\n";
  auto r = testing_support::runScript(script, {"--host", "sim", "--reward", "off"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.linesWith("[script]").empty()) << r.joined();
  EXPECT_EQ(r.linesWith("scene ="),
            (std::vector<std::string>{"scene = health", "scene = MainMenu", "scene = GamePlay",
                                      "scene = MainMenu"}));
  EXPECT_EQ(r.linesWith("pref Current_Level"),
            (std::vector<std::string>{"pref Current_Level = 1", "pref Current_Level = 2"}));
  EXPECT_EQ(r.value("pref Coins"), "100");
  EXPECT_EQ(r.value("pref UnlockLevel"), "2");
  EXPECT_EQ(r.value("timescale"), "1");
  // Menu 1, level grid 3, door 2, level end 7, pause 6, the menu again 1.
  std::vector<std::string> codes;
  for (const std::string& l : r.linesWith("[host] changeState")) codes.push_back(l.substr(19));
  EXPECT_EQ(codes, (std::vector<std::string>{"1", "3", "2", "7", "6", "1"})) << r.joined();
}

}  // namespace
