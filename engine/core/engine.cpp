// The engine instance and its frame loop.
//
// One frame, in this order (Engine::frame):
//   1. clocks advance (real time, and game time scaled by the time scale)
//   2. host messages queued since the last frame are delivered
//   3. fixed steps of 0.02 s of game time (none while the time scale is 0, at most 8):
//      FixedUpdate of every component, then the physics step and its trigger/contact calls
//   4. queued presses and releases reach their objects (OnMouseDown / OnMouseUp)
//   5. Start of components that have not started, then Update of every component
//   6. delayed calls that are due
//   7. one resume pass over the timed sequences that existed when the pass began
//   8. frame systems (animation, audio, visibility)
//   9. destroyed objects and components are removed
//  10. a scene load requested during the frame takes effect
#include "engine/core/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/physics/physics_world.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/host_activity.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"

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
      physics_(std::make_unique<PhysicsWorld>()),
      prefs_(std::make_unique<PrefStore>("")),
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
  if (!inFrame_) {
    int i = std::exchange(pendingLoad_, -1);
    applyLoad(i);
  }
  return true;
}

bool Engine::start(std::string_view firstScene) {
  if (!loadScene(firstScene)) return false;
  if (!started_) {
    started_ = true;
    if (startupHook_) startupHook_();
  }
  return true;
}

void Engine::applyLoad(int buildIndex) {
  // Unload the current scene: objects are disabled and destroyed, sequences end with them.
  if (active_) {
    std::unique_ptr<Scene> old = std::move(active_);
    for (size_t i = 0; i < old->roots_.size(); ++i) activateSubtree(*old->roots_[i], false);
    for (size_t i = 0; i < old->roots_.size(); ++i) {
      markDestroying(*old->roots_[i]);
      callOnDestroy(*old->roots_[i]);
    }
    old.reset();
    sweepRoutines();
  }
  const SceneEntry& entry = registry_[static_cast<size_t>(buildIndex)];
  active_ = std::make_unique<Scene>(entry.name, buildIndex);
  if (entry.builder) entry.builder(*active_);
  Log::line("scene", entry.name);
  active_->live_ = true;
  // Activate in hierarchy order; an Awake may move or deactivate later objects.
  std::vector<Ref<GameObject>> roots;
  for (auto& r : active_->roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (GameObject* o = r.get(); o && o->scene_ == active_.get()) refreshActive(*o);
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
      if (c.enabled_ && obj.activeInHierarchy_) c.OnEnable();
    } else {
      if (c.awoken_ && c.enabled_) c.OnDisable();
      stopRoutines(c);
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
  c.registryIndex_ = components_.size();
  components_.push_back(&c);
  pendingStart_.push_back(&c);
}

void Engine::unregisterComponent(Component& c) {
  if (c.registryIndex_ < components_.size() && components_[c.registryIndex_] == &c)
    components_[c.registryIndex_] = nullptr;
  auto st = std::find(pendingStart_.begin(), pendingStart_.end(), &c);
  if (st != pendingStart_.end()) *st = nullptr;
  componentsDirty_ = true;
  stopRoutines(c);
  cancelInvokes(c);
  if (!resuming_) sweepRoutines();
}

void Engine::compactComponents() {
  if (!componentsDirty_) return;
  std::erase(components_, nullptr);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
  std::erase(pendingStart_, nullptr);
  componentsDirty_ = false;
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
  routines_.push_back({Ref<Component>(&owner), &owner, h});
  // Run to the first wait right away.
  size_t index = routines_.size() - 1;
  bool wasResuming = std::exchange(resuming_, true);
  h.resume();
  resuming_ = wasResuming;
  if (h.done()) routines_[index].stopped = true;
  if (!resuming_) sweepRoutines();
}

void Engine::stopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.ownerKey == &owner) r.stopped = true;
}

void Engine::sweepRoutines() {
  for (auto& r : routines_)
    if (r.stopped && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Engine::resume(RoutineEntry& e) {
  Routine::Handle h = e.handle;
  h.resume();
  if (h.done()) e.stopped = true;
}

void Engine::routinePass() {
  resuming_ = true;
  const size_t count = routines_.size();  // only the sequences that existed when the pass began
  for (size_t i = 0; i < count; ++i) {
    if (routines_[i].stopped) continue;
    Component* owner = routines_[i].owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      routines_[i].stopped = true;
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
    if (h.done()) routines_[i].stopped = true;
  }
  resuming_ = false;
  sweepRoutines();
}

void Engine::invoke(Component& owner, std::string_view method, float seconds) {
  invokes_.push_back({Ref<Component>(&owner), &owner, std::string(method), gameTime_ + seconds});
}

void Engine::cancelInvokes(const Component& owner) {
  for (auto& i : invokes_)
    if (i.ownerKey == &owner) i.owner.reset();
}

void Engine::invokePass() {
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

void Engine::queuePress(GameObject& obj) {
  pointer_.push_back({Ref<GameObject>(&obj), true});
}
void Engine::queueRelease(GameObject& obj) {
  pointer_.push_back({Ref<GameObject>(&obj), false});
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
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components_[i];
      if (c && c->awoken_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    physics_->step();
    inFixed_ = false;
  }
  if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kFixedStep) fixedAccumulator_ = 0;
}

void Engine::dispatchPointer() {
  auto events = std::move(pointer_);
  pointer_.clear();
  for (auto& ev : events) {
    GameObject* o = ev.target.get();
    if (!o || !o->activeInHierarchy()) continue;
    Ref<GameObject> keep(o);
    for (size_t i = 0; i < o->components().size() && keep; ++i) {
      Component& c = *o->components()[i];
      if (!c.isActiveAndEnabled()) continue;
      if (ev.press)
        c.OnMouseDown();
      else
        c.OnMouseUp();
    }
  }
}

void Engine::updatePass() {
  // Every component that is due to start starts before any Update of this frame.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    pendingStart_[i] = nullptr;
    c->Start();
  }
  std::erase(pendingStart_, nullptr);
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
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

  deliverMessages();
  fixedSteps();
  dispatchPointer();
  updatePass();
  invokePass();
  routinePass();
  for (auto& s : systems_) s();
  flushDestroys();
  compactComponents();

  input.touchCount = 0;
  input.touchDeltaX = input.touchDeltaY = 0;
  inFrame_ = false;
  if (pendingLoad_ >= 0) applyLoad(std::exchange(pendingLoad_, -1));
  compactComponents();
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
