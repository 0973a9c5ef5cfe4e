// The action list behind the host bridge's reward and order events.
#include "game/common/action_event.h"

#include <algorithm>

namespace game {

ActionEvent::Handle ActionEvent::add(Action action) {
  if (!action) return kNone;
  Handle h = next_++;
  entries_.push_back({h, std::make_shared<const Action>(std::move(action))});
  return h;
}

void ActionEvent::remove(Handle handle) {
  if (handle == kNone) return;
  std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
}

void ActionEvent::fire() {
  // The copy keeps each action alive while it runs: an action that asks for a new video replaces
  // itself in the list, and would otherwise be destroyed in the middle of its own call.
  std::vector<Entry> snapshot = entries_;
  for (const Entry& e : snapshot) (*e.action)();
}

}  // namespace game
