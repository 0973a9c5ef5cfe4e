// The input gate: one pointer change and one change per key in each frame, in arrival order.
#include "backends/common/input_gate.h"

namespace common {
using engine::InputEvent;

void InputGate::pointerDown(float x, float y, int pointer) {
  pending_.push_back({.type = InputEvent::Type::PointerDown, .x = x, .y = y, .pointer = pointer});
}

void InputGate::pointerUp(float x, float y, int pointer) {
  pending_.push_back({.type = InputEvent::Type::PointerUp, .x = x, .y = y, .pointer = pointer});
}

void InputGate::key(engine::Key key, bool down) {
  pending_.push_back({.type = InputEvent::Type::KeyChange, .key = key, .down = down});
}

void InputGate::touchMove(float dx, float dy) {
  // Movement that follows movement adds up in the frame anyway: one event carries both.
  if (!pending_.empty() && pending_.back().type == InputEvent::Type::TouchMove) {
    pending_.back().x += dx;
    pending_.back().y += dy;
    return;
  }
  pending_.push_back({.type = InputEvent::Type::TouchMove, .x = dx, .y = dy});
}

void InputGate::focus(bool focused) {
  pending_.push_back({.type = InputEvent::Type::FocusChange, .down = focused});
}

void InputGate::take(std::vector<InputEvent>& out) {
  bool pointerTaken = false;
  bool keyTaken[3] = {false, false, false};
  while (!pending_.empty()) {
    InputEvent& ev = pending_.front();
    if (ev.type == InputEvent::Type::PointerDown || ev.type == InputEvent::Type::PointerUp) {
      if (pointerTaken) return;
      pointerTaken = true;
    } else if (ev.type == InputEvent::Type::KeyChange) {
      bool& taken = keyTaken[static_cast<int>(ev.key)];
      if (taken) return;
      taken = true;
    }
    out.push_back(std::move(ev));
    pending_.pop_front();
  }
}

}  // namespace common
