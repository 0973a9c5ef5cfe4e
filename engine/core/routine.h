// Timed sequences as C++20 coroutines, with game-time and real-time waits.
#pragma once

#include <exception>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

/// What a suspended sequence waits for.
enum class WaitKind { NextFrame, GameTime, RealTime };

/// A timed sequence. Write it as a member coroutine returning Routine and start it with
/// `StartCoroutine(Step())`. It starts suspended; the engine owns it once started.
/// Keep parameters by value (no references) and avoid capturing coroutine lambdas.
///
/// A resume pass resumes only the sequences that existed when it began (one started during the
/// pass waits for the next). A sequence ends when its component's object is deactivated or
/// destroyed; disabling the component alone does not end it. The frames of ended sequences are
/// freed outside the pass.
class Routine {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;  ///< clock value (game or real) at which the wait is over
    Routine get_return_object() {
      return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  /// Hands the coroutine over (to the scheduler).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

/// Clock values the waits are measured against; the engine keeps them current.
double gameClock();
double realClock();

/// Waits `seconds` on the game clock (scaled) or the real clock, as `Kind` says.
template <WaitKind Kind>
struct TimedWait {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().kind = Kind;
    h.promise().until = (Kind == WaitKind::GameTime ? gameClock() : realClock()) + seconds;
  }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time (stands still while the time scale is 0).
using WaitForSeconds = TimedWait<WaitKind::GameTime>;
/// Waits `seconds` of real time (goes on while paused).
using WaitForSecondsRealtime = TimedWait<WaitKind::RealTime>;

/// Waits until the next frame's resume pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().kind = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};

}  // namespace engine
