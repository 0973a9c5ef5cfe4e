// The scheduler: timed sequences and delayed calls of components, resumed and run by the frame.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Component;

/// Clock comparisons allow this much so that waits summed from frame lengths fall due on time.
inline constexpr double kClockEpsilon = 1e-6;

/// The sequences (`StartCoroutine`) and delayed calls (`Invoke`) running now, by owner.
class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler() { clear(); }
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Timed sequences running now (started, not ended).
  size_t routineCount() const { return routines_.size(); }
  bool hasRoutines() const { return !routines_.empty(); }
  /// Delayed calls waiting to run.
  size_t invokeCount() const { return invokes_.size(); }
  /// Runs `routine` to its first wait; one started on an inactive object never runs.
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);
  /// Queues operation `method` of `owner` for game time `due`; an unknown name is an error now.
  void invoke(Component& owner, std::string_view method, double due);
  void cancelInvokes(const Component& owner);
  /// Ends everything `c` runs here (it is going away).
  void forget(const Component& c);
  /// Frees the frames of ended sequences (never while a pass resumes them).
  void sweepRoutines();
  /// Runs the delayed calls due at `gameTime`.
  void invokePass(double gameTime);
  /// Resumes, once, each sequence that existed when the pass began and whose wait is over.
  void routinePass(double gameTime, double realTime);
  /// Frees every sequence's frame at once (the engine going away).
  void clear();

 private:
  struct RoutineEntry {
    Ref<Component> owner;
    const Component* ownerKey;
    Routine::Handle handle;
    bool stopped = false;
  };
  struct InvokeEntry {
    Ref<Component> owner;
    const Component* ownerKey;
    std::string method;
    double due;
  };

  std::vector<RoutineEntry> routines_;
  bool resuming_ = false;
  bool routinesStopped_ = false;
  std::vector<InvokeEntry> invokes_;
};

}  // namespace engine
