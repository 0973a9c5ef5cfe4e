// The run loop: the paced loop painting once a refresh, and a closed window quitting (the frame
// pacer's own tests are in tests/common).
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
