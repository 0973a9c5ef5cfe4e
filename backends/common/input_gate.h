// The window's input on its way to the engine, spaced so that a replay of the session is exact.
#pragma once

#include <deque>
#include <vector>

#include "engine/ports/input.h"

namespace common {

/// Holds the window's input events in the order they happened and hands them out frame by
/// frame. A frame gets at most one pointer down or up, and a key changes at most once a frame,
/// so a press and its release never land in the same frame; whatever came after an event that
/// has to wait waits with it, so the order is kept.
class InputGate {
 public:
  void pointerDown(float x, float y, int pointer);
  void pointerUp(float x, float y, int pointer);
  void key(engine::Key key, bool down);
  void touchMove(float dx, float dy);
  void focus(bool focused);

  /// Appends the events the next frame may take to `out`, and forgets them.
  void take(std::vector<engine::InputEvent>& out);
  /// Events still waiting for a later frame.
  size_t waiting() const { return pending_.size(); }

 private:
  std::deque<engine::InputEvent> pending_;
};

}  // namespace common
