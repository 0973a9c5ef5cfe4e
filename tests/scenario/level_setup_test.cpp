// Loading the play scene: the saved level picks the layout, the draw colours fridge and boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/core/inspector.h"
#include "game/common/item_kind.h"
#include "game/play/game_manger.h"
#include "game/play/level_data.h"
#include "tests/support/asset_copy.h"
#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

// Both inputs are strings because they are pasted into the script as written; an empty one leaves
// its command out altogether. expectedLayout counts from 0.
struct LayoutCase {
  std::string level;       ///< saved "Current_Level", "" for none
  std::string sceneValue;  ///< LevelNumber stored with the scene, "" to leave it
  int expectedLayout;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, SavedLevelChoosesTheShownLayout) {
  const LayoutCase& c = GetParam();
  std::string script;
  if (!c.level.empty()) script += "setpref Current_Level int " + c.level + "\n";
  script += "load GamePlay\n";
  // The scene value has to be set after the load, which brings in a fresh scene, and before the
  // first frame, by whose end the layout is chosen.
  if (!c.sceneValue.empty()) script += "set GameManger LevelNumber " + c.sceneValue + "\n";
  script += "frames 1\nget GameManger LevelNumber\n";
  for (int i = 0; i < game::kLayoutCount; ++i)
    script += "active Level" + std::to_string(i + 1) + "\n";
  auto r = runScript(script);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("GameManger.LevelNumber"), std::to_string(c.expectedLayout));
  // LevelNumber counts from 0 but the layout objects count from 1: saved level 20 expects
  // LevelNumber 1, so Level2 is active and the others are not.
  for (int i = 0; i < game::kLayoutCount; ++i)
    EXPECT_EQ(r.value("active Level" + std::to_string(i + 1)),
              i == c.expectedLayout ? "True" : "False")
        << "layout " << i;
}

// The rows follow the remainder of the saved level by three layouts. A positive remainder gives
// the layout one below it (20 leaves 2, so layout 1), and zero gives the last layout, 2. A
// negative remainder changes nothing: -4 leaves -1, so the scene's 2 stays.
INSTANTIATE_TEST_SUITE_P(
    Levels, LayoutTest,
    ::testing::Values(LayoutCase{"", "", 0},  // nothing saved reads as level 1
                      LayoutCase{"3", "", 2}, LayoutCase{"20", "", 1}, LayoutCase{"0", "", 2},
                      LayoutCase{"4", "", 0}, LayoutCase{"1", "2", 0},
                      // A negative level keeps the scene's own value.
                      LayoutCase{"-1", "", 0}, LayoutCase{"-2", "1", 1}, LayoutCase{"-4", "2", 2},
                      // A negative multiple of the layout count leaves no remainder.
                      LayoutCase{"-3", "1", 2}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and needs them
      // unique, so the minus sign becomes an m: level -2 with scene value 1 is "Levelm2_Scene1".
      std::string n = "Level" + (info.param.level.empty() ? "None" : info.param.level);
      if (!info.param.sceneValue.empty()) n += "_Scene" + info.param.sceneValue;
      for (char& ch : n)
        if (ch == '-') ch = 'm';
      return n;
    });

// The item boxes are the baskets, in kind order.
std::string box(int index) {
  // The index counts from 0, while the ItemBoxPos objects count from 1.
  return std::string(game::kItemKinds[static_cast<size_t>(index)].basketClass);
}

std::string lookScript() {
  std::string s = "load GamePlay\nframes 1\nget GameManger RandNum\n";
  for (const char* part : {"FridgeBack", "FridgeSideLeft", "FridgeSideRight", "FridgeTop"})
    s += std::string("get ") + part + " MeshRenderer.color\nget " + part + " MeshRenderer.art\n";
  for (int i = 1; i <= game::kItemKindCount; ++i) {
    s += "get " + box(i - 1) + " Transform.position\n";
    s += "get ItemBoxPos" + std::to_string(i) + " Transform.position\n";
  }
  return s;
}

TEST(FridgeLook, SeededDrawIsReproducibleAndFollowsTheTable) {
  std::array<int, game::kFridgeLooks.size()> seen{};
  for (int seed = 1; seed <= 24; ++seed) {
    auto a = runScript(lookScript(), {"--seed", std::to_string(seed)});
    auto b = runScript(lookScript(), {"--seed", std::to_string(seed)});
    ASSERT_EQ(a.status, 0) << a.joined();
    // The whole output is compared, so colours, pictures and box positions must repeat for a seed
    // as well as the drawn number.
    EXPECT_EQ(a.lines, b.lines) << "seed " << seed;
    int rand = std::stoi(a.value("GameManger.RandNum"));
    // These two stop the test on a bad draw, because the number indexes both seen and the table of
    // looks below.
    ASSERT_GE(rand, 0);
    ASSERT_LT(rand, static_cast<int>(game::kFridgeLooks.size()));
    ++seen[static_cast<size_t>(rand)];
    const game::FridgeLook& look = game::kFridgeLooks[static_cast<size_t>(rand)];
    for (const char* part : {"FridgeBack", "FridgeSideLeft", "FridgeSideRight", "FridgeTop"})
      EXPECT_EQ(a.value(std::string(part) + ".MeshRenderer.color"),
                engine::formatValue(look.color));
    // The back's picture is the one drawn in the look's colour; the plain strips stay plain.
    EXPECT_EQ(a.value("FridgeBack.MeshRenderer.art"), look.art) << "seed " << seed;
    for (const char* part : {"FridgeSideLeft", "FridgeSideRight", "FridgeTop"})
      EXPECT_EQ(a.value(std::string(part) + ".MeshRenderer.art"), "") << part;
    // The table maps a position to the box that stands there, not the other way round. In look 4,
    // position 1 holds box 1, so that box must share its position with ItemBoxPos2.
    for (int p = 0; p < game::kItemKindCount; ++p) {
      const int moved = look.boxAtPosition[static_cast<size_t>(p)];
      EXPECT_EQ(a.value(box(moved) + ".Transform.position"),
                a.value("ItemBoxPos" + std::to_string(p + 1) + ".Transform.position"))
          << "seed " << seed << " position " << p;
    }
  }
  // Adds one for each look drawn at least once, however often it came up. The seeds are fixed, so
  // the count does not vary from run to run.
  int kinds = 0;
  for (int n : seen) kinds += n > 0;
  EXPECT_GE(kinds, 4) << "the draw should vary across seeds";
}

TEST(FridgeLook, TableColoursAndArrangements) {
  // Colour channels are the 8-bit values over 255; 204 is exactly 0.8.
  EXPECT_EQ(engine::formatValue(game::kFridgeLooks[0].color), "RGBA(0.8, 0.8, 0.8, 1)");
  EXPECT_EQ(game::kFridgeLooks[1].color.r, 0.0f);
  // The first two looks differ in colour but share one arrangement, so a box order alone does not
  // identify the look.
  EXPECT_EQ(game::kFridgeLooks[0].boxAtPosition, game::kFridgeLooks[1].boxAtPosition);
  // Arrangement 4 leaves boxes 1, 2 and 3 on positions 1, 2 and 3.
  for (int p = 1; p <= 3; ++p)
    EXPECT_EQ(game::kFridgeLooks[4].boxAtPosition[static_cast<size_t>(p)], p);
  for (const auto& look : game::kFridgeLooks) {
    std::array<int, game::kItemKindCount> hits{};
    // Here box is the loop's own index and hides the helper function of that name.
    for (int box : look.boxAtPosition) ++hits[static_cast<size_t>(box)];
    // A box listed twice would leave another with no position, giving counts of 2 and 0, and both
    // would fail.
    for (int h : hits) EXPECT_EQ(h, 1) << "every row is a permutation";
  }
}

TEST(FridgeLook, ReplayOfTheSameLevelKeepsLayoutAndRedraws) {
  // Level 2 leaves remainder 2, hence layout 1 on each load. All eight loads share one run and one
  // seed, so the draws differ only if the generator carries on across loads instead of restarting.
  std::string script = "setpref Current_Level int 2\n";
  for (int i = 0; i < 8; ++i)
    script += "load GamePlay\nframes 1\nget GameManger LevelNumber\nget GameManger RandNum\n";
  auto r = runScript(script, {"--seed", "99"});
  ASSERT_EQ(r.status, 0);
  std::set<std::string> draws;
  int layouts = 0;
  for (const auto& l : r.lines) {
    if (l == "GameManger.LevelNumber = 1") ++layouts;
    // Matches by prefix, and the set keeps distinct lines only, so its size is the number of
    // different draws.
    if (l.rfind("GameManger.RandNum = ", 0) == 0) draws.insert(l);
  }
  EXPECT_EQ(layouts, 8);
  EXPECT_GT(draws.size(), 1u);
}

TEST(LayoutFile, ANulByteInItIsOneErrorNamingTheFileAndThePlace) {
  // An --assets copy whose first layout has a NUL after the packaged text, as a save cut short
  // over an older, longer file leaves; the other files are the packaged ones.
  testing_support::TempDir dir;
  const std::string layout = testing_support::packagedAsset("levels/level1.json");
  // The expected place depends on this: after a final newline the NUL opens a new line, so it sits
  // at column 1 of the line numbered one above the newline count.
  ASSERT_TRUE(layout.ends_with("\n"));
  // The NUL is added as a counted string because a plain literal would end at it.
  const std::string root = testing_support::assetsWith(
      dir, "levels/level1.json", layout + std::string(1, '\0') + R"({"kind": "coke"})");

  auto r = runScript("load GamePlay\nframes 1\necho alive\n", {"--assets", root});
  ASSERT_EQ(r.status, 0) << r.joined();
  const auto lines = std::count(layout.begin(), layout.end(), '\n');
  // Comparing the full list also rules out a second error, such as one about the text after the
  // NUL.
  EXPECT_EQ(r.linesWith("[error]"),
            (std::vector<std::string>{"[error] levels/level1.json: a NUL byte at line " +
                                      std::to_string(lines + 1) + ", column 1 (nothing read)"}))
      << r.joined();
  EXPECT_TRUE(r.has("alive"));
}

}  // namespace
