// Which engine pointer each thing a player presses with (the mouse button, a finger) holds.
#pragma once

#include <array>
#include <cstdint>

#include "engine/ports/input.h"

namespace common {

/// The engine's pointers (0 .. kMaxPointers - 1) and who holds each: nobody, the mouse button or
/// a finger (by the platform's id for it). A new press takes the lowest free pointer, so the
/// first finger down is pointer 0 as a lone mouse press is.
class PointerSlots {
 public:
  enum class Holder : uint8_t { None, Mouse, Finger };

  /// The lowest free pointer, now held by `holder` (`finger`: its id), or -1 when none is free
  /// or this holder holds one already.
  int take(Holder holder, int64_t finger = 0) {
    if (held(holder, finger) >= 0) return -1;
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].holder == Holder::None) {
        slots_[i] = {holder, finger};
        return static_cast<int>(i);
      }
    return -1;
  }
  /// The pointer `holder` holds, or -1.
  int held(Holder holder, int64_t finger = 0) const {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].holder == holder && (holder != Holder::Finger || slots_[i].finger == finger))
        return static_cast<int>(i);
    return -1;
  }
  void release(int pointer) {
    if (pointer >= 0 && pointer < static_cast<int>(slots_.size()))
      slots_[static_cast<size_t>(pointer)] = {};
  }
  bool mouseHeld() const { return held(Holder::Mouse) >= 0; }
  /// True when `finger` is the finger holding the lowest pointer any finger holds (the one
  /// whose movement moves the view).
  bool firstFinger(int64_t finger) const {
    for (const Slot& s : slots_)
      if (s.holder == Holder::Finger) return s.finger == finger;
    return false;
  }

 private:
  struct Slot {
    Holder holder = Holder::None;
    int64_t finger = 0;
  };
  std::array<Slot, engine::kMaxPointers> slots_{};
};

}  // namespace common
