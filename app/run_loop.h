// The run loop: ask the driver, poll the backend, run a frame, paint.
#pragma once

#include "engine/core/engine.h"
#include "engine/platform/backend.h"

namespace app {

class RunLoop;

/// Something that drives a run: the script runner, the window's own events, the autoplay bot.
/// Before each frame it may queue input on the engine; it says whether a frame should run.
class Driver {
 public:
  enum class Step { Frame, Done };
  virtual ~Driver() = default;
  /// Queues what the next frame should see and returns Frame, or Done when it has no more.
  virtual Step next(RunLoop& loop) = 0;
};

/// Runs frames of one engine through one backend.
class RunLoop {
 public:
  RunLoop(engine::Engine& engine, engine::Backend& backend) : engine_(engine), backend_(backend) {}

  /// One frame: the backend's pending events into the engine's queue, the engine's frame of
  /// the backend's length, then the backend paints the draw list.
  void frame();
  /// Frames for as long as `driver` asks and nobody quit.
  void run(Driver& driver);
  /// `count` frames, fewer if the game or the user quits.
  void runFrames(long count);
  /// Seconds one frame lasts (the backend's clock).
  double frameSeconds() { return backend_.frameSeconds(); }
  bool stopped() const { return engine_.quitRequested(); }

  engine::Engine& engine() { return engine_; }
  engine::Backend& backend() { return backend_; }

 private:
  engine::Engine& engine_;
  engine::Backend& backend_;
};

}  // namespace app
