// The engine instance and its frame loop.
//
// One frame, in this order (Engine::frame):
//   1. clocks advance (real time, and game time scaled by the time scale)
//   2. host messages queued since the last frame are delivered (those other threads made are
//      taken from the host's inbox first)
//   3. fixed steps of 0.02 s of game time (none while the time scale is 0, at most 8):
//      FixedUpdate of the components that have one, then the physics step and its
//      trigger/contact calls
//   4. input: the events drivers queued since the last frame are resolved in order. Keys and
//      touch movement update the polled state; a pointer down at a screen point goes to the
//      topmost clickable button under it, else to the nearest enabled collider under it
//      (OnMouseDown); its release clicks that button if the pointer is still on it, or reaches
//      the collider that took the press wherever the pointer is (OnMouseUp); aimed presses,
//      releases, button clicks and operation calls run here. So every click handler runs inside
//      a frame, and a scene load it asks for takes effect at step 10.
//   5. Start of components that became active and have not started, then Update
//   6. delayed calls that are due
//   7. one resume pass over the timed sequences that existed when the pass began
//   8. the renderer (visibility and the draw list), the audio update, then extra frame systems
//   9. destroyed objects and components are removed; preference changes a busy or full file
//      turned down are tried again (every half second of real time while any wait)
//  10. a scene load requested during the frame takes effect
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
namespace {
Engine* g_current = nullptr;
constexpr double kClockEpsilon = 1e-6;
}  // namespace

double gameClock() {
  return Engine::current().gameTime();
}
double realClock() {
  return Engine::current().realTime();
}

Engine::Engine()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      renderer_(std::make_unique<Renderer>(*this)),
      physics_(std::make_unique<PhysicsWorld>()),
      prefs_(std::make_unique<MemoryPrefStore>()),
      host_(std::make_unique<NoHost>()),
      ads_(std::make_unique<DesktopAds>(true)) {
  persistent_->live_ = true;
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Tear down while this is still the current engine, so components can unregister.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  active_.reset();
  persistent_.reset();
  runSlots_.clear();
  audio_.reset();
  g_current = previous_;
}

Engine& Engine::current() {
  if (!g_current) {
    std::fputs("[error] no engine instance\n", stderr);
    std::abort();
  }
  return *g_current;
}

Engine* Engine::currentOrNull() {
  return g_current;
}

void Engine::setPrefs(std::unique_ptr<PrefStore> store) {
  prefs_ = std::move(store);
}

void Engine::setHost(std::unique_ptr<HostActivity> host) {
  host_ = host ? std::move(host) : std::make_unique<NoHost>();
  host_->setReportQueue([this](HostMessage m) { postMessage(std::move(m)); });
  isAndroid = host_->isAndroid();
}

void Engine::setAds(std::unique_ptr<AdsService> ads) {
  ads_ = ads ? std::move(ads) : std::make_unique<DesktopAds>(true);
}

void Engine::setScreenSize(int width, int height) {
  screen_.width = width > 0 ? width : 1;
  screen_.height = height > 0 ? height : 1;
}

const DrawList& Engine::drawList() const {
  return renderer_->drawList();
}

void Engine::setAudioOutput(std::unique_ptr<AudioOutput> output) {
  audio_ = std::make_unique<AudioSystem>(std::move(output));
  audio_->setPlayObserver([](const AudioSource& source) {
    if (source.clip) Log::line("audio", "play " + source.clip->name);
  });
}

// ---- scenes ----

void Engine::registerScene(std::string name, SceneBuilder builder) {
  registry_.push_back({std::move(name), std::move(builder)});
}

std::string Engine::sceneNameAt(int i) const {
  return (i >= 0 && i < sceneCount()) ? registry_[static_cast<size_t>(i)].name : std::string();
}

bool Engine::hasScene(std::string_view name) const {
  return std::any_of(registry_.begin(), registry_.end(), [&](auto& e) { return e.name == name; });
}

bool Engine::loadScene(std::string_view name) {
  for (size_t i = 0; i < registry_.size(); ++i)
    if (registry_[i].name == name) return loadScene(static_cast<int>(i));
  Log::error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build");
  return false;
}

bool Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: it is not in the build");
    return false;
  }
  pendingLoad_ = buildIndex;
  if (!inFrame_ && !holdLoads_) {
    int i = std::exchange(pendingLoad_, -1);
    applyLoad(i);
  }
  return true;
}

bool Engine::start(std::string_view firstScene) {
  if (!loadScene(firstScene)) return false;
  if (!started_) {
    started_ = true;
    // A load the hook asks for takes effect after the first frame, as one asked for during a
    // frame does: the first scene runs its first frame before it is replaced.
    holdLoads_ = true;
    if (startupHook_) startupHook_();
    holdLoads_ = false;
  }
  return true;
}

void Engine::applyLoad(int buildIndex) {
  // Unload the current scene: objects are disabled and destroyed, sequences end with them.
  if (active_) {
    physics_->beginBulkRemoval();
    std::unique_ptr<Scene> old = std::move(active_);
    for (size_t i = 0; i < old->roots_.size(); ++i) activateSubtree(*old->roots_[i], false);
    for (size_t i = 0; i < old->roots_.size(); ++i) {
      markDestroying(*old->roots_[i]);
      callOnDestroy(*old->roots_[i]);
    }
    old.reset();
    sweepRoutines();
    physics_->endBulkRemoval();
  }
  const SceneEntry& entry = registry_[static_cast<size_t>(buildIndex)];
  active_ = std::make_unique<Scene>(entry.name, buildIndex);
  if (entry.builder) entry.builder(*active_);
  structureChanged();
  checkBindings(*active_);
  Log::line("scene", entry.name);
  active_->live_ = true;
  // Activate in hierarchy order; an Awake may move or deactivate later objects.
  std::vector<Ref<GameObject>> roots;
  for (auto& r : active_->roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (GameObject* o = r.get(); o && o->scene_ == active_.get()) refreshActive(*o);
}

void Engine::buildRunObjects(const SceneBuilder& build) {
  Scene staging(persistent_->name(), -1);
  if (build) build(staging);
  checkBindings(staging);
  std::vector<Ref<GameObject>> moved;
  for (auto& root : staging.roots_) {
    root->setSceneRecursive(persistent_.get());
    moved.emplace_back(root.get());
    persistent_->adoptRoot(std::move(root));
  }
  staging.roots_.clear();
  structureChanged();
  for (auto& r : moved)
    if (GameObject* o = r.get()) refreshActive(*o);
}

std::vector<Scene*> Engine::scenes() const {
  std::vector<Scene*> out{persistent_.get()};
  if (active_) out.push_back(active_.get());
  return out;
}

namespace {
bool visit(GameObject& o, const std::function<bool(GameObject&)>& fn) {
  if (!fn(o)) return false;
  for (size_t i = 0; i < o.children().size(); ++i)
    if (!visit(*o.children()[i], fn)) return false;
  return true;
}
}  // namespace

void Engine::forEachObject(const std::function<bool(GameObject&)>& fn) const {
  for (Scene* s : scenes())
    for (size_t i = 0; i < s->roots().size(); ++i)
      if (!visit(*s->roots()[i], fn)) return;
}

namespace {
int checkObject(const Scene& scene, const GameObject& o) {
  int faults = 0;
  auto fault = [&](const std::string& what) {
    Log::error("scene " + scene.name() + ": " + o.name + ": " + what);
    ++faults;
  };
  for (const auto& c : o.components()) {
    const auto* button = dynamic_cast<const Button*>(c.get());
    if (!button) continue;
    for (const Button::Binding& b : button->onClick) {
      Component* target = b.target.get();
      if (!target) {
        fault("click handler " + b.method + " has no target");
        continue;
      }
      MethodCall call = findMethod(*target, b.method);
      if (!call)
        fault("click handler " + std::string(target->className()) + "." + b.method +
              " is not an operation of " + target->gameObject().name);
      else if (!call.takesText && !b.argument.empty())
        fault("click handler " + std::string(target->className()) + "." + b.method +
              " takes no argument, but the button passes '" + b.argument + "'");
    }
  }
  for (const auto& ch : o.children()) faults += checkObject(scene, *ch);
  return faults;
}
}  // namespace

int Engine::checkBindings(const Scene& scene) const {
  int faults = 0;
  for (const auto& root : scene.roots()) faults += checkObject(scene, *root);
  return faults;
}

// ---- activation ----

void Engine::refreshActive(GameObject& obj) {
  bool parentActive =
      obj.parent_ ? obj.parent_->activeInHierarchy_ : (obj.scene_ != nullptr && obj.scene_->live_);
  bool want = obj.activeSelf_ && parentActive && !obj.destroying_;
  if (want == obj.activeInHierarchy_) return;
  activateSubtree(obj, want);
}

void Engine::activateSubtree(GameObject& obj, bool active) {
  if (obj.activeInHierarchy_ == active) return;
  if (active && (!obj.activeSelf_ || obj.destroying_)) return;
  obj.activeInHierarchy_ = active;
  Ref<GameObject> self(&obj);
  // Components first (parent before children). A component added by one of these hooks is
  // awoken and enabled by AddComponent itself, so the pass covers only those present now.
  const size_t present = obj.components_.size();
  for (size_t i = 0; i < present && i < obj.components_.size() && self; ++i) {
    Component& c = *obj.components_[i];
    if (c.destroying_) continue;
    if (active) {
      if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
      }
      if (c.enabled_ && obj.activeInHierarchy_) {
        queueStart(c);
        c.OnEnable();
      }
    } else {
      if (c.awoken_ && c.enabled_) c.OnDisable();
      if (c.hadRoutines_) stopRoutines(c);
    }
    if (!self || obj.activeInHierarchy_ != active) return;  // a hook changed our state
  }
  for (size_t i = 0; i < obj.children_.size() && self; ++i) {
    GameObject& ch = *obj.children_[i];
    if (active)
      refreshActive(ch);
    else
      activateSubtree(ch, false);
  }
}

// ---- components ----

void Engine::registerComponent(Component& c) {
  if (c.hooks_.update) {
    c.updateSlot_ = static_cast<uint32_t>(updateList_.size());
    updateList_.push_back(&c);
  }
  if (c.hooks_.fixedUpdate) {
    c.fixedSlot_ = static_cast<uint32_t>(fixedList_.size());
    fixedList_.push_back(&c);
  }
}

void Engine::queueStart(Component& c) {
  if (c.started_ || c.startQueued_ || !(c.hooks_.start || c.hooks_.update)) return;
  c.startQueued_ = true;
  c.startSlot_ = static_cast<uint32_t>(pendingStart_.size());
  pendingStart_.push_back(&c);
}

namespace {
// Empties `c`'s place in `list` (constant time); the list is compacted at the end of the frame.
bool clearSlot(std::vector<Component*>& list, uint32_t& slot, const Component& c) {
  if (slot == UINT32_MAX) return false;
  if (slot < list.size() && list[slot] == &c) list[slot] = nullptr;
  slot = UINT32_MAX;
  return true;
}
}  // namespace

void Engine::unregisterComponent(Component& c) {
  bool cleared = clearSlot(updateList_, c.updateSlot_, c);
  cleared |= clearSlot(fixedList_, c.fixedSlot_, c);
  clearSlot(pendingStart_, c.startSlot_, c);
  c.startQueued_ = false;
  if (cleared) listsDirty_ = true;
  if (c.hadRoutines_) {
    stopRoutines(c);
    if (!resuming_) sweepRoutines();
  }
  if (c.hadInvokes_) cancelInvokes(c);
}

void Engine::compactLists() {
  if (!listsDirty_) return;
  auto compact = [](std::vector<Component*>& list, uint32_t Component::*slot) {
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<uint32_t>(i);
  };
  compact(updateList_, &Component::updateSlot_);
  compact(fixedList_, &Component::fixedSlot_);
  listsDirty_ = false;
}

void Engine::queueDestroy(GameObject& obj) {
  if (obj.destroying_) return;
  destroyObjects_.emplace_back(&obj);
}

void Engine::queueDestroy(Component& c) {
  if (c.destroying_) return;
  destroyComponents_.emplace_back(&c);
}

void Engine::markDestroying(GameObject& o) {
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
    obj.scene_->detachRoot(obj).reset();
  }
  structureChanged();
}

void Engine::flushDestroys() {
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || c->destroying_) continue;
      GameObject& o = c->gameObject();
      if (c->awoken_ && c->enabled_ && o.activeInHierarchy_) c->OnDisable();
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

// ---- sequences and delayed calls ----

void Engine::startRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (!owner.gameObject().activeInHierarchy()) {
    // A sequence cannot start on an inactive object.
    h.destroy();
    return;
  }
  owner.hadRoutines_ = true;
  routines_.push_back({Ref<Component>(&owner), &owner, h});
  // Run to the first wait right away.
  size_t index = routines_.size() - 1;
  bool wasResuming = std::exchange(resuming_, true);
  h.resume();
  resuming_ = wasResuming;
  if (h.done()) {
    routines_[index].stopped = true;
    routinesStopped_ = true;
  }
  if (!resuming_) sweepRoutines();
}

void Engine::stopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.ownerKey == &owner && !r.stopped) {
      r.stopped = true;
      routinesStopped_ = true;
    }
}

void Engine::sweepRoutines() {
  if (!routinesStopped_) return;
  routinesStopped_ = false;
  for (auto& r : routines_)
    if (r.stopped && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Engine::routinePass() {
  resuming_ = true;
  const size_t count = routines_.size();  // only the sequences that existed when the pass began
  for (size_t i = 0; i < count; ++i) {
    if (routines_[i].stopped) continue;
    Component* owner = routines_[i].owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      routines_[i].stopped = true;
      routinesStopped_ = true;
      continue;
    }
    auto& p = routines_[i].handle.promise();
    bool due = p.kind == WaitKind::NextFrame ||
               (p.kind == WaitKind::GameTime && gameTime_ + kClockEpsilon >= p.until) ||
               (p.kind == WaitKind::RealTime && realTime_ + kClockEpsilon >= p.until);
    if (!due) continue;
    // `routines_` may grow while this runs; take the entry by index each time.
    Routine::Handle h = routines_[i].handle;
    h.resume();
    if (h.done()) {
      routines_[i].stopped = true;
      routinesStopped_ = true;
    }
  }
  resuming_ = false;
  sweepRoutines();
}

void Engine::invoke(Component& owner, std::string_view method, float seconds) {
  // The name is checked when the call is asked for, so a misspelt operation shows at once.
  if (!findMethod(owner, method)) {
    Log::error("Trying to Invoke method: " + std::string(owner.className()) + "." +
               std::string(method) + " couldn't be called.");
    return;
  }
  owner.hadInvokes_ = true;
  invokes_.push_back({Ref<Component>(&owner), &owner, std::string(method), gameTime_ + seconds});
}

void Engine::cancelInvokes(const Component& owner) {
  for (auto& i : invokes_)
    if (i.ownerKey == &owner) i.owner.reset();
}

void Engine::invokePass() {
  if (invokes_.empty()) return;
  const size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!invokes_[i].owner || gameTime_ + kClockEpsilon < invokes_[i].due) continue;
    Component* c = invokes_[i].owner.get();
    std::string method = invokes_[i].method;
    invokes_[i].owner.reset();
    MethodCall call = findMethod(*c, method);
    if (call)
      call.call("");
    else
      Log::error("Trying to Invoke method: " + std::string(c->className()) + "." + method +
                 " couldn't be called.");
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.owner; });
}

// ---- frame ----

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
void Engine::queueTouchMove(float dx, float dy) {
  queueInput({.type = InputEvent::Type::TouchMove, .x = dx, .y = dy});
}
void Engine::queueFocus(bool focused) {
  queueInput({.type = InputEvent::Type::FocusChange, .down = focused});
}

void Engine::deliverMessages() {
  while (!messages_.empty()) {
    HostMessage m = std::move(messages_.front());
    messages_.pop_front();
    GameObject* target = GameObject::Find(m.object);
    if (!target) {
      Log::error("host message " + m.method + ": no object named \"" + m.object + "\"");
      continue;
    }
    bool received = false;
    for (size_t i = 0; i < target->components().size(); ++i) {
      Component& c = *target->components()[i];
      if (MethodCall call = findMethod(c, m.method)) {
        received = true;
        call.call(m.text);
      }
    }
    if (!received) Log::error("host message " + m.method + " has no receiver on " + m.object);
  }
}

void Engine::fixedSteps() {
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  while (fixedAccumulator_ + kClockEpsilon >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= kFixedStep;
    ++steps;
    inFixed_ = true;
    const size_t count = fixedList_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = fixedList_[i];
      if (c && c->awoken_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    physics_->step();
    inFixed_ = false;
  }
  if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kFixedStep) fixedAccumulator_ = 0;
}

void Engine::sendPress(GameObject& o, bool press) {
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

void Engine::pointerEvent(const InputEvent& ev) {
  if (ev.pointer < 0 || ev.pointer >= kMaxPointers) return;  // more fingers than we follow
  input.pointerX = ev.x;
  input.pointerY = ev.y;
  PointerCapture& capture = captures_[static_cast<size_t>(ev.pointer)];
  const uint32_t bit = 1u << ev.pointer;
  heldPointers_ =
      ev.type == InputEvent::Type::PointerDown ? heldPointers_ | bit : heldPointers_ & ~bit;
  input.touchCount = std::max(input.touchCount, heldCount());
  if (ev.type == InputEvent::Type::PointerDown) {
    capture = {};
    // Interactable UI first: a button over the fridge takes the tap, and a showing modal layer
    // keeps it from every button and collider beneath it.
    bool blocked = false;
    Button* b = renderer_->pickButton(ev.x, ev.y, &blocked);
    if (b || blocked) {
      capture.button = b;
      observe(ev, {});
      return;
    }
    Camera* cam = renderer_->mainCamera();
    Vector3 w = cam ? cam->screenToWorld(ev.x, ev.y) : Vector3{};
    Collider* hit = cam ? physics_->pick(w.x, w.y) : nullptr;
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
    const bool click = renderer_->pickButton(ev.x, ev.y) == b;
    observe(ev, {.clicked = click ? b : nullptr});
    if (click) b->click();
  } else if (GameObject* o = taken.object.get()) {
    observe(ev, {.released = o});
    sendPress(*o, false);  // the collider that took the press, wherever the pointer is now
  } else {
    observe(ev, {});
  }
}

void Engine::clickForCue(const InputEvent& ev, ButtonCue cue) {
  Button* b = renderer_->topButtonFor(cue);
  observe(ev, {.clicked = b});
  if (b) b->click();
}

void Engine::resolveInput() {
  if (inputQueue_.empty()) return;
  // Events queued while these run (a handler that queues a click) wait for the next frame.
  inputWork_.swap(inputQueue_);
  for (const InputEvent& ev : inputWork_) {
    switch (ev.type) {
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::PointerUp:
        pointerEvent(ev);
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
        bool& held = input.keys[static_cast<int>(ev.key)];
        const bool pressed = ev.down && !held;
        held = ev.down;
        // The phone's back key acts once per press, on the button that answers it.
        if (pressed && ev.key == Key::Escape)
          clickForCue(ev, ButtonCue::BackKey);
        else
          observe(ev, {});
        break;
      }
      case InputEvent::Type::TouchMove:
        observe(ev, {});
        input.touchCount = std::max(1, heldCount());
        input.touchDeltaX += ev.x;
        input.touchDeltaY += ev.y;
        break;
      case InputEvent::Type::FocusChange:
        if (!ev.down)
          clickForCue(ev, ButtonCue::FocusLost);
        else
          observe(ev, {});
        break;
    }
  }
  inputWork_.clear();
}

void Engine::updatePass() {
  // Every component that is due to start starts before any Update of this frame. A Start may
  // activate more objects: their components join the end of the list and start too.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    pendingStart_[i] = nullptr;
    c->startSlot_ = Component::kNoSlot;
    c->startQueued_ = false;
    // One that went inactive again is queued anew when it comes back.
    if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
  const size_t count = updateList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Engine::frame(double realDt) {
  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(realDt);
  deltaTime_ = static_cast<float>(realDt) * timeScale;
  realTime_ += realDt;
  gameTime_ += static_cast<double>(deltaTime_);

  host_->takeForeignReports();
  if (!messages_.empty()) deliverMessages();
  fixedSteps();
  resolveInput();
  updatePass();
  invokePass();
  if (!routines_.empty()) routinePass();
  renderer_->render();
  if (audio_) audio_->update(unscaledDeltaTime_);
  for (auto& s : systems_) s();
  if (!destroyComponents_.empty() || !destroyObjects_.empty()) flushDestroys();
  compactLists();
  prefs_->retryPending(realTime_);

  // Fingers still down count as touches in the next frame; movement is per frame.
  input.touchCount = heldCount();
  input.touchDeltaX = input.touchDeltaY = 0;
  inFrame_ = false;
  if (pendingLoad_ >= 0) applyLoad(std::exchange(pendingLoad_, -1));
  compactLists();
  if (inputObserver_) inputObserver_->frameDone();
}

// ---- facades ----

std::string SceneManager::activeSceneName() {
  Scene* s = Engine::current().activeScene();
  return s ? s->name() : std::string();
}

int SceneManager::activeSceneBuildIndex() {
  Scene* s = Engine::current().activeScene();
  return s ? s->buildIndex() : -1;
}

void Application::Quit() {
  Log::line("app", "quit");
  Engine::current().requestQuit();
}

}  // namespace engine
