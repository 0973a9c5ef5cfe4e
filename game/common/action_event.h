// Parameterless actions and the event that runs them: completion callbacks of videos and orders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

/// A parameterless action.
using Action = std::function<void()>;

/// An ordered list of actions. Firing runs every action in the order they were added and leaves
/// the list as it was, so a second firing runs them again.
class ActionEvent {
 public:
  /// Names one added action so that whoever added it can take it out again.
  using Handle = std::uint64_t;
  /// The handle of nothing: an empty action is not added.
  static constexpr Handle kNone = 0;

  /// Adds `action` at the end; returns its handle (kNone for an empty action).
  Handle add(Action action);
  /// Removes the action with `handle`, if it is still there.
  void remove(Handle handle);
  /// Runs the actions in order. The list is read once before the first runs: an action may add
  /// or remove actions (even itself) without disturbing this firing, and runs to its end even
  /// when it removes itself.
  void fire();
  /// Number of actions in the list.
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Handle handle;
    std::shared_ptr<const Action> action;
  };
  std::vector<Entry> entries_;
  Handle next_ = 1;
};

}  // namespace game
