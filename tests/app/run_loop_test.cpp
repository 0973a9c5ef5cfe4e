// The run loop: real time into 1/60 s frames (the first refresh gets one at once, refreshes at
// the display's rate get one each, slow ones several, a stall a few and no more), the paced
// loop painting once a refresh, and a closed window quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_loop.h"
#include "engine/audio/audio_output.h"
#include "engine/core/engine.h"
#include "engine/platform/backend.h"
#include "tests/support/line_log.h"

namespace {
using app::FramePacer;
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

/// A window that counts what it is asked and is closed after `openFrames` polls.
class FakeWindow final : public engine::Backend, public app::Display {
 public:
  int openFrames = 1000;
  int polls = 0, paints = 0, presents = 0;
  const char* name() const override { return "fake"; }
  std::unique_ptr<engine::AudioOutput> openAudio() override { return nullptr; }
  bool pollEvents(engine::InputSink&) override { return ++polls <= openFrames; }
  double frameSeconds() override { return kStep; }
  void paint(const engine::DrawList&) override { ++paints; }
  bool screenshot(const std::string&, std::string&) override { return false; }
  void present() override { ++presents; }
  bool waitsForRefresh() const override { return false; }
};

TEST(RunLoop, PacedPlayRunsItsFramesAndPaintsOnlyTheLastOfEachRefresh) {
  engine::Engine engine;
  engine.registerScene("Empty", [](engine::Scene&) {});
  engine.start("Empty");
  FakeWindow window;
  app::RunLoop loop(engine, window);
  loop.runPaced(window, 5);
  EXPECT_EQ(window.polls, 5);
  EXPECT_GE(window.paints, 1);
  EXPECT_LE(window.paints, 5);
  EXPECT_EQ(window.presents, 0);  // a display without vsync sleeps instead of showing again
}

TEST(RunLoop, ClosingTheWindowQuitsOnceAsTheGameWould) {
  testing_support::CapturedLog log;
  engine::Engine engine;
  engine.registerScene("Empty", [](engine::Scene&) {});
  engine.start("Empty");
  FakeWindow window;
  window.openFrames = 2;
  app::RunLoop loop(engine, window);
  loop.runFrames(10);
  EXPECT_EQ(window.polls, 3);  // the frame that found it closed still ran
  EXPECT_TRUE(loop.stopped());
  EXPECT_EQ(log.count("[app] quit"), 1) << log.joined();
}

}  // namespace
