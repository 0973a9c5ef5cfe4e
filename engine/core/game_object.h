// Game objects and their transforms: the scene hierarchy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Scene;
class GameObject;

/// Where an object stands in the world: position, rotation about z (degrees), scale.
struct WorldPose {
  Vector3 position;
  float rotationZ = 0;
  Vector3 scale{1, 1, 1};
};

/// Position, rotation about z and scale of an object relative to its parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vector3 localPosition{};
  float localRotationZ = 0;  ///< degrees
  Vector3 localScale{1, 1, 1};

  /// World position, rotation and scale together (parent transforms applied).
  WorldPose worldPose() const;
  /// worldPose, worked out once for each `pass` (a number the caller never reuses once anything
  /// may have moved) and kept for the objects below: a pass over many objects under shared
  /// parents walks each parent once.
  const WorldPose& worldPoseIn(uint64_t pass) const {
    return posePass_ == pass ? pose_ : poseFor(pass);
  }
  /// World position (parent transforms applied).
  Vector3 position() const;
  void setPosition(Vector3 world);
  /// World rotation about z, degrees.
  float rotationZ() const;
  /// Product of the scales up the parent chain.
  Vector3 lossyScale() const;
  /// Moves along the object's own axes (rotation applied, as a "self space" translate).
  void Translate(Vector3 delta);

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  /// The direct child of that name, or nullptr.
  Transform* Find(std::string_view childName) const;

 private:
  const WorldPose& poseFor(uint64_t pass) const;  // works out pose_ for `pass`
  GameObject& owner_;
  mutable uint64_t posePass_ = 0;  // the pass `pose_` was worked out in
  mutable WorldPose pose_;
};

/// A named node of the hierarchy with components. Owned by its parent or by a scene root list.
///
/// `DontDestroyOnLoad` moves the object's root into the survive-load scene. The
/// active-in-hierarchy flag is cached and kept up to date as own flags and parents change.
class GameObject : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own active flag; (de)activation runs Awake/OnEnable or OnDisable down the subtree.
  void SetActive(bool on);

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  /// Creates a child at the end of the child list.
  GameObject& addChild(std::string childName);
  /// Moves this object under `newParent` (or to its scene's roots when null), keeping local values.
  void setParent(GameObject* newParent);
  Scene* scene() const { return scene_; }

  /// Adds a component; on an active object of a live scene it is awoken and enabled at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), hooksOf<T>());
    return ref;
  }
  /// First component of type T (or derived), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Component by class name, or nullptr.
  Component* componentByClass(std::string_view className) const;

  /// Place in hierarchy order as of the last frame the renderer saw (larger is later).
  uint32_t hierarchyOrder() const { return hierarchyOrder_; }

  /// Finds the first active object of that name in every loaded scene, or nullptr.
  static GameObject* Find(std::string_view name);
  /// Marks the object's root to survive scene loads.
  static void DontDestroyOnLoad(GameObject& obj);
  /// Destroys the object (and its subtree) at the end of the frame.
  static void Destroy(GameObject& obj);
  /// Destroys one component at the end of the frame.
  static void Destroy(Component& c);

 private:
  friend class Scene;
  friend class Engine;
  friend class SceneLoader;
  friend class Renderer;
  void attach(std::unique_ptr<Component> c, ComponentHooks hooks);
  void setSceneRecursive(Scene* s);

  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  uint32_t hierarchyOrder_ = 0;  ///< place in hierarchy order, kept by the renderer
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
