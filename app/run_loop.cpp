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

long RunLoop::refresh(FramePacer& pacer, double elapsed, long most, Driver* driver,
                      bool* driverDone) {
  long due = pacer.advance(elapsed);
  if (most >= 0 && due > most) due = most;
  long done = 0;
  // Only the last frame of a refresh is painted: painting it waits for the refresh.
  for (; done < due && !stopped(); ++done) {
    if (driver && driver->next(*this) == Driver::Step::Done) {
      if (driverDone) *driverDone = true;
      break;
    }
    step(done == due - 1);
  }
  return done;
}

void RunLoop::runPaced(Display& display, long limit, Driver* driver) {
  using Clock = std::chrono::steady_clock;
  FramePacer pacer;
  Clock::time_point last = Clock::now();
  long done = 0;
  bool driverDone = false;
  while (!stopped() && !driverDone && (limit < 0 || done < limit)) {
    const Clock::time_point now = Clock::now();
    const long ran = refresh(pacer, std::chrono::duration<double>(now - last).count(),
                             limit < 0 ? -1 : limit - done, driver, &driverDone);
    last = now;
    done += ran;
    if (ran > 0 || driverDone) continue;
    if (display.waitsForRefresh())
      display.present();
    else
      std::this_thread::sleep_for(std::chrono::duration<double>(pacer.untilNext()));
  }
}

}  // namespace app
