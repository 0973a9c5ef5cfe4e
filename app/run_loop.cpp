// The run loop shared by every backend and driver.
#include "app/run_loop.h"

namespace app {

void RunLoop::frame() {
  if (!backend_.pollEvents(engine_)) engine_.requestQuit();
  const double seconds = backend_.frameSeconds();
  engine_.frame(seconds);
  backend_.paint(engine_.drawList());
}

void RunLoop::run(Driver& driver) {
  while (!stopped() && driver.next(*this) == Driver::Step::Frame) frame();
}

void RunLoop::runFrames(long count) {
  for (long i = 0; i < count && !stopped(); ++i) frame();
}

}  // namespace app
