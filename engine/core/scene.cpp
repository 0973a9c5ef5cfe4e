// Scene root lists and path lookup.
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

Scene::~Scene() {
  // Destroy roots last-first so later objects (which may refer to earlier ones) go first.
  while (!roots_.empty()) roots_.pop_back();
}

GameObject& Scene::create(std::string objectName) {
  auto obj = std::make_unique<GameObject>(std::move(objectName));
  // Taken before the move into the list, which leaves obj empty.
  GameObject& ref = *obj;
  obj->scene_ = this;
  roots_.push_back(std::move(obj));
  // Without a current engine the object is just stored. Otherwise the refresh comes last, when the
  // object already has its scene and its place among the roots.
  if (Engine* e = Engine::currentOrNull()) {
    e->structureChanged();
    if (live_) e->refreshActive(ref);
  }
  return ref;
}

// Passes ownership to the caller, or returns null if the object is not a root here; its scene
// pointer is left as it was.
std::unique_ptr<GameObject> Scene::detachRoot(GameObject& obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &obj; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  roots_.erase(it);
  return out;
}

void Scene::adoptRoot(std::unique_ptr<GameObject> obj) {
  roots_.push_back(std::move(obj));
}

// Walks one level per name: "A/B" takes the first root called A, then its first child called B. It
// does not go back to a second A if the first lacks B. Inactive objects match too, and an empty
// path gives null.
GameObject* Scene::findPath(std::string_view path) const {
  const std::vector<std::unique_ptr<GameObject>>* level = &roots_;
  GameObject* current = nullptr;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    current = nullptr;
    for (const auto& o : *level)
      if (o->name == part) {
        current = o.get();
        break;
      }
    if (!current) return nullptr;
    level = &current->children();
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current;
}

}  // namespace engine
