// Scene loading: the scenes registered in build order, the active scene and the survive-load
// root, loads (at once between frames, after the frame during one) and the start-up hook.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class Engine;
class GameObject;

/// The start-up hook's load waits for the first frame, unless another load asked for before that
/// frame replaces it. Unloading a scene takes time linear in its size. The binding check
/// reports, as `[error] scene S: OBJECT: ...`, a handler whose target is gone, whose operation
/// the target does not describe, or that passes an argument to an operation taking none.
class SceneLoader {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  /// `engine` is the instance that owns this loader: loads wake and put away objects through it.
  explicit SceneLoader(Engine& engine);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(std::string_view name) const;
  /// Requests a load: at once between frames, after the frame during one (and while the
  /// start-up hook runs). Returns false (and logs an error) for an unknown scene.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  void setStartupHook(std::function<void()> hook) { startupHook_ = std::move(hook); }
  /// Loads the first scene at once, then runs the start-up hook (the first time only).
  bool start(std::string_view firstScene);
  /// Makes a load requested during the frame take effect (the frame's last step).
  void applyPendingLoad() {
    if (pendingLoad_ >= 0) applyLoad(std::exchange(pendingLoad_, -1));
  }

  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  /// Builds objects straight into the survive-load root, then wakes them in order.
  void buildRunObjects(const SceneBuilder& build);
  /// The survive-load root first, then the active scene.
  std::vector<Scene*> scenes() const;
  /// Visits every object depth-first in hierarchy order; `fn` returns false to stop.
  void forEachObject(const std::function<bool(GameObject&)>& fn) const;
  /// Puts every scene away (the engine going away): the active scene, then the root.
  void unloadAll();

 private:
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };

  void applyLoad(int buildIndex);
  /// Every button binding of `scene` that names no operation is one [error]; the count.
  int checkBindings(const Scene& scene) const;

  Engine& engine_;
  std::vector<SceneEntry> registry_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  int pendingLoad_ = -1;
  std::function<void()> startupHook_;
  bool started_ = false;
  bool holdLoads_ = false;
};

}  // namespace engine
