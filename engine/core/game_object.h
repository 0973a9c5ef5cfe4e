// Game objects and their transforms: the scene hierarchy.
#pragma once

#include <atomic>
#include <cstddef>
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

/// A flag a transform raises when it or one above it moves: what is drawn from the object (a
/// mesh renderer) keeps one, linked on the object, and looks at its pose again only when raised.
struct MoveFlag {
  bool moved = true;
  MoveFlag* next = nullptr;
  bool linked = false;
};

/// Where an object stands in the world: position, rotation about z (degrees), scale.
struct WorldPose {
  Vector3 position;
  float rotationZ = 0;
  Vector3 scale{1, 1, 1};
};

/// Position, rotation about z and scale of an object relative to its parent.
///
/// The world pose is worked out when it is asked for and kept until this transform or one above
/// it moves: a move marks the transforms below it stale (and the mesh renderers on them moved),
/// so a frame over objects that stand still works out nothing and the renderer looks again only
/// at what moved. Stale implies stale below, so a second move of a stale transform costs nothing.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  const Vector3& localPosition() const { return localPosition_; }
  float localRotationZ() const { return localRotationZ_; }  ///< degrees
  const Vector3& localScale() const { return localScale_; }
  void setLocalPosition(Vector3 v) {
    if (v == localPosition_) return;
    localPosition_ = v;
    moved();
  }
  void setLocalRotationZ(float degrees) {
    if (degrees == localRotationZ_) return;
    localRotationZ_ = degrees;
    moved();
  }
  void setLocalScale(Vector3 v) {
    if (v == localScale_) return;
    localScale_ = v;
    moved();
  }

  /// World position, rotation and scale together (parent transforms applied).
  const WorldPose& worldPose() const { return stale_ ? refresh() : pose_; }
  /// World position (parent transforms applied).
  Vector3 position() const { return worldPose().position; }
  void setPosition(Vector3 world);
  /// World rotation about z, degrees.
  float rotationZ() const { return worldPose().rotationZ; }
  /// Product of the scales up the parent chain.
  Vector3 lossyScale() const { return worldPose().scale; }
  /// Moves along the object's own axes (rotation applied, as a "self space" translate).
  void Translate(Vector3 delta);

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  /// The direct child of that name, or nullptr.
  Transform* Find(std::string_view childName) const;

 private:
  friend class GameObject;
  /// Marks this transform and everything below it stale.
  void moved();
  const WorldPose& refresh() const;  // works out pose_ from the parent's
  GameObject& owner_;
  Vector3 localPosition_{};
  float localRotationZ_ = 0;
  Vector3 localScale_{1, 1, 1};
  mutable bool stale_ = true;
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

  /// Objects alive in the process now (made and not yet destroyed), for soak checks.
  static std::size_t liveCount() { return instances_.load(std::memory_order_relaxed); }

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
  /// Links `flag` to this object (once) / unlinks it: it is raised whenever the transform moves.
  void linkMoveFlag(MoveFlag& flag);
  void unlinkMoveFlag(MoveFlag& flag);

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
  friend class Transform;
  void attach(std::unique_ptr<Component> c, ComponentHooks hooks);
  /// Marks this object's transform and those below stale, and their mesh renderers moved.
  void markMoved();
  void setSceneRecursive(Scene* s);

  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  uint32_t hierarchyOrder_ = 0;    ///< place in hierarchy order, kept by the renderer
  MoveFlag* moveFlags_ = nullptr;  // raised when the transform moves (linked through `next`)
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  static inline std::atomic<std::size_t> instances_{0};
};

}  // namespace engine
