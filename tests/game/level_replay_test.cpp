// The solver's best placement for each packaged layout, played through the real play scene with
// presses and frames, reaches the counts it promised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "game/common/item_kind.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"
#include "tests/support/placement_script.h"
#include "tests/support/run_script.h"

namespace {

// Each layout index is solved from its data alone, then the chosen slots become a text script that
// drives the play scene, and the basket counters read back are compared with the solver's counts.
class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, TheBestPlacementPlaysOutInTheScene) {
  const int layout = GetParam();
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  const game::LevelData data = game::loadLevel(layout);
  // The message is evaluated only on failure, so front() is never called on an empty list.
  ASSERT_TRUE(data.faults.empty()) << data.faults.front();
  const std::vector<int> best = game::bestPlacement(data);
  const game::KindCounts promised = game::countsOf(data, best);
  ASSERT_EQ(game::accuracyOf(promised), 100);

  // The preference counts from one and layout from zero, so layout 0 sets Current_Level to 1,
  // before GamePlay loads.
  std::string script = "setpref Current_Level int " + std::to_string(layout + 1) +
                       "\nload GamePlay\nframes 1\npress door1\n" +
                       testing_support::placementScript(data, best, layout);
  script += "frames 2\n";
  for (const game::ItemKindTraits& k : game::kItemKinds)
    script += "get " + std::string(k.basketClass) + " " + std::string(k.countField) + "\n";

  auto r = testing_support::runScript(script);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_FALSE(r.has("[info] 取消放置")) << r.joined();
  EXPECT_TRUE(r.linesWith("[script]").empty()) << r.joined();
  // Compared kind by kind because accuracy alone hides differences: counts 9,9,9,9,5,5 and
  // 9,9,9,9,9,0 both score 100.
  for (const game::ItemKindTraits& k : game::kItemKinds)
    EXPECT_EQ(r.value(std::string(k.basketClass) + "." + std::string(k.countField)),
              std::to_string(promised[static_cast<size_t>(k.kind)]))
        << k.tag;
}

// Range leaves out its end, so the last index run is kLayoutCount - 1.
INSTANTIATE_TEST_SUITE_P(Layouts, LevelReplay, ::testing::Range(0, game::kLayoutCount),
                         [](const auto& info) { return "Layout" + std::to_string(info.param); });

}  // namespace
