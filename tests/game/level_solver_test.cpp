// The layout solver: the scoring rule, which slots conflict, careless play, the best placement
// on small hand-made levels, and on every packaged layout full accuracy for the best placement
// while careless play stays below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"

namespace {
using game::CompartmentId;
using game::ItemKind;
using game::KindCounts;
using game::LevelData;
using game::SlotSpec;

constexpr ItemKind kCoke = ItemKind::Coke, kDrink = ItemKind::EnergyDrink,
                   kIce = ItemKind::IceCream, kSandwich = ItemKind::Sandwich,
                   kBerry = ItemKind::Strawbery;

// A run of `count` slots of one kind on cells first, first + 1, ... of a compartment's 4 × 4 grid
// (row by row from the top left). Cells are 0.4 square with space between them, so slots on
// different cells never conflict and slots of different kinds on one cell always do.
struct Run {
  ItemKind kind;
  CompartmentId compartment;
  int first, count;
};

LevelData levelOf(const std::vector<Run>& runs) {
  LevelData level;
  for (const Run& r : runs)
    for (int cell = r.first; cell < r.first + r.count; ++cell)
      level.slots.push_back({r.kind, r.compartment, -0.9f + 0.6f * static_cast<float>(cell % 4),
                             1.05f - 0.7f * static_cast<float>(cell / 4), 0.4f, 0.4f});
  return level;
}

// What is wrong with a placement, checked on its own terms: indices in range and distinct, at
// most nine of each kind, kinds in basket order, and no two slots of different kinds whose world
// boxes overlap (all pairs). With `full`, also every slot left out either conflicts with one
// placed or its kind's basket is used up. Empty when all is well.
std::string faultsOf(const LevelData& level, const std::vector<int>& placement, bool full) {
  std::string faults;
  const int n = static_cast<int>(level.slots.size());
  std::vector<bool> placed(level.slots.size(), false);
  KindCounts counts{};
  int lastKind = 0;
  for (int i : placement) {
    if (i < 0 || i >= n || placed[static_cast<size_t>(i)]) {
      faults += "bad or repeated slot " + std::to_string(i) + "; ";
      continue;
    }
    placed[static_cast<size_t>(i)] = true;
    const int kind = static_cast<int>(level.slots[static_cast<size_t>(i)].kind);
    if (kind < lastKind) faults += "slot " + std::to_string(i) + " out of basket order; ";
    lastKind = kind;
    ++counts[static_cast<size_t>(kind)];
  }
  for (size_t k = 0; k < counts.size(); ++k)
    if (counts[k] > game::kBasketItems) faults += "kind " + std::to_string(k) + " over nine; ";
  auto clash = [&](int a, int b) {
    const SlotSpec& x = level.slots[static_cast<size_t>(a)];
    const SlotSpec& y = level.slots[static_cast<size_t>(b)];
    return x.kind != y.kind && game::worldBox(x).overlaps(game::worldBox(y));
  };
  for (size_t a = 0; a < placement.size(); ++a)
    for (size_t b = a + 1; b < placement.size(); ++b)
      if (clash(placement[a], placement[b]))
        faults += "slots " + std::to_string(placement[a]) + " and " + std::to_string(placement[b]) +
                  " conflict; ";
  if (full)
    for (int i = 0; i < n; ++i) {
      if (placed[static_cast<size_t>(i)]) continue;
      if (counts[static_cast<size_t>(level.slots[static_cast<size_t>(i)].kind)] >=
          game::kBasketItems)
        continue;
      if (std::none_of(placement.begin(), placement.end(), [&](int p) { return clash(i, p); }))
        faults += "slot " + std::to_string(i) + " could still be placed; ";
    }
  return faults;
}

int accuracy(const LevelData& level, const std::vector<int>& placement) {
  return game::accuracyOf(game::countsOf(level, placement));
}

TEST(LevelSolver, AccuracyCountsFiveAndNineOfEachKindUpToOneHundred) {
  struct Case {
    KindCounts counts;
    int accuracy;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0}, 0},   {{4, 4, 4, 4, 4, 4}, 0},   {{5, 0, 0, 0, 0, 0}, 10},
      {{8, 8, 8, 8, 8, 8}, 60},  {{9, 0, 0, 0, 0, 0}, 20},  {{9, 9, 9, 9, 5, 4}, 90},
      {{9, 9, 9, 9, 5, 5}, 100}, {{9, 9, 9, 9, 9, 0}, 100}, {{9, 9, 9, 9, 9, 9}, 100},
      {{0, 5, 9, 4, 8, 9}, 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::accuracyOf(c.counts), c.accuracy)
        << c.counts[0] << c.counts[1] << c.counts[2] << c.counts[3] << c.counts[4] << c.counts[5];
  }
}

TEST(LevelSolver, SlotsOfDifferentKindsConflictWhenTheirBoxesOverlapOrTouch) {
  // midbox2's shelf is centred at x 0: a slot 0.5 wide at -0.25 ends where one at 0.25 begins.
  const SlotSpec left{kCoke, CompartmentId::midbox2, -0.25f, 0, 0.5f, 0.5f};
  struct Case {
    const char* what;
    SlotSpec other;
    bool conflict;
  };
  const Case cases[] = {
      {"overlapping, another kind", {kBerry, CompartmentId::midbox2, 0.1f, 0.1f, 0.5f, 0.5f}, true},
      {"touching, another kind", {kBerry, CompartmentId::midbox2, 0.25f, 0, 0.5f, 0.5f}, true},
      {"apart, another kind", {kBerry, CompartmentId::midbox2, 0.3f, 0, 0.5f, 0.5f}, false},
      {"overlapping, the same kind",
       {kCoke, CompartmentId::midbox2, 0.1f, 0.1f, 0.5f, 0.5f},
       false},
      {"the same place in the next shelf",
       {kBerry, CompartmentId::midbox3, -0.25f, 0, 0.5f, 0.5f},
       false},
  };
  LevelData level;
  level.slots.push_back(left);
  for (const Case& c : cases) {
    EXPECT_EQ(game::slotsConflict(left, c.other), c.conflict) << c.what;
    EXPECT_EQ(game::slotsConflict(c.other, left), c.conflict) << c.what;
    level.slots.push_back(c.other);
  }
  // The second coke (slot 4) reaches the three berries beside it; berries never conflict with
  // berries, nor cokes with cokes.
  const std::vector<std::vector<int>> graph{{1, 2}, {0, 4}, {0, 4}, {4}, {1, 2, 3}, {}};
  EXPECT_EQ(game::conflictGraph(level), graph);
}

TEST(LevelSolver, CarelessPlayGoesKindByKindInFileOrderAroundWhatIsBlocked) {
  LevelData level = levelOf({
      {kBerry, CompartmentId::midbox1, 0, 1},  // 0: under the coke of slot 1
      {kCoke, CompartmentId::midbox1, 0, 1},   // 1
      {kCoke, CompartmentId::midbox2, 0, 10},  // 2..11: the basket is empty after slot 9
      {kDrink, CompartmentId::midbox1, 1, 1},  // 12
      {kBerry, CompartmentId::midbox1, 1, 1},  // 13: under the drink
      {kBerry, CompartmentId::topbox, 0, 1},   // 14
  });
  const std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14};
  EXPECT_EQ(game::greedyPlacement(level), expected);
}

struct SmallLevel {
  const char* name;
  std::vector<Run> runs;
  int best, careless;  ///< accuracies
  int points;          ///< the most points before the cap
};

void PrintTo(const SmallLevel& c, std::ostream* os) {
  *os << c.name;
}

class SmallLevels : public ::testing::TestWithParam<SmallLevel> {};

TEST_P(SmallLevels, TheBestPlacementIsPlayableFullAndScoresTheMost) {
  const LevelData level = levelOf(GetParam().runs);
  const std::vector<int> best = game::bestPlacement(level);
  EXPECT_EQ(faultsOf(level, best, true), "");
  EXPECT_EQ(accuracy(level, best), GetParam().best);
  EXPECT_EQ(game::bestPoints(level), GetParam().points);
  const std::vector<int> careless = game::greedyPlacement(level);
  EXPECT_EQ(faultsOf(level, careless, true), "");
  EXPECT_EQ(accuracy(level, careless), GetParam().careless);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SmallLevels,
    ::testing::Values(
        SmallLevel{"Empty", {}, 0, 0, 0},
        SmallLevel{"NineOfAKindAtMost", {{kCoke, CompartmentId::midbox1, 0, 12}}, 20, 20, 20},
        // Eleven cokes, the first two over two of the nine berries.
        SmallLevel{"CarelessCokeTakesTheBerries",
                   {{kCoke, CompartmentId::midbox1, 0, 2},
                    {kBerry, CompartmentId::midbox1, 0, 2},
                    {kCoke, CompartmentId::midbox2, 0, 9},
                    {kDrink, CompartmentId::midbox3, 0, 9},
                    {kIce, CompartmentId::bottombox1, 0, 9},
                    {kSandwich, CompartmentId::bottombox2, 0, 9},
                    {kBerry, CompartmentId::bottombox3, 0, 7}},
                   100,
                   90,
                   100},
        // Nine of every kind, nothing in the way: 20 points over the cap.
        SmallLevel{"EveryKindFull",
                   {{kCoke, CompartmentId::topbox, 0, 9},
                    {kDrink, CompartmentId::topbox2, 0, 9},
                    {kIce, CompartmentId::midbox1, 0, 9},
                    {kSandwich, CompartmentId::midbox2, 0, 9},
                    {kBerry, CompartmentId::midbox3, 0, 9},
                    {ItemKind::CocoCream, CompartmentId::bottombox1, 0, 9}},
                   100,
                   100,
                   120},
        // Nine cells, each with a coke over a drink, and five drinks more: nine of
        // one kind and five of the other at best, which careless play finds too.
        SmallLevel{"NineOfOneKindAndFiveOfTheOther",
                   {{kCoke, CompartmentId::topbox2, 0, 9},
                    {kDrink, CompartmentId::topbox2, 0, 9},
                    {kDrink, CompartmentId::midbox2, 0, 5}},
                   30,
                   30,
                   30}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the packaged layouts ----------------------------------------------------------------------

class LayoutSolution : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const std::string previous = engine::Resources::root();
    engine::Resources::setRoot(FF_DEFAULT_ASSETS);
    level_ = game::loadLevel(GetParam());
    engine::Resources::setRoot(previous);
    ASSERT_FALSE(level_.slots.empty());
  }
  LevelData level_;
};

TEST_P(LayoutSolution, TheBestPlacementReachesFullAccuracyWithoutAConflict) {
  const std::vector<int> best = game::bestPlacement(level_);
  EXPECT_EQ(faultsOf(level_, best, true), "");
  EXPECT_EQ(accuracy(level_, best), 100);
}

TEST_P(LayoutSolution, CarelessPlayStaysBelowFullAccuracy) {
  const std::vector<int> careless = game::greedyPlacement(level_);
  EXPECT_EQ(faultsOf(level_, careless, false), "");
  EXPECT_LT(accuracy(level_, careless), 100);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutSolution, ::testing::Range(0, game::kLayoutCount),
                         [](const auto& info) { return "Layout" + std::to_string(info.param); });

}  // namespace
