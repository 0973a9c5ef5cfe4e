// Panels that cover the screen hold the taps: the settings panel and the level grid over the
// main menu, the pause, accuracy and result panels over the HUD and the fridge. Taps at the
// screen points of what lies beneath a shown panel reach nothing; the panel's own buttons answer
// taps, and once it is closed the things beneath answer again.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/inspector.h"
#include "tests/support/run_script.h"

namespace {
using testing_support::RunResult;
using testing_support::runScript;

constexpr float kScreenW = 720, kScreenH = 1280;

struct Point {
  float x = 0, y = 0;
};

Point parsePoint(const std::string& text) {
  Point p;
  std::sscanf(text.c_str(), "(%f, %f", &p.x, &p.y);
  return p;
}

const std::string kMenu = "load MainMenu\nframes 1\n";
const std::string kPlay = "load GamePlay\nframes 1\n";
// Every run with one seed: the baskets' places in a level follow the fridge's look, drawn at
// random.
const std::vector<std::string> kSeed = {"--seed", "1"};
// The menu's own panels without the reward offers that come over them.
const std::vector<std::string> kNoOffers = {"--seed", "1", "--host", "sim", "--reward", "off"};

/// The screen point (pixels, y down) of an object's centre as the scene `load` (kMenu, kPlay)
/// shows it, read from a run of the scene once per object: a UI element's position is pixels
/// from the screen centre (y up); an object of the world (`world`) is seen through the main
/// camera.
Point screenPoint(const std::string& load, const std::string& sel, bool world) {
  static std::map<std::string, Point> known;
  const std::string key = load + sel;
  if (auto it = known.find(key); it != known.end()) return it->second;
  RunResult r = runScript(load + "get " + sel + " Transform.position\n" +
                              "get MainCamera Transform.position\n" +
                              "get MainCamera Camera.orthographicSize\n",
                          kSeed);
  EXPECT_EQ(r.status, 0) << r.joined();
  Point p = parsePoint(r.value(sel + ".Transform.position"));
  if (world) {
    const Point cam = parsePoint(r.value("MainCamera.Transform.position"));
    const float perUnit = kScreenH / 2 / std::stof(r.value("MainCamera.Camera.orthographicSize"));
    p = {(p.x - cam.x) * perUnit, (p.y - cam.y) * perUnit};
  }
  const Point screen{kScreenW / 2 + p.x, kScreenH / 2 - p.y};
  known[key] = screen;
  return screen;
}

/// A tap (down, then up a frame later) at the screen point of `sel` in the scene `load`.
std::string tapOn(const std::string& load, const std::string& sel, bool world = false) {
  const Point p = screenPoint(load, sel, world);
  return "tap " + engine::formatValue(p.x) + " " + engine::formatValue(p.y) + "\n";
}
std::string menuTap(const std::string& sel) {
  return tapOn(kMenu, "Canvas/" + sel);
}
std::string hudTap(const std::string& sel) {
  return tapOn(kPlay, "Canvas/" + sel);
}
std::string fridgeTap(const std::string& sel) {
  return tapOn(kPlay, sel, true);
}

/// The answers to the script's questions ("X = Y" lines), in order.
std::vector<std::string> answers(const RunResult& r) {
  std::vector<std::string> out;
  for (const std::string& l : r.lines)
    if (l.find(" = ") != std::string::npos) out.push_back(l);
  return out;
}

const std::string kMenuProbe = "scene\nactive SettingsPanel\nactive LevelMenu\npref Sound\n";

TEST(ModalPanels, TheSettingsPanelKeepsTapsFromTheMenuBeneathIt) {
  // The continue button (it would load the level), the play button (it would open the grid
  // beneath the panel) and the sound switch, outside the panel's card, all lie under it.
  const std::string script =
      kMenu + "click SettingBtn\nframes 1\n" + kMenuProbe + menuTap("ContinueBtn") + "frames 5\n" +
      kMenuProbe + menuTap("StartBtn") + menuTap("SoundSwitch/soundON") + kMenuProbe +
      // Its own close button answers a tap; then the menu does again.
      menuTap("SettingsPanel/CloseBtn") + kMenuProbe + menuTap("SoundSwitch/soundON") + kMenuProbe;
  auto r = runScript(script, kNoOffers);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.linesWith("[script]").empty()) << r.joined();
  const std::vector<std::string> open = {"scene = MainMenu", "active SettingsPanel = True",
                                         "active LevelMenu = False", "pref Sound = 1"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), open.begin(), open.end());
  expected.insert(expected.end(),
                  {"scene = MainMenu", "active SettingsPanel = False", "active LevelMenu = False",
                   "pref Sound = 1", "scene = MainMenu", "active SettingsPanel = False",
                   "active LevelMenu = False", "pref Sound = 0"});
  EXPECT_EQ(answers(r), expected) << r.joined();
}

TEST(ModalPanels, TheLevelGridKeepsTapsFromTheMenuBeneathIt) {
  // The settings button under the grid would open its panel beneath it, the continue button
  // would load the level; the grid's back button answers.
  const std::string script = kMenu + "click StartBtn\nframes 1\n" + menuTap("SettingBtn") +
                             menuTap("ContinueBtn") + "frames 5\n" + kMenuProbe +
                             menuTap("LevelMenu/BackBtn") + kMenuProbe;
  auto r = runScript(script, kNoOffers);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(answers(r),
            (std::vector<std::string>{"scene = MainMenu", "active SettingsPanel = False",
                                      "active LevelMenu = True", "pref Sound = 1",
                                      "scene = MainMenu", "active SettingsPanel = False",
                                      "active LevelMenu = False", "pref Sound = 1"}))
      << r.joined();
}

const std::string kPlayProbe =
    "active pausePanel\ntimescale\nget basketCoke isCoke\nget topbox istopbox\n";

TEST(ModalPanels, ThePausePanelKeepsTapsFromTheBasketsAndCompartments) {
  // The door open (a press aimed at it), then paused with the HUD's button.
  const std::string script = kPlay + "press door1\nframes 40\n" + hudTap("PauseBtn") + kPlayProbe +
                             fridgeTap("basketCoke") + fridgeTap("topbox") + kPlayProbe +
                             // The panel's resume button answers; then the fridge does again.
                             hudTap("pausePanel/ResumeBtn") + kPlayProbe + fridgeTap("basketCoke") +
                             fridgeTap("topbox") + kPlayProbe;
  auto r = runScript(script, kSeed);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.linesWith("[script]").empty()) << r.joined();
  EXPECT_EQ(answers(r),
            (std::vector<std::string>{
                "active pausePanel = True", "timescale = 0", "basketCoke.isCoke = False",
                "topbox.istopbox = False", "active pausePanel = True", "timescale = 0",
                "basketCoke.isCoke = False", "topbox.istopbox = False", "active pausePanel = False",
                "timescale = 1", "basketCoke.isCoke = False", "topbox.istopbox = False",
                "active pausePanel = False", "timescale = 1", "basketCoke.isCoke = True",
                "topbox.istopbox = True"}))
      << r.joined();
}

// Taps on the HUD's next-level and pause buttons, then the back key, each followed by a probe of
// the pause panel.
std::string atTheHud() {
  return hudTap("NextLevelBtn") + hudTap("PauseBtn") + "active pausePanel\ntimescale\n" +
         "key escape down\nframes 1\nkey escape up\nframes 1\nactive pausePanel\ntimescale\n";
}

struct ResultCase {
  const char* name;
  const char* setup;        ///< the level's score
  const char* panel;        ///< the result panel that comes
  const char* button;       ///< one of its own buttons, tapped at the end
  const char* after;        ///< the question that shows what the tap did
  const char* afterAnswer;  ///< and its answer
};

class ResultPanels : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ResultPanels, KeepTapsAndTheBackKeyFromTheHud) {
  const ResultCase& c = GetParam();
  // The end of the level through its button (shown here at once; play shows it once four kinds
  // reach their first threshold): the accuracy panel shows 1.5 s later and the result panel
  // 4.5 to 5.5 s after it, its buttons growing in over 3 s more.
  const std::string panel = std::string("Canvas/") + c.panel;
  const std::string script = kPlay + c.setup + "set NextLevelBtn activeSelf True\n" +
                             "click NextLevelBtn\nwait 2\nactive AccuracyPanel\n" + atTheHud() +
                             "wait 6\nactive " + panel + "\n" + atTheHud() + "wait 4\n" +
                             hudTap(std::string(c.panel) + "/" + c.button) + c.after;
  auto r = runScript(script, kSeed);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.linesWith("[script]").empty()) << r.joined();
  // One end of the level however often the covered button is tapped.
  EXPECT_EQ(r.count("[info] 游戏结束"), 1) << r.joined();
  EXPECT_EQ(r.count("[info] 游戏暂停"), 0) << r.joined();
  std::vector<std::string> expected;
  for (const std::string& shown : {std::string("AccuracyPanel"), panel}) {
    expected.push_back("active " + shown + " = True");
    for (int i = 0; i < 2; ++i)
      expected.insert(expected.end(), {"active pausePanel = False", "timescale = 1"});
  }
  expected.push_back(c.afterAnswer);
  EXPECT_EQ(answers(r), expected) << r.joined();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ResultPanels,
    ::testing::Values(ResultCase{"Failed", "", "LevelFail", "MainMenuBtn", "frames 2\nscene\n",
                                 "scene = MainMenu"},
                      ResultCase{"Complete", "set UIManager AccuracyValue 60\n", "LevelComp",
                                 "NextBtn", "frames 2\npref Current_Level\n",
                                 "pref Current_Level = 2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
