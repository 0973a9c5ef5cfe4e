// Scripts against the play field: the door and its guard, compartments and their blocking
// lists, baskets, placement slots, the tutorial hand, the level label and the pan object. The
// layouts come from a small data file of the test's own, so every slot is known by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/run_script.h"

namespace {
using testing_support::RunResult;
using testing_support::TempDir;

// midbox2's shelf is centred on (0, 1.6), 2.4 x 2.7. coke1 and sandwich1 overlap; coke2 and
// coke3 overlap (one kind); the others stand apart.
constexpr const char* kLayout = R"({"slots": [
  {"kind": "coke", "compartment": "midbox2", "position": [-0.8, 0.8], "size": [0.5, 0.5]},
  {"kind": "sandwich", "compartment": "midbox2", "position": [-0.5, 0.8], "size": [0.5, 0.5]},
  {"kind": "coke", "compartment": "midbox2", "position": [0.5, 0.8], "size": [0.5, 0.5]},
  {"kind": "coke", "compartment": "midbox2", "position": [0.7, 0.8], "size": [0.5, 0.5]},
  {"kind": "strawbery", "compartment": "midbox2", "position": [0.0, -0.6], "size": [0.4, 0.4]},
  {"kind": "icecream", "compartment": "midbox2", "position": [-0.8, -0.6], "size": [0.4, 0.4]},
  {"kind": "energydrink", "compartment": "topbox", "position": [0.0, 0.0], "size": [0.4, 0.6]},
  {"kind": "cococream", "compartment": "topbox2", "position": [0.0, 0.0], "size": [0.5, 0.5]}
]})";

/// An assets folder with the packaged texts and sounds and the test's own layouts.
class PlayAssets {
 public:
  PlayAssets() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(dir_.path()) / "assets";
    fs::create_directories(root / "levels");
    fs::create_directory_symlink(fs::path(FF_DEFAULT_ASSETS) / "My", root / "My");
    fs::create_directory_symlink(fs::path(FF_DEFAULT_ASSETS) / "sounds", root / "sounds");
    for (int i = 1; i <= 3; ++i)
      std::ofstream(root / "levels" / ("level" + std::to_string(i) + ".json")) << kLayout;
    assets_ = root.string();
  }
  /// Runs `script` in the play scene with sound on; `args` are added to the command line.
  RunResult play(const std::string& script, std::vector<std::string> args = {}) const {
    args.insert(args.end(), {"--assets", assets_});
    return testing_support::runScript(
        "load GamePlay\nset AudioManager isSoundPlay True\nframes 1\n" + script, args, prefs_);
  }
  /// The preference file shared by the runs of one test (a second launch sees the first's).
  void sharePrefs() { prefs_ = dir_.file("prefs.db"); }

 private:
  TempDir dir_;
  std::string assets_;
  std::string prefs_;
};

const PlayAssets& assets() {
  static PlayAssets a;
  return a;
}

constexpr const char* kSlot = "Levels/Level1/";

TEST(Door, RefusesWhileAPanelIsUpAndOtherwiseStartsTheLevelEveryPress) {
  for (const char* panel : {"pausePanel", "LevelComp", "AccuracyPanel"}) {
    auto r = assets().play(std::string("set ") + panel + " activeSelf True\npress door1\n" +
                           "get UIManager isStart\nget door1 Animator.door1Open\n");
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_FALSE(r.has("[info] 开始游戏")) << panel;
    EXPECT_FALSE(r.has("[audio] play FridgeOpen")) << panel;
    EXPECT_FALSE(r.has("[info] changeState2")) << panel;
    EXPECT_EQ(r.value("UIManager.isStart"), "False") << panel;
    EXPECT_EQ(r.value("door1.Animator.door1Open"), "False") << panel;
  }
  auto r = assets().play(
      "press door1\npress door1\n"
      "get UIManager isStart\nget door1 Animator.door1Open\nget door1 Animator.door1Close\n"
      "call door1 Door1AnimDisAble\nget door1 Animator.door1Open\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.count("[info] 开始游戏"), 2);
  EXPECT_EQ(r.count("[audio] play FridgeOpen"), 2);
  EXPECT_EQ(r.count("[info] changeState2"), 2);
  EXPECT_EQ(r.count("[info] wuchu"), 2);
  EXPECT_EQ(r.value("UIManager.isStart"), "True");
  EXPECT_EQ(r.value("door1.Animator.door1Close"), "False");
  EXPECT_TRUE(r.has("[audio] play FridgeClose"));
  EXPECT_TRUE(r.has("door1.Animator.door1Open = False"));
}

struct BlockCase {
  const char* first;
  const char* second;
  bool secondOpens;
};

class Blocking : public ::testing::TestWithParam<BlockCase> {};

TEST_P(Blocking, ACompartmentOpensOnlyWhileNoneOfItsListIsOpen) {
  const BlockCase& c = GetParam();
  const std::string first = c.first, second = c.second;
  auto r = assets().play("press " + first + "\npress " + second + "\nget " + second + " is" +
                         second + "\nget " + first + " is" + first + "\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value(second + ".is" + second), c.secondOpens ? "True" : "False");
  EXPECT_EQ(r.value(first + ".is" + first), "True");
  EXPECT_EQ(r.count("[audio] play BoxOpen"), c.secondOpens ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Blocking,
    ::testing::Values(BlockCase{"topbox2", "bottombox1", true},
                      BlockCase{"bottombox1", "topbox2", false},
                      BlockCase{"bottombox2", "bottombox3", true},
                      BlockCase{"bottombox3", "bottombox2", false},
                      BlockCase{"midbox1", "topbox", false}, BlockCase{"midbox1", "topbox2", false},
                      BlockCase{"midbox1", "midbox1", true}, BlockCase{"topbox2", "midbox3", true}),
    [](const auto& info) { return std::string(info.param.first) + "_" + info.param.second; });

TEST(Compartments, OpeningShowsTheCloseButtonAndClosingAllWorksWithNoneOpen) {
  auto r = assets().play(
      "call UIManager BoxOffBtnOff\n"
      "get topbox Animator.topboxClose\nget bottombox3 Animator.bottomboxClose2\n"
      "active BoxOffBtn\n"
      "press midbox2\nactive BoxOffBtn\nget midbox2 Animator.midboxOpen2\n"
      "click BoxOffBtn\nactive BoxOffBtn\nget midbox2 ismidbox2\n"
      "get midbox2 Animator.midboxClose2\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("topbox.Animator.topboxClose"), "True");
  EXPECT_EQ(r.value("bottombox3.Animator.bottomboxClose2"), "True");
  std::vector<std::string> shown = r.linesWith("active BoxOffBtn");
  EXPECT_EQ(shown, (std::vector<std::string>{"active BoxOffBtn = False", "active BoxOffBtn = True",
                                             "active BoxOffBtn = False"}));
  EXPECT_EQ(r.value("midbox2.Animator.midboxOpen2"), "True");
  EXPECT_EQ(r.value("midbox2.ismidbox2"), "False");
  EXPECT_EQ(r.value("midbox2.Animator.midboxClose2"), "True");
  EXPECT_EQ(r.count("[audio] play button"), 2);
}

TEST(Compartments, TheSecondDoorTogglesAndLogsEachPress) {
  auto r = assets().play(
      "get door2 Animator.door2Open\npress door2\nget door2 Animator.door2Open\n"
      "get door2 Animator.door2Close\npress door2\nget door2 Animator.door2Open\n"
      "get door2 Animator.door2Close\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.linesWith("door2.Animator.door2Open"),
            (std::vector<std::string>{"door2.Animator.door2Open = False",
                                      "door2.Animator.door2Open = True",
                                      "door2.Animator.door2Open = False"}));
  EXPECT_EQ(r.linesWith("door2.Animator.door2Close").back(), "door2.Animator.door2Close = True");
  EXPECT_EQ(r.count("[info] The pressed object is destroyed after the click"), 2);
}

TEST(Baskets, OneIsSelectedAndRaisedTheOthersStayOrDropBackExactly) {
  auto r = assets().play(
      "press basketCoke\n"
      "get basketCoke Transform.position\nget basketCoke isCoke\n"
      "press basketSandwich\n"
      "get basketCoke Transform.position\nget basketSandwich Transform.position\n"
      "get basketCoke isCoke\nget basketSandwich isSandwich\n"
      "press basketSandwich\nget basketSandwich Transform.position\n"
      // A sibling at another height is pushed down by every press that moves the baskets.
      "set ItemBoxPos1 Transform.position (0, 0, 0)\n"
      "set basketIceCream Transform.position (1.35, -5, 0)\n"
      "set basketEnergyDrink tag other\n"
      "press basketEnergyDrink\n"
      "get basketIceCream Transform.position\nget basketEnergyDrink isDrink\n"
      "get basketSandwich isSandwich\nget basketSandwich Transform.position\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.count("[info] coke True"), 1);
  EXPECT_EQ(r.count("[info] isSandwich True"), 2);
  auto y = [&](const std::string& line) {
    std::string v = line.substr(line.find(" = (") + 4);
    v = v.substr(v.find(", ") + 2);
    return v.substr(0, v.find(','));
  };
  std::vector<std::string> coke = r.linesWith("basketCoke.Transform.position");
  ASSERT_EQ(coke.size(), 2u);
  EXPECT_EQ(y(coke[0]), "-6.69");
  EXPECT_EQ(y(coke[1]), "-7.19");
  std::vector<std::string> sandwich = r.linesWith("basketSandwich.Transform.position");
  ASSERT_EQ(sandwich.size(), 3u);
  EXPECT_EQ(y(sandwich[0]), "-6.69");
  EXPECT_EQ(y(sandwich[1]), "-6.69");  // pressed again: down and up again
  EXPECT_EQ(y(sandwich[2]), "-7.19");  // lowered by the energy drink's press
  EXPECT_EQ(r.linesWith("basketCoke.isCoke"),
            (std::vector<std::string>{"basketCoke.isCoke = True", "basketCoke.isCoke = False"}));
  EXPECT_EQ(y(r.linesWith("basketIceCream.Transform.position")[0]), "-5.5");
  // The wrongly tagged basket moved but is not selected; the sandwich stays selected.
  EXPECT_EQ(r.value("basketEnergyDrink.isDrink"), "False");
  EXPECT_EQ(r.value("basketSandwich.isSandwich"), "True");
}

TEST(Slots, PlacementCountsOnceRefusesAtTheTotalAndIsBlockedByAnotherKind) {
  const std::string s = kSlot;
  auto r = assets().play("press " + s +
                         "coke1\n"  // nothing selected: its collider is off
                         "press basketCoke\n"
                         "press " +
                         s + "coke1\npress " + s +
                         "coke1\n"
                         "get basketCoke countCoke\nget " +
                         s +
                         "coke1 MeshRenderer.isVisible\n"
                         "active " +
                         s +
                         "coke1/Shine\n"
                         // Two overlapping slots of one kind are both usable.
                         "press " +
                         s + "coke2\npress " + s +
                         "coke3\nget basketCoke countCoke\n"
                         // The sandwich slot under the placed coke is blocked for good.
                         "press basketSandwich\nframes 2\n"
                         "press " +
                         s + "sandwich1\nget " + s +
                         "sandwich1 isSpace\n"
                         "get basketSandwich countSandwich\n"
                         // At the total, only the check message is logged.
                         "press basketCoke\nset basketCoke countCoke 9\npress " +
                         s + "coke1\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.has("[script] line 4: down Levels/Level1/coke1 ignored: its collider is off"));
  EXPECT_EQ(r.linesWith("basketCoke.countCoke"),
            (std::vector<std::string>{"basketCoke.countCoke = 1", "basketCoke.countCoke = 3"}));
  EXPECT_EQ(r.count("[audio] play heavy"), 4);
  EXPECT_EQ(r.value(s + "coke1.MeshRenderer.isVisible"), "True");
  EXPECT_EQ(r.value("active " + s + "coke1/Shine"), "True");
  EXPECT_EQ(r.value(s + "sandwich1.isSpace"), "False");
  EXPECT_TRUE(r.has("[info] 取消放置"));
  EXPECT_EQ(r.value("basketSandwich.countSandwich"), "0");
  // The last press: the check message, nothing after it.
  EXPECT_EQ(r.lines.back(), "[info] 可乐放置检测") << r.joined();
}

// The slots of the test's layout, by the names the scene gives them.
constexpr const char* kSlotNames[] = {"coke1",      "sandwich1", "coke2",        "coke3",
                                      "strawbery1", "icecream1", "energydrink1", "cococream1"};

// Script lines that print "STEP NAME" and then whether each slot's outline shows.
std::string ghostsAt(const std::string& step) {
  std::string s = "echo STEP " + step + "\n";
  for (const char* slot : kSlotNames)
    s += std::string("get ") + kSlot + slot + "/Ghost MeshRenderer.isVisible\n";
  return s;
}

// The slots whose outline showed at each step, in step order: "coke1 coke2 ..." per step.
std::vector<std::string> shownGhosts(const RunResult& r) {
  std::vector<std::string> steps;
  const std::string prefix = kSlot, suffix = "/Ghost.MeshRenderer.isVisible = True";
  for (const std::string& line : r.lines) {
    if (line.rfind("STEP ", 0) == 0) {
      steps.push_back(line.substr(5) + ":");
    } else if (!steps.empty() && line.rfind(prefix, 0) == 0 && line.size() > suffix.size() &&
               line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
      steps.back() += " " + line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
    }
  }
  return steps;
}

TEST(Slots, TheOutlineMarksEveryFreePlaceOfTheSelectedKindAndNothingElse) {
  const std::string s = kSlot;
  auto r = assets().play(ghostsAt("none") + "press basketCoke\n" + ghostsAt("coke") +
                         // A placement fills its place; the others of the kind stay free.
                         "press " + s + "coke1\n" + ghostsAt("placed") +
                         // The sandwich place under the placed coke is blocked: no outline.
                         "press basketSandwich\nframes 3\nget " + s + "sandwich1 isSpace\n" +
                         ghostsAt("sandwich") + "press basketStrawbery\n" + ghostsAt("strawbery") +
                         // No basket selected: no outline anywhere.
                         "set basketStrawbery isStrawbery False\nframes 1\n" + ghostsAt("closed") +
                         "press basketCoke\n" + ghostsAt("coke again") +
                         // The outline takes no tap.
                         "press " + s + "coke2/Ghost\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(shownGhosts(r),
            (std::vector<std::string>{"none:", "coke: coke1 coke2 coke3", "placed: coke2 coke3",
                                      "sandwich:", "strawbery: strawbery1",
                                      "closed:", "coke again: coke2 coke3"}))
      << r.joined();
  EXPECT_EQ(r.value(s + "sandwich1.isSpace"), "False");
  const std::vector<std::string> ignored = r.linesWith("[script] ");
  ASSERT_EQ(ignored.size(), 1u) << r.joined();
  EXPECT_NE(ignored[0].find("down " + s + "coke2/Ghost ignored"), std::string::npos) << ignored[0];
}

TEST(Slots, ATapOnAnOutlineReachesItsSlotAndTheShineStaysTheFirstChild) {
  // coke2 stands at (0.5, 2.4): 80 pixels a unit around the camera at (0, -0.6).
  const std::string s = kSlot;
  auto r = assets().play("press door1\nframes 20\npress midbox2\nframes 20\npress basketCoke\n" +
                         ghostsAt("before") + "tap 400 400\nget basketCoke countCoke\nactive " + s +
                         "coke2/Shine\n" + ghostsAt("after"));
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(shownGhosts(r),
            (std::vector<std::string>{"before: coke1 coke2 coke3", "after: coke1 coke3"}))
      << r.joined();
  EXPECT_EQ(r.value("basketCoke.countCoke"), "1");
  EXPECT_EQ(r.value("active " + s + "coke2/Shine"), "True");
}

TEST(Tutorial, TheHandShowsOnceAndFollowsDoorCompartmentBasketAndSlot) {
  PlayAssets a;
  a.sharePrefs();
  const std::string s = kSlot;
  auto steps = "active HandTutorial\nactive Step0\nactive Step1\nactive Step2\nactive Step3\n";
  auto r = a.play(std::string(steps) + "pref FirstTime\n" +
                  "press door1\npress midbox2\npress basketStrawbery\npress " + s + "strawbery1\n" +
                  steps + "press basketCoke\npress " + s + "coke1\n" + steps);
  ASSERT_EQ(r.status, 0) << r.joined();
  std::vector<std::string> v = r.linesWith("active ");
  ASSERT_EQ(v.size(), 15u);
  auto word = [](const std::string& l) { return l.substr(l.rfind(' ') + 1); };
  // First launch: root shown, step 0 shown.
  EXPECT_EQ(word(v[0]) + word(v[1]) + word(v[2]) + word(v[3]) + word(v[4]),
            "TrueTrueFalseFalseFalse");
  EXPECT_EQ(r.value("pref FirstTime"), "1");
  // After door, compartment, strawberry basket and slot: root stays, step 3 hidden.
  EXPECT_EQ(word(v[5]) + word(v[6]) + word(v[7]) + word(v[8]) + word(v[9]),
            "TrueFalseFalseFalseFalse");
  // The coke basket shows step 3 again; the coke placement hides the whole hand.
  EXPECT_EQ(word(v[10]), "False");
  EXPECT_EQ(word(v[14]), "True");  // step 3, shown by the basket, left as it was

  // The next launch on the same installation keeps the hand hidden.
  auto again = a.play("active HandTutorial\n");
  EXPECT_EQ(again.value("active HandTutorial"), "False");
}

TEST(Hud, TheLevelLabelSpeaksTheLanguageInForce) {
  for (auto [lang, level, expected] :
       {std::tuple{"zh", "", " 关卡  1"}, std::tuple{"en", "7", " Level  7"},
        std::tuple{"fr", "12", " Level  12"}}) {
    std::string set = std::string("setpref lang string ") + lang + "\n";
    if (*level) set += std::string("setpref Current_Level int ") + level + "\n";
    auto r = testing_support::runScript(set + "load GamePlay\nframes 1\ntext LevelTxt\n",
                                        {"--assets", FF_DEFAULT_ASSETS});
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_EQ(r.value("text LevelTxt"), expected);
  }
}

TEST(Pan, TheHeldObjectSlidesInsideItsBandByKeysAndTouches) {
  // 5.29 with the right key: it moves past 5.3 and is put back at 5.25 in the same step.
  auto keys = assets().play(
      "set Magnet Transform.position (5.29, 6.9, -0.5)\n"
      "key right down\nframes 3\nget Magnet Transform.position\n"  // not held: no move
      "down Magnet\nget Magnet Transform.position\nkey right up\n");
  ASSERT_EQ(keys.status, 0) << keys.joined();
  std::vector<std::string> p = keys.linesWith("Magnet.Transform.position");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], "Magnet.Transform.position = (5.29, 6.9, -0.5)");
  EXPECT_EQ(p[1], "Magnet.Transform.position = (5.25, 6.9, -0.5)");

  // A touch carries it past the limit; with the touch still down it snaps back next frame;
  // released outside the band, it stays there.
  auto touch = assets().play(
      "set Magnet TouchSpeed 0.0625\nset Magnet Transform.position (5.25, 6.9, -0.5)\n"
      "down Magnet\ntouch 4 0\nframes 1\nget Magnet Transform.position\n"
      "touch 0 0\nframes 1\nget Magnet Transform.position\n"
      "set Magnet Transform.position (5.5, 6.9, -0.5)\nup Magnet\nframes 1\n"
      "get Magnet Transform.position\n");
  ASSERT_EQ(touch.status, 0) << touch.joined();
  EXPECT_EQ(touch.linesWith("Magnet.Transform.position"),
            (std::vector<std::string>{"Magnet.Transform.position = (5.5, 6.9, -0.5)",
                                      "Magnet.Transform.position = (5.25, 6.9, -0.5)",
                                      "Magnet.Transform.position = (5.5, 6.9, -0.5)"}));
}

TEST(Pan, TouchSpeedZeroNeverMovesAndAContactWithTheStopIsLogged) {
  auto r = assets().play(
      "set Magnet TouchSpeed 0\ndown Magnet\ntouch 50 0\nframes 1\n"
      "get Magnet Transform.position\n"
      "set Magnet TouchSpeed 0.0625\ntouch 72 0\nframes 5\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("Magnet.Transform.position"), "(0, 6.9, -0.5)");
  // Carried 4.5 units right onto the right stop: one contact begins, and it is no coke.
  EXPECT_EQ(r.count("[info] col"), 1) << r.joined();
  EXPECT_EQ(r.count("[info] coke"), 0);
}

}  // namespace
