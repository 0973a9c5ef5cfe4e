// The frame pacer: real time into 1/60 s frames (the first refresh gets one at once, refreshes
// at the display's rate get one each, slow ones several, a stall a few and no more).
#include "backends/common/frame_pacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using common::FramePacer;
constexpr double kStep = FramePacer::kStep;

struct PaceCase {
  const char* name;
  std::vector<double> refreshes;  ///< seconds between refreshes, the first from the start
  std::vector<int> frames;        ///< frames each refresh gets
};

class Pacing : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pacing, FramesPerRefresh) {
  const PaceCase& c = GetParam();
  FramePacer pacer;
  std::vector<int> got;
  for (double r : c.refreshes) got.push_back(pacer.advance(r));
  EXPECT_EQ(got, c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, Pacing,
    ::testing::Values(
        // 60 Hz with the jitter of a real clock: one frame every refresh, never 0 then 2.
        PaceCase{"SixtyHertzJitter",
                 {0, kStep + 0.0003, kStep - 0.0004, kStep + 0.0002, kStep - 0.0003, kStep},
                 {1, 1, 1, 1, 1, 1}},
        PaceCase{
            "HundredTwentyHertz", {0, kStep / 2, kStep / 2, kStep / 2, kStep / 2}, {1, 0, 1, 0, 1}},
        PaceCase{"ThirtyHertz", {0, 2 * kStep, 2 * kStep}, {1, 2, 2}},
        PaceCase{"ASlowRefreshCatchesUp", {0, 3.5 * kStep, kStep / 2}, {1, 3, 1}},
        // A stall of a second runs the most a refresh may and drops the rest.
        PaceCase{"AStallDropsTheBacklog", {0, 1.0, kStep}, {1, FramePacer::kMaxFrames, 1}},
        PaceCase{"AClockGoingBackRunsNothing", {0, -1.0, kStep}, {1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
