// The physics step: overlapping pairs by sweep and prune, trigger-stay and contact-begin calls.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// Keeps the colliders and runs the overlap step. Events are collected during the step and
/// dispatched after it, so handlers may switch colliders without disturbing the pass.
class PhysicsWorld {
 public:
  void add(Collider& c);
  void remove(Collider& c);
  /// One fixed step: find pairs among enabled colliders of active objects, then call
  /// OnTriggerStay on both sides of pairs with a trigger and OnCollisionEnter when a solid pair
  /// starts to touch.
  void step();
  /// The collider under world point (x, y) nearest to the camera (smallest depth), or nullptr.
  Collider* pick(float x, float y) const;

 private:
  struct Pair {
    Collider* a;
    Collider* b;
  };
  void compact();

  std::vector<Collider*> colliders_;  ///< removed ones are null until the next step
  bool holes_ = false;
  std::vector<Pair> stays_;
  std::vector<Pair> begins_;
  std::vector<uint64_t> touching_;  ///< sorted ids of solid pairs touching after the last step
  std::vector<uint64_t> touchingNow_;
  std::vector<std::pair<Aabb, Collider*>> scratch_;
};

}  // namespace engine
