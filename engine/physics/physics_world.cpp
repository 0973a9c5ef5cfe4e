// Colliders, the sweep-and-prune overlap step and picking.
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {
uint32_t g_nextColliderId = 1;

uint64_t pairKey(const Collider& a, const Collider& b) {
  uint64_t x = a.colliderId(), y = b.colliderId();
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

bool takesPart(const Collider& c) {
  return c.isActiveAndEnabled();
}
}  // namespace

Collider::Collider() : id_(g_nextColliderId++) {
  if (Engine* e = Engine::currentOrNull()) e->physics().add(*this);
}

Collider::~Collider() {
  if (Engine* e = Engine::currentOrNull()) e->physics().remove(*this);
}

Aabb BoxCollider::worldBounds() const {
  const WorldPose w = transform().worldPose();
  const Vector3 s = w.scale;
  Vector3 c = w.position + rotateZ(Vector3::scale(center, s), w.rotationZ);
  Vector3 half = Vector3::scale(size, s) * 0.5f;
  half = {std::abs(half.x), std::abs(half.y), std::abs(half.z)};
  return {c - half, c + half};
}

void BoxCollider::describe(Inspector& in) {
  in.field("center", center);
  in.field("size", size);
  in.field("isTrigger", isTrigger);
}

void PhysicsWorld::add(Collider& c) {
  c.slot_ = static_cast<uint32_t>(colliders_.size());
  colliders_.push_back(&c);
}

void PhysicsWorld::remove(Collider& c) {
  // Constant time: unloading a scene removes every collider, one by one.
  if (c.slot_ < colliders_.size() && colliders_[c.slot_] == &c) {
    colliders_[c.slot_] = nullptr;
    holes_ = true;
  }
  c.slot_ = UINT32_MAX;
}

void PhysicsWorld::compact() {
  if (!holes_) return;
  std::erase(colliders_, nullptr);
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = static_cast<uint32_t>(i);
  holes_ = false;
}

void PhysicsWorld::step() {
  compact();
  scratch_.clear();
  for (Collider* c : colliders_)
    if (takesPart(*c)) scratch_.emplace_back(c->worldBounds(), c);
  // Sweep and prune along the axis the boxes spread most on (rows of slots share x, columns y):
  // sort by the low edge, compare while intervals overlap.
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (const auto& [box, c] : scratch_) {
    lo[0] = std::min(lo[0], box.min.x);
    hi[0] = std::max(hi[0], box.max.x);
    lo[1] = std::min(lo[1], box.min.y);
    hi[1] = std::max(hi[1], box.max.y);
  }
  const bool alongY = hi[1] - lo[1] > hi[0] - lo[0];
  auto low = [alongY](const Aabb& b) { return alongY ? b.min.y : b.min.x; };
  auto high = [alongY](const Aabb& b) { return alongY ? b.max.y : b.max.x; };
  std::sort(scratch_.begin(), scratch_.end(),
            [&](const auto& a, const auto& b) { return low(a.first) < low(b.first); });
  stays_.clear();
  begins_.clear();
  touchingNow_.clear();
  for (size_t i = 0; i < scratch_.size(); ++i) {
    const Aabb& a = scratch_[i].first;
    for (size_t j = i + 1; j < scratch_.size() && low(scratch_[j].first) <= high(a); ++j) {
      if (!a.overlaps(scratch_[j].first)) continue;
      Collider* ca = scratch_[i].second;
      Collider* cb = scratch_[j].second;
      if (&ca->gameObject() == &cb->gameObject()) continue;
      if (ca->isTrigger || cb->isTrigger) {
        stays_.push_back({ca, cb});
      } else {
        uint64_t key = pairKey(*ca, *cb);
        touchingNow_.push_back(key);
        if (!std::binary_search(touching_.begin(), touching_.end(), key))
          begins_.push_back({ca, cb});
      }
    }
  }
  std::sort(touchingNow_.begin(), touchingNow_.end());
  touching_.swap(touchingNow_);
  // Dispatch after the step; a handler may disable or destroy colliders, so re-check each side.
  auto send = [](std::vector<Pair>& pairs, bool stay) {
    for (const Pair& p : pairs) {
      Ref<Collider> a(p.a), b(p.b);
      for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? a.get() : b.get();
        Collider* other = side == 0 ? b.get() : a.get();
        if (!self || !other) break;
        GameObject& o = self->gameObject();
        for (size_t i = 0; i < o.components().size(); ++i) {
          Component& c = *o.components()[i];
          if (!c.isActiveAndEnabled()) continue;
          if (stay)
            c.OnTriggerStay(*other);
          else
            c.OnCollisionEnter(*other);
          if (!a || !b) break;
        }
      }
    }
  };
  send(stays_, true);
  send(begins_, false);
}

Collider* PhysicsWorld::pick(float x, float y) const {
  Collider* best = nullptr;
  float bestDepth = 0;
  for (Collider* c : colliders_) {
    if (!c || !takesPart(*c)) continue;
    Aabb b = c->worldBounds();
    if (!b.containsXY(x, y)) continue;
    if (!best || b.min.z < bestDepth) {
      best = c;
      bestDepth = b.min.z;
    }
  }
  return best;
}

}  // namespace engine
