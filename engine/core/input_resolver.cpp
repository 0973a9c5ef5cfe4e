#include "engine/core/input_resolver.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {

void InputResolver::sendPress(GameObject& o, bool press) {
  if (!o.activeInHierarchy()) return;
  Ref<GameObject> keep(&o);
  for (size_t i = 0; i < o.components().size() && keep; ++i) {
    Component& c = *o.components()[i];
    if (!c.isActiveAndEnabled()) continue;
    if (press)
      c.OnMouseDown();
    else
      c.OnMouseUp();
  }
}

void InputResolver::pointerEvent(const InputEvent& ev, Renderer& renderer, PhysicsWorld& physics) {
  if (ev.pointer < 0 || ev.pointer >= kMaxPointers) return;  // more fingers than we follow
  PointerCapture& capture = captures_[static_cast<size_t>(ev.pointer)];
  const uint32_t bit = 1u << ev.pointer;
  heldPointers_ =
      ev.type == InputEvent::Type::PointerDown ? heldPointers_ | bit : heldPointers_ & ~bit;
  state_.touchCount = std::max(state_.touchCount, heldCount());
  if (ev.type == InputEvent::Type::PointerDown) {
    capture = {};
    // Interactable UI first: a button over the fridge takes the tap, and a showing modal layer
    // keeps it from every button and collider beneath it.
    bool blocked = false;
    Button* b = renderer.pickButton(ev.x, ev.y, &blocked);
    if (b || blocked) {
      capture.button = b;
      observe(ev, {});
      return;
    }
    Camera* cam = renderer.mainCamera();
    Vector3 w = cam ? cam->screenToWorld(ev.x, ev.y) : Vector3{};
    Collider* hit = cam ? physics.pick(w.x, w.y) : nullptr;
    observe(ev, {.pressed = hit ? &hit->gameObject() : nullptr});
    if (hit) {
      capture.object = &hit->gameObject();
      sendPress(hit->gameObject(), true);
    }
    return;
  }
  PointerCapture taken = std::move(capture);
  capture = {};
  if (Button* b = taken.button.get()) {
    // A press that slides off the button before the release is no click, nor one that a modal
    // layer opened meanwhile now covers.
    const bool click = renderer.pickButton(ev.x, ev.y) == b;
    observe(ev, {.clicked = click ? b : nullptr});
    if (click) b->click();
  } else if (GameObject* o = taken.object.get()) {
    observe(ev, {.released = o});
    sendPress(*o, false);  // the collider that took the press, wherever the pointer is now
  } else {
    observe(ev, {});
  }
}

void InputResolver::clickForCue(const InputEvent& ev, ButtonCue cue, Renderer& renderer) {
  Button* b = renderer.topButtonFor(cue);
  observe(ev, {.clicked = b});
  if (b) b->click();
}

void InputResolver::resolve(Renderer& renderer, PhysicsWorld& physics) {
  if (queue_.empty()) return;
  // Events queued while these run (a handler that queues a click) wait for the next frame.
  work_.swap(queue_);
  for (const InputEvent& ev : work_) {
    switch (ev.type) {
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::PointerUp:
        pointerEvent(ev, renderer, physics);
        break;
      case InputEvent::Type::PressObject:
      case InputEvent::Type::ReleaseObject:
        if (GameObject* o = ev.object.get()) {
          const bool press = ev.type == InputEvent::Type::PressObject;
          observe(ev, {.pressed = press ? o : nullptr, .released = press ? nullptr : o});
          sendPress(*o, press);
        }
        break;
      case InputEvent::Type::ClickButton:
        if (auto* b = dynamic_cast<Button*>(ev.component.get())) {
          observe(ev, {.clicked = b});
          b->click();
        }
        break;
      case InputEvent::Type::CallOperation:
        if (Component* c = ev.component.get()) {
          observe(ev, {});
          if (MethodCall call = findMethod(*c, ev.method))
            call.call(ev.argument);
          else
            Log::error("no operation " + ev.method + " on " + c->gameObject().name);
        }
        break;
      case InputEvent::Type::KeyChange: {
        bool& held = state_.keys[static_cast<int>(ev.key)];
        const bool pressed = ev.down && !held;
        held = ev.down;
        // The phone's back key acts once per press, on the button that answers it.
        if (pressed && ev.key == Key::Escape)
          clickForCue(ev, ButtonCue::BackKey, renderer);
        else
          observe(ev, {});
        break;
      }
      case InputEvent::Type::TouchMove:
        observe(ev, {});
        state_.touchCount = std::max(1, heldCount());
        state_.touchDeltaX += ev.x;
        break;
      case InputEvent::Type::FocusChange:
        if (!ev.down)
          clickForCue(ev, ButtonCue::FocusLost, renderer);
        else
          observe(ev, {});
        break;
    }
  }
  work_.clear();
}

}  // namespace engine
