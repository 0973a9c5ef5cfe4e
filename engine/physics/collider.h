// Axis-aligned box colliders: pressed by taps, overlapped by other colliders.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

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
};

/// Base of colliders; the physics world keeps every live one.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;
  bool isTrigger = false;
  /// The collider's box in world space (rotation is ignored: boxes stay axis-aligned).
  virtual Aabb worldBounds() const = 0;
  /// Stable id for pair bookkeeping (never reused within a run).
  uint32_t colliderId() const { return id_; }

 private:
  friend class PhysicsWorld;
  uint32_t id_;
  uint32_t slot_ = UINT32_MAX;  ///< place in the physics world's list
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
