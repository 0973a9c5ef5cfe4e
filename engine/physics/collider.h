// Axis-aligned box colliders: pressed by taps, overlapped by other colliders.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;

/// World-space axis-aligned box.
struct Aabb {
  Vector3 min, max;
  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  bool containsXY(float x, float y) const {
    return x >= min.x && x <= max.x && y >= min.y && y <= max.y;
  }
  friend bool operator==(const Aabb& a, const Aabb& b) = default;
};

/// Base of colliders; the physics world keeps every live one. A collider takes part in the
/// world's steps from its OnEnable to its OnDisable (while it is enabled and its object active);
/// the two are final, so no collider class can leave the world's list behind.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;
  void OnEnable() final;
  void OnDisable() final;
  bool isTrigger = false;
  /// The collider's box in world space (rotation is ignored: boxes stay axis-aligned).
  virtual Aabb worldBounds() const = 0;
  /// Stable id for pair bookkeeping (never reused within a run).
  uint32_t colliderId() const { return id_; }

 private:
  friend class PhysicsWorld;
  uint32_t id_;
  PhysicsWorld* world_ = nullptr;  ///< the world of the engine it was made under, if any
  uint32_t slot_ = UINT32_MAX;     ///< place in that world's list
  uint32_t proxy_ = UINT32_MAX;    ///< the world's record of it while it takes part
};

/// A box given by its centre and size in the object's local space.
class BoxCollider final : public Collider {
 public:
  Vector3 center{};
  Vector3 size{1, 1, 1};
  Aabb worldBounds() const override;
  void describe(Inspector& in) override;
  std::string_view className() const override { return "BoxCollider"; }
};

}  // namespace engine
