// The engine instance: construction, the current instance, the run's services, activation of
// objects down the hierarchy and the end-of-frame destroys. The frame itself is in frame.cpp.
#include "engine/core/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/host_activity.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {

Engine::Engine()
    : renderer_(std::make_unique<Renderer>(*this)),
      physics_(std::make_unique<PhysicsWorld>()),
      prefs_(std::make_unique<MemoryPrefStore>()),
      host_(std::make_unique<NoHost>()),
      ads_(std::make_unique<DesktopAds>(true)) {
  // Engines nest like a stack: the newest is current and its destructor restores the one before,
  // so they must be destroyed in reverse order of creation. The members above are built before
  // this runs, while `current()` still means the previous engine.
  previous_ = current_;
  current_ = this;
}

Engine::~Engine() {
  // Tear down while this is still the current engine, so components can unregister.
  scheduler_.clear();
  scenes_.unloadAll();
  // Slots go after the scenes, so a component's destructor can still use an object kept in one.
  runSlots_.clear();
  audio_.reset();
  current_ = previous_;
}

// Returns a reference in its signature only so that `current()` can use it in a conditional
// expression; it never comes back.
Engine& Engine::noEngine() {
  std::fputs("[error] no engine instance\n", stderr);
  std::abort();
}

// `store` must not be null: `prefs()` dereferences it, and no fallback is put in here as `setHost`
// does.
void Engine::setPrefs(std::unique_ptr<PrefStore> store) {
  prefs_ = std::move(store);
}

void Engine::setHost(std::unique_ptr<HostActivity> host) {
  host_ = host ? std::move(host) : std::make_unique<NoHost>();
  // A report only joins the message queue, so the game handles it at the start of the next frame
  // and not in the middle of the host's call.
  host_->setReportQueue([this](HostMessage m) { postMessage(std::move(m)); });
  isAndroid = host_->isAndroid();
}

void Engine::setAds(std::unique_ptr<AdsService> ads) {
  ads_ = ads ? std::move(ads) : std::make_unique<DesktopAds>(true);
}

const DrawList& Engine::drawList() const {
  return renderer_->drawList();
}

void Engine::setAudioOutput(std::unique_ptr<AudioOutput> output) {
  audio_ = std::make_unique<AudioSystem>(std::move(output));
  // A source without a clip prints nothing.
  audio_->setPlayObserver([](const AudioSource& source) {
    if (source.clip) Log::line("audio", "play " + source.clip->name);
  });
}

// ---- the input queue (resolved by the frame's input step, input_resolver.h) ----

void Engine::pointerDown(float x, float y, int pointer) {
  queueInput({.type = InputEvent::Type::PointerDown, .x = x, .y = y, .pointer = pointer});
}
void Engine::pointerUp(float x, float y, int pointer) {
  queueInput({.type = InputEvent::Type::PointerUp, .x = x, .y = y, .pointer = pointer});
}
void Engine::queuePress(GameObject& obj) {
  queueInput({.type = InputEvent::Type::PressObject, .object = &obj});
}
void Engine::queueRelease(GameObject& obj) {
  queueInput({.type = InputEvent::Type::ReleaseObject, .object = &obj});
}
void Engine::queueClick(Button& button) {
  queueInput({.type = InputEvent::Type::ClickButton, .component = &button});
}
void Engine::queueCall(Component& target, std::string method, std::string argument) {
  queueInput({.type = InputEvent::Type::CallOperation,
              .component = &target,
              .method = std::move(method),
              .argument = std::move(argument)});
}
void Engine::queueKey(Key key, bool down) {
  queueInput({.type = InputEvent::Type::KeyChange, .key = key, .down = down});
}
// Here `x` and `y` carry a movement, not a position.
void Engine::queueTouchMove(float dx, float dy) {
  queueInput({.type = InputEvent::Type::TouchMove, .x = dx, .y = dy});
}
void Engine::queueFocus(bool focused) {
  queueInput({.type = InputEvent::Type::FocusChange, .down = focused});
}

// ---- activation ----

void Engine::refreshActive(GameObject& obj) {
  // A root has no parent, so its scene's live flag stands in for one: roots of a scene that isn't
  // live yet stay inactive, as does an object with neither parent nor scene.
  bool parentActive =
      obj.parent_ ? obj.parent_->activeInHierarchy_ : (obj.scene_ != nullptr && obj.scene_->live_);
  bool want = obj.activeSelf_ && parentActive && !obj.destroying_;
  if (want == obj.activeInHierarchy_) return;
  activateSubtree(obj, want);
}

void Engine::activateSubtree(GameObject& obj, bool active) {
  if (obj.activeInHierarchy_ == active) return;
  // A child switched off by its own flag keeps its whole subtree off when the parent wakes.
  if (active && (!obj.activeSelf_ || obj.destroying_)) return;
  // Set before any hook runs, so hooks see the new state and a nested call for the same state
  // returns at the top.
  obj.activeInHierarchy_ = active;
  for (const auto& c : obj.components_) c->live_ = c->enabled_ && active;
  if (!active) updateLists_.stopped();
  // A hook may destroy `obj`; `self` then turns null, and no member of `obj` may be touched after
  // that.
  Ref<GameObject> self(&obj);
  // Components first (parent before children). A component added by one of these hooks is
  // awoken and enabled by AddComponent itself, so the pass covers only those present now.
  const size_t present = obj.components_.size();
  // `present` leaves out components added during the pass, while the size check covers a list that
  // a hook made shorter.
  for (size_t i = 0; i < present && i < obj.components_.size() && self; ++i) {
    Component& c = *obj.components_[i];
    if (c.destroying_) continue;
    if (active) {
      if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
      }
      // Checked again because Awake itself may have disabled the component or deactivated the
      // object.
      if (c.enabled_ && obj.activeInHierarchy_) {
        queueStart(c);
        c.OnEnable();
      }
    } else {
      if (c.awoken_ && c.enabled_) c.OnDisable();
      if (c.hadRoutines_) scheduler_.stopRoutines(c);
    }
    if (!self || obj.activeInHierarchy_ != active) return;  // a hook changed our state
  }
  for (size_t i = 0; i < obj.children_.size() && self; ++i) {
    GameObject& ch = *obj.children_[i];
    // Waking asks each child's own flag through `refreshActive`; going inactive takes every child
    // down whatever its flag says.
    if (active)
      refreshActive(ch);
    else
      activateSubtree(ch, false);
  }
}

// ---- components ----

void Engine::unregisterComponent(Component& c) {
  // When `~Component` calls this, the derived part is already gone, so no hook or `className` may
  // be called on `c` here.
  updateLists_.remove(c);
  scheduler_.forget(c);
}

void Engine::queueDestroy(GameObject& obj) {
  if (obj.destroying_) return;
  // `destroying_` is set only at the flush, so one object can be queued twice; the second entry
  // finds its reference null and is skipped.
  destroyObjects_.emplace_back(&obj);
}

void Engine::queueDestroy(Component& c) {
  if (c.destroying_) return;
  destroyComponents_.emplace_back(&c);
}

void Engine::markDestroying(GameObject& o) {
  // The whole subtree is marked before the first OnDestroy, so no such hook can wake part of it
  // again: `activateSubtree` refuses objects being destroyed.
  o.destroying_ = true;
  for (auto& ch : o.children()) markDestroying(*ch);
}
void Engine::callOnDestroy(GameObject& o) {
  for (auto& c : o.components())
    if (c->awoken_) c->OnDestroy();
  for (auto& ch : o.children()) callOnDestroy(*ch);
}

void Engine::destroyNow(GameObject& obj) {
  Ref<GameObject> self(&obj);
  // Going inactive first gives OnDisable before OnDestroy and ends the subtree's sequences while
  // its objects still exist.
  activateSubtree(obj, false);
  if (!self) return;
  markDestroying(obj);
  callOnDestroy(obj);
  if (!self) return;
  if (obj.parent_) {
    auto& sib = obj.parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == &obj; });
    if (it != sib.end()) sib.erase(it);  // destroys the subtree
  } else if (obj.scene_) {
    // `detachRoot` hands over ownership and `reset` frees the root at once, so `obj` is dangling
    // from here on.
    obj.scene_->detachRoot(obj).reset();
  }
  structureChanged();
}

void Engine::flushDestroys() {
  // OnDisable and OnDestroy may queue more destroys, so passes repeat until both lists are empty.
  // If an object's OnDestroy queues a component, the first pass ends with that component waiting
  // and a second pass removes it.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    // The list is moved out so that requests made by hooks go to a fresh one and don't disturb the
    // vector being walked.
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || c->destroying_) continue;
      GameObject& o = c->gameObject();
      if (c->awoken_ && c->enabled_ && o.activeInHierarchy_) c->OnDisable();
      // Set before OnDestroy, so a hook that queues this component again is ignored by
      // `queueDestroy`.
      c->destroying_ = true;
      if (c->awoken_) c->OnDestroy();
      auto& list = o.components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
      structureChanged();
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& r : objs)
      if (GameObject* o = r.get()) destroyNow(*o);
  }
}

}  // namespace engine
