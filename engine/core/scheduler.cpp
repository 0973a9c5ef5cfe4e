/*
 * Keeps sequences and delayed calls as entries in two vectors and works through them in passes.
 * Code run by a pass may add entries, so passes go by index up to the count at their start. Ending
 * an entry only marks it, and a later sweep or the end of the pass removes it. The Ref in an entry
 * tells whether the owner still exists, while ownerKey is only compared as an address.
 */
#include "engine/core/scheduler.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/platform/log.h"

namespace engine {

double gameClock() {
  return Engine::current().gameTime();
}
double realClock() {
  return Engine::current().realTime();
}

void Scheduler::startRoutine(Component& owner, Routine routine) {
  // The handle now belongs to the scheduler, so a path that does not store it must destroy it.
  Routine::Handle h = routine.release();
  if (!h) return;
  if (!owner.gameObject().activeInHierarchy()) {
    // A sequence cannot start on an inactive object.
    h.destroy();
    return;
  }
  owner.hadRoutines_ = true;
  routines_.push_back({Ref<Component>(&owner), &owner, h});
  // Run to the first wait right away.
  size_t index = routines_.size() - 1;
  // The former value is restored, not false: when a running sequence starts another, a sweep here
  // could destroy the frame that is still executing.
  bool wasResuming = std::exchange(resuming_, true);
  h.resume();
  resuming_ = wasResuming;
  if (h.done()) {
    routines_[index].stopped = true;
    routinesStopped_ = true;
  }
  if (!resuming_) sweepRoutines();
}

// Only marks entries, because a sequence may stop itself and its frame cannot be freed while it
// runs.
void Scheduler::stopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.ownerKey == &owner && !r.stopped) {
      r.stopped = true;
      routinesStopped_ = true;
    }
}

void Scheduler::forget(const Component& c) {
  if (c.hadRoutines_) {
    stopRoutines(c);
    if (!resuming_) sweepRoutines();
  }
  if (c.hadInvokes_) cancelInvokes(c);
}

void Scheduler::sweepRoutines() {
  if (!routinesStopped_) return;
  // Cleared first, so that a stop requested while frames are destroyed raises it again for the
  // next sweep.
  routinesStopped_ = false;
  for (auto& r : routines_)
    if (r.stopped && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Scheduler::clear() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

void Scheduler::routinePass(double gameTime, double realTime) {
  resuming_ = true;
  const size_t count = routines_.size();  // only the sequences that existed when the pass began
  for (size_t i = 0; i < count; ++i) {
    if (routines_[i].stopped) continue;
    Component* owner = routines_[i].owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      routines_[i].stopped = true;
      routinesStopped_ = true;
      continue;
    }
    auto& p = routines_[i].handle.promise();
    // With a tolerance of 0.000001, a wait until 1.0 is due at 0.9999995, since the sum is
    // 1.0000005.
    bool due = p.kind == WaitKind::NextFrame ||
               (p.kind == WaitKind::GameTime && gameTime + kClockEpsilon >= p.until) ||
               (p.kind == WaitKind::RealTime && realTime + kClockEpsilon >= p.until);
    if (!due) continue;
    // `routines_` may grow while this runs; take the entry by index each time.
    Routine::Handle h = routines_[i].handle;
    h.resume();
    if (h.done()) {
      routines_[i].stopped = true;
      routinesStopped_ = true;
    }
  }
  resuming_ = false;
  sweepRoutines();
}

void Scheduler::invoke(Component& owner, std::string_view method, double due) {
  // The name is checked when the call is asked for, so a misspelt operation shows at once.
  if (!findMethod(owner, method)) {
    Log::error("Trying to Invoke method: " + std::string(owner.className()) + "." +
               std::string(method) + " couldn't be called.");
    return;
  }
  owner.hadInvokes_ = true;
  invokes_.push_back({Ref<Component>(&owner), &owner, std::string(method), due});
}

void Scheduler::cancelInvokes(const Component& owner) {
  // The entry stays, and invokeCount counts it, until the next invokePass erases it; removing it
  // here would shift the indexes of a pass under way.
  for (auto& i : invokes_)
    if (i.ownerKey == &owner) i.owner.reset();
}

void Scheduler::invokePass(double gameTime) {
  if (invokes_.empty()) return;
  const size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    // Calls run in the order they were queued, not by due time: with 2.0 queued before 1.0, a pass
    // at 2.0 runs the 2.0 call first.
    if (!invokes_[i].owner || gameTime + kClockEpsilon < invokes_[i].due) continue;
    Component* c = invokes_[i].owner.get();
    // Copied because the call may queue another one and reallocate invokes_.
    std::string method = invokes_[i].method;
    // Emptied before the call, so the entry runs once. A method that queues itself again gets a
    // new entry past count, left for the next pass.
    invokes_[i].owner.reset();
    MethodCall call = findMethod(*c, method);
    if (call)
      call.call("");
    else
      Log::error("Trying to Invoke method: " + std::string(c->className()) + "." + method +
                 " couldn't be called.");
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.owner; });
}

}  // namespace engine
