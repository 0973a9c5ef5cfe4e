// The run loop shared by every backend and driver.
#include "app/run_loop.h"

#include <chrono>
#include <thread>

#include "engine/platform/log.h"

namespace app {

void RunLoop::step(bool paint) {
  if (!backend_.pollEvents(engine_) && !engine_.quitRequested()) {
    // The user closed the window: the game quits as if it had asked to.
    engine::Log::line("app", "quit");
    engine_.requestQuit();
  }
  const double seconds = backend_.frameSeconds();
  engine_.frame(seconds);
  if (paint) backend_.paint(engine_.drawList());
}

void RunLoop::frame() {
  step(true);
}

void RunLoop::run(Driver& driver) {
  while (!stopped() && driver.next(*this) == Driver::Step::Frame) frame();
}

void RunLoop::runFrames(long count) {
  for (long i = 0; i < count && !stopped(); ++i) frame();
}

void RunLoop::runPaced(Display& display, long limit, Driver* driver) {
  using Clock = std::chrono::steady_clock;
  FramePacer pacer;
  Clock::time_point last = Clock::now();
  long done = 0;
  bool driven = true;
  while (!stopped() && driven && (limit < 0 || done < limit)) {
    const Clock::time_point now = Clock::now();
    long due = pacer.advance(std::chrono::duration<double>(now - last).count());
    last = now;
    if (limit >= 0 && due > limit - done) due = limit - done;
    // Only the last frame of a refresh is painted: painting it waits for the refresh.
    for (long i = 0; i < due && !stopped(); ++i, ++done) {
      if (driver && driver->next(*this) == Driver::Step::Done) {
        driven = false;
        break;
      }
      step(i == due - 1);
    }
    if (due > 0) continue;
    if (display.waitsForRefresh())
      display.present();
    else
      std::this_thread::sleep_for(std::chrono::duration<double>(pacer.untilNext()));
  }
}

}  // namespace app
