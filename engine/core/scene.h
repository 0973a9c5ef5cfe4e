// A scene: a named list of root objects with a build index.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

/// Holds the root objects of one loaded scene. Builders fill it; the engine makes it live.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  /// Creates a root object at the end of the root list.
  GameObject& create(std::string objectName);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// True once the scene's objects have been activated (Awake/OnEnable ran).
  bool live() const { return live_; }
  /// Finds an object by path "a/b/c" from a root (inactive objects included), or nullptr.
  GameObject* findPath(std::string_view path) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneLoader;
  std::unique_ptr<GameObject> detachRoot(GameObject& obj);
  void adoptRoot(std::unique_ptr<GameObject> obj);

  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
