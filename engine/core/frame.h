// The frame's component passes: the lists of components by the per-frame hooks they override,
// and the Start, Update and FixedUpdate passes over them. `Engine::frame` (frame.cpp) runs
// them, with the other steps of a frame, in the order written at the top of frame.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

/// Components by the hooks they override, in registration order. A removed one leaves an empty
/// place until `compact` (the end of the frame), so removal is constant time.
///
/// The Update pass walks only the components that may be running: one joins that list (in its
/// place in registration order) whenever it becomes enabled on an active object, and the pass
/// drops those that stopped since the last pass before it begins, so inactive objects' components
/// cost a frame nothing.
class UpdateLists {
 public:
  /// Puts `c` on the lists of the hooks its class overrides.
  void add(Component& c);
  /// Takes `c` off every list; true when it was on the Update or FixedUpdate list.
  bool remove(Component& c);
  /// Puts an active, enabled component that has not started on the list to start next.
  void queueStart(Component& c);
  /// Start of every component due to start, then Update of the started ones.
  void startAndUpdate();
  /// FixedUpdate of the components that have one.
  void fixedUpdate();
  /// Closes the places removals left, when there are any.
  void compact();
  /// How many components the next Update pass calls (started, active and enabled).
  size_t updating() const;
  /// Some component may have stopped (been disabled or deactivated).
  void stopped() { prune_ = true; }

 private:
  /// Puts `c` on the list of those that may be running, if it has an Update.
  void join(Component& c);

  std::vector<Component*> updateList_;
  std::vector<Component*> running_;  // of updateList_, those that may be running, in its order
  uint64_t nextSeq_ = 1;             // the next registration's number
  size_t next_ = 0;                  // during the Update pass: the place in running_ visited next
  bool inPass_ = false;
  bool prune_ = false;
  std::vector<Component*> fixedList_;
  std::vector<Component*> pendingStart_;
  bool dirty_ = false;
};

}  // namespace engine
