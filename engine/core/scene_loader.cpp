/*
 * A load request is only a build index in pendingLoad_; applyLoad does the work, at once or when
 * the frame's last step calls applyPendingLoad. The old scene is taken down completely before the
 * builder fills the new one, and new objects wake only after the whole hierarchy is built and its
 * button bindings checked. buildRunObjects keeps the same order of build, check and wake, but
 * hands its objects to the persistent scene, which loads leave in place.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/ui/ui.h"

namespace engine {

SceneLoader::SceneLoader(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  persistent_->live_ = true;
}

SceneLoader::~SceneLoader() = default;

// Leaves persistent_ null, so persistentScene and buildRunObjects, which dereference it, must not
// be called afterwards.
void SceneLoader::unloadAll() {
  active_.reset();
  persistent_.reset();
}

// The position in registry_ is the build index. A name registered twice keeps both entries, but
// loading by name finds the first.
void SceneLoader::registerScene(std::string name, SceneBuilder builder) {
  registry_.push_back({std::move(name), std::move(builder)});
}

bool SceneLoader::hasScene(std::string_view name) const {
  return std::any_of(registry_.begin(), registry_.end(), [&](auto& e) { return e.name == name; });
}

bool SceneLoader::loadScene(std::string_view name) {
  for (size_t i = 0; i < registry_.size(); ++i)
    if (registry_[i].name == name) return loadScene(static_cast<int>(i));
  Log::error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build");
  return false;
}

bool SceneLoader::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(registry_.size())) {
    Log::error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: it is not in the build");
    return false;
  }
  // A later request overwrites an earlier one, so of several made during a frame only the last is
  // loaded.
  pendingLoad_ = buildIndex;
  if (!engine_.inFrame_ && !holdLoads_) applyPendingLoad();
  return true;
}

bool SceneLoader::start(std::string_view firstScene) {
  if (!loadScene(firstScene)) return false;
  if (!started_) {
    // Set before the hook runs, so a hook that calls start itself does not run the hook again.
    started_ = true;
    // A load the hook asks for takes effect after the first frame, as one asked for during a
    // frame does: the first scene runs its first frame before it is replaced.
    holdLoads_ = true;
    if (startupHook_) startupHook_();
    holdLoads_ = false;
  }
  return true;
}

void SceneLoader::applyLoad(int buildIndex) {
  // Unload the current scene: objects are disabled and destroyed, sequences end with them.
  if (active_) {
    PhysicsWorld& physics = engine_.physics();
    // Until endBulkRemoval, colliders that leave are only collected; the grid is then rebuilt once
    // instead of being edited for each of them.
    physics.beginBulkRemoval();
    // From here until the new scene is made, activeScene returns null and scenes lists the
    // persistent scene alone, also for hooks that run during the takedown.
    std::unique_ptr<Scene> old = std::move(active_);
    // All roots are deactivated before the first is marked as destroying. The size is read on each
    // turn because hooks may change roots_.
    for (size_t i = 0; i < old->roots_.size(); ++i) engine_.activateSubtree(*old->roots_[i], false);
    for (size_t i = 0; i < old->roots_.size(); ++i) {
      Engine::markDestroying(*old->roots_[i]);
      Engine::callOnDestroy(*old->roots_[i]);
    }
    old.reset();
    engine_.scheduler_.sweepRoutines();
    physics.endBulkRemoval();
  }
  const SceneEntry& entry = registry_[static_cast<size_t>(buildIndex)];
  active_ = std::make_unique<Scene>(entry.name, buildIndex);
  if (entry.builder) entry.builder(*active_);
  engine_.structureChanged();
  checkBindings(*active_);
  Log::line("scene", entry.name);
  active_->live_ = true;
  // Activate in hierarchy order; an Awake may move or deactivate later objects.
  std::vector<Ref<GameObject>> roots;
  // Waking runs component code that can change roots_, so the walk uses its own list of Refs. A
  // root destroyed meanwhile yields null, and one moved to another scene fails the scene_ test;
  // both are skipped.
  for (auto& r : active_->roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (GameObject* o = r.get(); o && o->scene_ == active_.get()) engine_.refreshActive(*o);
}

void SceneLoader::buildRunObjects(const SceneBuilder& build) {
  // A separate scene keeps the new roots apart from those already in persistent_, so only the new
  // ones are checked and woken.
  Scene staging(persistent_->name(), -1);
  if (build) build(staging);
  checkBindings(staging);
  std::vector<Ref<GameObject>> moved;
  for (auto& root : staging.roots_) {
    // Must come before adoptRoot, which takes the pointer out of root.
    root->setSceneRecursive(persistent_.get());
    moved.emplace_back(root.get());
    persistent_->adoptRoot(std::move(root));
  }
  staging.roots_.clear();
  engine_.structureChanged();
  for (auto& r : moved)
    if (GameObject* o = r.get()) engine_.refreshActive(*o);
}

std::vector<Scene*> SceneLoader::scenes() const {
  std::vector<Scene*> out{persistent_.get()};
  if (active_) out.push_back(active_.get());
  return out;
}

namespace {
// A false from fn travels up through the recursion, so siblings and ancestors' later children are
// skipped too.
bool visit(GameObject& o, const std::function<bool(GameObject&)>& fn) {
  if (!fn(o)) return false;
  for (size_t i = 0; i < o.children().size(); ++i)
    if (!visit(*o.children()[i], fn)) return false;
  return true;
}

// Each binding adds at most one fault: without a target the other tests cannot be made. An
// operation that takes text passes even when the argument is empty.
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

// The scene list is taken once before the walk, so fn must not trigger a load that frees the
// active scene.
void SceneLoader::forEachObject(const std::function<bool(GameObject&)>& fn) const {
  for (Scene* s : scenes())
    for (size_t i = 0; i < s->roots().size(); ++i)
      if (!visit(*s->roots()[i], fn)) return;
}

// Faults are logged and counted, but both callers ignore the count, so a scene with bad bindings
// still loads.
int SceneLoader::checkBindings(const Scene& scene) const {
  int faults = 0;
  for (const auto& root : scene.roots()) faults += checkObject(scene, *root);
  return faults;
}

}  // namespace engine
