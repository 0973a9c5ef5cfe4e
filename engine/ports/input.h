// The input events a backend or a driver queues on the engine, and the sink they go into.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Component;

/// Keys the game reads.
enum class Key { Left, Right, Escape };

/// One input event as a driver (script, window, bot) queues it. Pointer events either carry a
/// screen point (picked in the frame: UI first, then colliders) or aim at a target directly.
struct InputEvent {
  enum class Type : uint8_t {
    PointerDown,    ///< press at (x, y) for pointer `pointer`
    PointerUp,      ///< release of pointer `pointer` at (x, y)
    PressObject,    ///< press on `object`'s collider
    ReleaseObject,  ///< release on `object`'s collider
    ClickButton,    ///< click of `component` (a Button)
    CallOperation,  ///< run operation `method` of `component` with `argument`
    KeyChange,      ///< `key` goes down or up
    TouchMove,      ///< the first touch moves by (x, y) pixels during this frame
    FocusChange,    ///< the window gains (`down`) or loses focus
  };
  Type type = Type::PointerDown;
  float x = 0, y = 0;
  int pointer = 0;
  Key key = Key::Left;
  bool down = false;
  Ref<GameObject> object{};
  Ref<Component> component{};
  std::string method{}, argument{};
};

/// Pointers a backend may hold at once (mouse and fingers).
inline constexpr int kMaxPointers = 10;

/// Where a backend puts the input it gathered (the engine's input queue).
class InputSink {
 public:
  virtual ~InputSink() = default;
  /// Queues `event` for the next frame.
  virtual void queueInput(InputEvent event) = 0;
};

}  // namespace engine
