// The run loop: ask the driver, poll the backend, run a frame, paint.
#pragma once

#include "backends/common/frame_pacer.h"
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

/// A display that shows frames at its own pace (the window): the real-time loop presents
/// through it once per refresh.
class Display {
 public:
  virtual ~Display() = default;
  /// Shows the last frame again, for a refresh that got no new frame.
  virtual void present() = 0;
  /// True when presenting (and painting a frame) waits for the display's next refresh.
  virtual bool waitsForRefresh() const = 0;
};

/// The real-time loop's pacing (backends/common/frame_pacer.h).
using common::FramePacer;

/// Runs frames of one engine through one backend.
///
/// A window the user closes ends the run as the game's own quit does: the loop prints `[app]
/// quit` and asks the engine to quit. A script played in the window runs frame by frame, each
/// frame painted, as fast as presenting allows (not paced to real time).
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
  /// Play in real time on `display`: per refresh the frames real time allows (FramePacer), of
  /// which only the last is painted, then the refresh shows it; a refresh that got no frame
  /// shows the last one again (or, on a display that does not wait for its refresh, the loop
  /// sleeps until a frame is due). Runs until quit, or `limit` frames when it is not negative,
  /// or (with a `driver`, asked before each frame as `run` does) until the driver is done.
  void runPaced(Display& display, long limit = -1, Driver* driver = nullptr);
  /// One refresh of real-time play, `elapsed` seconds of real time after the last (what
  /// `runPaced` does per refresh, for a platform whose refreshes call the game): the frames
  /// `pacer` makes due, at most `most` when it is not negative, each after asking `driver` (when
  /// given; `driverDone` is set once it has no more), only the last painted. Returns the frames
  /// run.
  long refresh(FramePacer& pacer, double elapsed, long most = -1, Driver* driver = nullptr,
               bool* driverDone = nullptr);
  /// One frame without painting it.
  void frameUnpainted() { step(false); }
  /// Seconds one frame lasts (the backend's clock).
  double frameSeconds() { return backend_.frameSeconds(); }
  bool stopped() const { return engine_.quitRequested(); }

  engine::Engine& engine() { return engine_; }
  engine::Backend& backend() { return backend_; }

 private:
  /// One frame; the backend paints it when `paint` is set.
  void step(bool paint);

  engine::Engine& engine_;
  engine::Backend& backend_;
};

}  // namespace app
