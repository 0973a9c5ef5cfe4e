// Input resolution: the queue drivers fill, and the frame step that sends each event where it
// goes (buttons, colliders, operations, the polled key and touch state).
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ports/input.h"

namespace engine {

class GameObject;
class Button;
class Renderer;
class PhysicsWorld;
enum class ButtonCue : uint8_t;

/// Input state the game polls; the frame's input step writes it from the queued events.
struct InputState {
  bool keys[3] = {false, false, false};
  int touchCount = 0;     ///< pointers held; at least 1 in a frame in which a touch moved
  float touchDeltaX = 0;  ///< first touch's sideways movement since the last frame, pixels
};

/// What one input event reached when the frame resolved it.
struct InputOutcome {
  GameObject* pressed = nullptr;   ///< the collider's object it pressed
  GameObject* released = nullptr;  ///< the collider's object it released
  Button* clicked = nullptr;       ///< the button it clicked
};

/// Watches input as the frame resolves it (the session recorder). It is told before the
/// outcome's handlers run, so every object it names is still there.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void resolved(const InputEvent& event, const InputOutcome& outcome) = 0;
  /// The frame that resolved the events just ran (called at the end of every frame).
  virtual void frameDone() {}
};

/// The engine's input queue and what each pointer holds between its press and its release.
///
/// Presses, releases, clicks and calls aimed at an object (a script's `press`, `down`, `up`,
/// `click`, `call`) are not picked, so no modal layer stops them. A release clicks the button its
/// press went to only while that button is still the topmost one under the pointer: a press that
/// slid off it, or that a modal layer opened meanwhile now covers, is no click. Escape (the
/// phone's back key) acts once per press, a held key does not repeat: it clicks the topmost
/// showing button with `backKey`, and a lost focus the topmost with `onFocusLost`, among the
/// buttons above the topmost showing modal layer only: the top layer answers or nothing does,
/// even when a button beneath it answers the cue.
class InputResolver {
 public:
  void queue(InputEvent event) { queue_.push_back(std::move(event)); }
  const InputState& state() const { return state_; }
  /// Watches every input event as frames resolve it; nullptr stops. Not owned.
  void setObserver(InputObserver* observer) { observer_ = observer; }

  /// The frame's input step: resolves the events queued before it, in order. UI is picked
  /// through `renderer`, colliders through `physics`.
  void resolve(Renderer& renderer, PhysicsWorld& physics);
  /// Fingers still down count as touches in the next frame; movement is per frame.
  void endFrame() {
    state_.touchCount = heldCount();
    state_.touchDeltaX = 0;
  }
  /// Tells the observer the frame is over.
  void frameDone() {
    if (observer_) observer_->frameDone();
  }

 private:
  /// What each pointer pressed, so its release goes there wherever the pointer is then.
  struct PointerCapture {
    Ref<Button> button;
    Ref<GameObject> object;
  };

  void pointerEvent(const InputEvent& ev, Renderer& renderer, PhysicsWorld& physics);
  /// Clicks the topmost showing button answering `cue`, if any.
  void clickForCue(const InputEvent& ev, ButtonCue cue, Renderer& renderer);
  void observe(const InputEvent& ev, const InputOutcome& outcome) {
    if (observer_) observer_->resolved(ev, outcome);
  }
  static void sendPress(GameObject& o, bool press);
  int heldCount() const { return __builtin_popcount(heldPointers_); }

  InputState state_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> work_;
  InputObserver* observer_ = nullptr;
  std::array<PointerCapture, kMaxPointers> captures_{};
  uint32_t heldPointers_ = 0;  ///< one bit per pointer that is down
};

}  // namespace engine
