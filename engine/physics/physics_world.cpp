// Colliders, the grid of those taking part, the overlap step and picking.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {
uint32_t g_nextColliderId = 1;

// Cell size as a multiple of the median collider extent: a slot then spans one or two cells
// along each axis and a cell holds a few slots.
constexpr float kCellPerExtent = 1.5f;
// A collider spanning more cells than this goes on the list tested against every collider.
constexpr int64_t kMaxCellsPerProxy = 1024;
// Cell coordinates are clamped to this, so far-off or non-finite boxes still land in a cell.
constexpr float kCellLimit = 536870912.0f;  // 2^29
// Empty cells are dropped when they outnumber the occupied places this much.
constexpr size_t kSpareCells = 4096;

/// The larger side of a box in the plane; 0 for boxes that are not finite.
float extentOf(const Aabb& b) {
  const float e = std::max(b.max.x - b.min.x, b.max.y - b.min.y);
  return e < 1e30f ? e : 0.0f;  // NaN fails the test too
}

uint32_t hashCell(int32_t x, int32_t y) {
  uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  return static_cast<uint32_t>(k);
}
}  // namespace

// ---- colliders ----

Collider::Collider() : id_(g_nextColliderId++) {
  if (Engine* e = Engine::currentOrNull()) e->physics().add(*this);
}

Collider::~Collider() {
  if (world_) world_->remove(*this);
}

void Collider::OnEnable() {
  if (world_) world_->join(*this);
}

void Collider::OnDisable() {
  if (world_) world_->leave(*this);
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

// ---- registration and taking part ----

PhysicsWorld::~PhysicsWorld() {
  // Colliders that outlive the world (their engine went first) must not reach back into it.
  for (Collider* c : colliders_) {
    c->world_ = nullptr;
    c->slot_ = c->proxy_ = kNone;
  }
}

void PhysicsWorld::add(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  c.slot_ = static_cast<uint32_t>(colliders_.size());
  colliders_.push_back(&c);
}

void PhysicsWorld::remove(Collider& c) {
  if (c.world_ != this) return;
  // Constant time: unloading a scene removes every collider, one by one.
  leave(c);
  Collider* last = colliders_.back();
  colliders_[c.slot_] = last;
  last->slot_ = c.slot_;
  colliders_.pop_back();
  c.world_ = nullptr;
  c.slot_ = kNone;
  if (sending_) {
    removedWhileSending_.push_back(&c);
    removedSorted_ = false;
  }
}

void PhysicsWorld::join(Collider& c) {
  if (c.proxy_ != kNone) return;  // a hook may run twice when another one reactivates
  uint32_t p;
  if (!freeProxies_.empty()) {
    p = freeProxies_.back();
    freeProxies_.pop_back();
  } else {
    p = static_cast<uint32_t>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& proxy = proxies_[p];
  proxy = Proxy{};
  proxy.collider = &c;
  proxy.owner = &c.gameObject();
  proxy.id = c.colliderId();
  proxy.order = static_cast<uint32_t>(order_.size());
  c.proxy_ = p;
  // A joiner with a higher id than every other keeps the list sorted; else it waits in the tail.
  const bool sorted = tailFrom_ == order_.size();
  const bool last =
      order_.empty() || (order_.back() != kNone && proxies_[order_.back()].id < proxy.id);
  order_.push_back(p);
  if (sorted && last) tailFrom_ = order_.size();
}

void PhysicsWorld::leave(Collider& c) {
  if (c.proxy_ == kNone) return;
  const uint32_t p = c.proxy_;
  order_[proxies_[p].order] = kNone;
  ++holeCount_;
  proxies_[p].collider = nullptr;
  c.proxy_ = kNone;
  if (bulkDepth_ > 0) {
    bulkLeft_.push_back(p);  // still in its cells until the grid is laid anew
    return;
  }
  unplace(p);
  freeProxies_.push_back(p);
}

void PhysicsWorld::endBulkRemoval() {
  if (bulkDepth_ > 0) --bulkDepth_;
  if (bulkDepth_ == 0) flushBulk();
}

void PhysicsWorld::flushBulk() {
  if (bulkLeft_.empty()) return;
  tidyOrder();
  rebuild();  // clears every cell, then places the colliders still taking part
  for (uint32_t p : bulkLeft_) {
    proxies_[p].placed = Placed::No;
    freeProxies_.push_back(p);
  }
  bulkLeft_.clear();
}

void PhysicsWorld::tidyOrder() {
  if (holeCount_ == 0 && tailFrom_ == order_.size()) return;
  size_t kept = 0, tail = order_.size();
  for (size_t i = 0; i < order_.size(); ++i) {
    if (i == tailFrom_) tail = kept;
    if (order_[i] != kNone) order_[kept++] = order_[i];
  }
  tail = std::min(tail, kept);
  order_.resize(kept);
  holeCount_ = 0;
  auto byId = [this](uint32_t a, uint32_t b) { return proxies_[a].id < proxies_[b].id; };
  if (tail < kept) {
    std::sort(order_.begin() + static_cast<std::ptrdiff_t>(tail), order_.end(), byId);
    if (tail > 0 && byId(order_[tail], order_[tail - 1])) {
      mergeScratch_.resize(kept);
      std::merge(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(tail),
                 order_.begin() + static_cast<std::ptrdiff_t>(tail), order_.end(),
                 mergeScratch_.begin(), byId);
      order_.swap(mergeScratch_);
    }
  }
  tailFrom_ = order_.size();
  for (size_t i = 0; i < order_.size(); ++i) proxies_[order_[i]].order = static_cast<uint32_t>(i);
}

// ---- the grid ----

int32_t PhysicsWorld::cellOf(float v) const {
  float f = std::floor(v * invCell_);
  if (!(f > -kCellLimit)) f = -kCellLimit;
  if (f > kCellLimit) f = kCellLimit;
  return static_cast<int32_t>(f);
}

uint32_t PhysicsWorld::findCell(int32_t x, int32_t y) const {
  if (table_.empty()) return kNone;
  const size_t mask = table_.size() - 1;
  for (size_t i = hashCell(x, y) & mask;; i = (i + 1) & mask) {
    const uint32_t c = table_[i];
    if (c == kNone || (cells_[c].x == x && cells_[c].y == y)) return c;
  }
}

uint32_t PhysicsWorld::cellAt(int32_t x, int32_t y) {
  if ((cells_.size() + 1) * 2 > table_.size()) growTable();
  const size_t mask = table_.size() - 1;
  for (size_t i = hashCell(x, y) & mask;; i = (i + 1) & mask) {
    const uint32_t c = table_[i];
    if (c != kNone) {
      if (cells_[c].x == x && cells_[c].y == y) return c;
      continue;
    }
    table_[i] = static_cast<uint32_t>(cells_.size());
    cells_.push_back({x, y, {}});
    return table_[i];
  }
}

void PhysicsWorld::growTable() {
  table_.assign(std::max<size_t>(64, table_.size() * 2), kNone);
  const size_t mask = table_.size() - 1;
  for (size_t c = 0; c < cells_.size(); ++c) {
    size_t i = hashCell(cells_[c].x, cells_[c].y) & mask;
    while (table_[i] != kNone) i = (i + 1) & mask;
    table_[i] = static_cast<uint32_t>(c);
  }
}

template <class F>
void PhysicsWorld::forEachCell(const Proxy& p, F&& f) const {
  if (p.cellCount <= 4) {
    for (uint32_t k = 0; k < p.cellCount; ++k) f(p.cells[k]);
    return;
  }
  for (int32_t y = p.y0; y <= p.y1; ++y)
    for (int32_t x = p.x0; x <= p.x1; ++x) f(findCell(x, y));
}

void PhysicsWorld::place(uint32_t p) {
  Proxy& proxy = proxies_[p];
  const Aabb& b = proxy.box;
  proxy.x0 = cellOf(b.min.x);
  proxy.y0 = cellOf(b.min.y);
  proxy.x1 = cellOf(b.max.x);
  proxy.y1 = cellOf(b.max.y);
  extentSum_ += extentOf(b);
  ++placedCount_;
  const int64_t count = (static_cast<int64_t>(proxy.x1) - proxy.x0 + 1) *
                        (static_cast<int64_t>(proxy.y1) - proxy.y0 + 1);
  if (count > kMaxCellsPerProxy || count <= 0) {
    proxy.placed = Placed::Large;
    proxy.cellCount = 0;
    proxy.largeSlot = static_cast<uint32_t>(large_.size());
    large_.push_back(p);
    return;
  }
  proxy.placed = Placed::Grid;
  proxy.cellCount = static_cast<uint32_t>(count);
  entryCount_ += proxy.cellCount;
  uint32_t k = 0;
  for (int32_t y = proxy.y0; y <= proxy.y1; ++y)
    for (int32_t x = proxy.x0; x <= proxy.x1; ++x, ++k) {
      const uint32_t c = cellAt(x, y);
      if (k < 4) proxy.cells[k] = c;
      // Kept sorted by id; a newcomer mostly has the highest.
      auto& entries = cells_[c].entries;
      auto at = entries.end();
      while (at != entries.begin() && (at - 1)->id > proxy.id) --at;
      entries.insert(at, {b, proxy.id, p, x == proxy.x0, y == proxy.y0});
    }
}

void PhysicsWorld::unplace(uint32_t p) {
  Proxy& proxy = proxies_[p];
  if (proxy.placed == Placed::No) return;
  extentSum_ -= extentOf(proxy.box);
  --placedCount_;
  if (proxy.placed == Placed::Large) {
    const uint32_t moved = large_.back();
    large_[proxy.largeSlot] = moved;
    proxies_[moved].largeSlot = proxy.largeSlot;
    large_.pop_back();
  } else {
    entryCount_ -= proxy.cellCount;
    forEachCell(proxy, [&](uint32_t c) {
      auto& entries = cells_[c].entries;
      for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->proxy == p) {
          entries.erase(it);
          break;
        }
    });
  }
  proxy.placed = Placed::No;
}

void PhysicsWorld::move(uint32_t p, const Aabb& box) {
  Proxy& proxy = proxies_[p];
  if (proxy.placed == Placed::Grid && cellOf(box.min.x) == proxy.x0 &&
      cellOf(box.min.y) == proxy.y0 && cellOf(box.max.x) == proxy.x1 &&
      cellOf(box.max.y) == proxy.y1) {
    // Same cells: only the kept boxes change.
    extentSum_ += static_cast<double>(extentOf(box)) - extentOf(proxy.box);
    proxy.box = box;
    forEachCell(proxy, [&](uint32_t c) {
      for (Entry& e : cells_[c].entries)
        if (e.proxy == p) {
          e.box = box;
          break;
        }
    });
    return;
  }
  unplace(p);
  proxy.box = box;
  place(p);
}

void PhysicsWorld::rebuild() {
  cells_.clear();
  std::fill(table_.begin(), table_.end(), kNone);
  large_.clear();
  entryCount_ = placedCount_ = 0;
  extentSum_ = 0;
  // The cell size from the median extent; from the spread of the boxes when all are points.
  extents_.clear();
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (uint32_t p : order_) {
    const Aabb& b = proxies_[p].box;
    proxies_[p].placed = Placed::No;
    extents_.push_back(extentOf(b));
    lo[0] = std::min(lo[0], b.min.x);
    lo[1] = std::min(lo[1], b.min.y);
    hi[0] = std::max(hi[0], b.max.x);
    hi[1] = std::max(hi[1], b.max.y);
  }
  float size = 0;
  if (!extents_.empty()) {
    auto mid = extents_.begin() + static_cast<std::ptrdiff_t>(extents_.size() / 2);
    std::nth_element(extents_.begin(), mid, extents_.end());
    size = *mid * kCellPerExtent;
    if (!(size > 0)) {
      const float spread = std::max(hi[0] - lo[0], hi[1] - lo[1]);
      if (spread > 0 && spread < 1e30f)
        size = spread / std::sqrt(static_cast<float>(extents_.size()));
    }
  }
  cellSize_ = size > 0 ? size : 1.0f;
  invCell_ = 1.0f / cellSize_;
  for (uint32_t p : order_) place(p);
  builtCount_ = placedCount_;
  builtMean_ = placedCount_ ? extentSum_ / static_cast<double>(placedCount_) : 0;
}

void PhysicsWorld::refresh() {
  const bool sized = cellSize_ > 0;
  for (uint32_t p : order_) {
    Proxy& proxy = proxies_[p];
    const Aabb box = proxy.collider->worldBounds();
    proxy.trigger = proxy.collider->isTrigger;
    if (proxy.placed == Placed::No) {
      proxy.box = box;
      if (sized) place(p);
    } else if (!(box == proxy.box)) {
      move(p, box);
    }
  }
  if (order_.empty()) return;
  // The cell size no longer fits the colliders, or empty cells pile up: lay the grid anew.
  bool stale = !sized || placedCount_ > 2 * builtCount_ + 16 ||
               cells_.size() > 4 * entryCount_ + kSpareCells;
  if (!stale && placedCount_ > 0) {
    const double mean = extentSum_ / static_cast<double>(placedCount_);
    stale = mean > 2 * builtMean_ || mean * 2 < builtMean_;
  }
  if (stale) rebuild();
}

// ---- the step ----

void PhysicsWorld::gather(size_t index) {
  candidates_.clear();
  const Proxy& a = proxies_[order_[index]];
  if (a.placed == Placed::Large) {
    // Against every collider after it; order_ is by id already.
    for (size_t k = index + 1; k < order_.size(); ++k)
      if (a.box.overlaps(proxies_[order_[k]].box))
        candidates_.push_back({proxies_[order_[k]].id, order_[k]});
    return;
  }
  forEachCell(a, [&](uint32_t c) {
    const Cell& cell = cells_[c];
    const bool firstCol = cell.x == a.x0, firstRow = cell.y == a.y0;
    // Entries are sorted by id: only those after `a` are looked at.
    for (auto e = cell.entries.rbegin(); e != cell.entries.rend() && e->id > a.id; ++e) {
      // A pair sharing several cells is taken in the first of them only.
      if (!(firstCol || e->firstCol) || !(firstRow || e->firstRow)) continue;
      if (a.box.overlaps(e->box)) candidates_.push_back({e->id, e->proxy});
    }
  });
  for (uint32_t l : large_)
    if (proxies_[l].id > a.id && a.box.overlaps(proxies_[l].box))
      candidates_.push_back({proxies_[l].id, l});
  // A few at most for a slot: insertion sort by id.
  for (size_t i = 1; i < candidates_.size(); ++i)
    for (size_t j = i; j > 0 && candidates_[j].id < candidates_[j - 1].id; --j)
      std::swap(candidates_[j], candidates_[j - 1]);
}

void PhysicsWorld::step() {
  flushBulk();
  tidyOrder();
  refresh();
  stays_.clear();
  begins_.clear();
  touchingNow_.clear();
  size_t seen = 0;  // cursor in touching_: keys come in increasing order
  for (size_t i = 0; i < order_.size(); ++i) {
    gather(i);
    const Proxy& a = proxies_[order_[i]];
    for (const Candidate& cand : candidates_) {
      const Proxy& b = proxies_[cand.proxy];
      if (a.owner == b.owner) continue;
      Collider* ca = a.collider;
      Collider* cb = b.collider;
      if (a.trigger || b.trigger) {
        stays_.push_back({ca, cb});
      } else {
        const uint64_t key = (static_cast<uint64_t>(a.id) << 32) | b.id;
        touchingNow_.push_back(key);
        while (seen < touching_.size() && touching_[seen] < key) ++seen;
        if (seen == touching_.size() || touching_[seen] != key) begins_.push_back({ca, cb});
      }
    }
  }
  touching_.swap(touchingNow_);
  // Dispatch after the step; a handler may disable or destroy colliders, so re-check each side.
  sending_ = true;
  dispatch(stays_, true);
  dispatch(begins_, false);
  sending_ = false;
  removedWhileSending_.clear();
}

bool PhysicsWorld::notRemoved(const Collider* c) {
  if (!removedSorted_) {
    std::sort(removedWhileSending_.begin(), removedWhileSending_.end());
    removedSorted_ = true;
  }
  return !std::binary_search(removedWhileSending_.begin(), removedWhileSending_.end(), c);
}

void PhysicsWorld::dispatch(const std::vector<Pair>& pairs, bool stay) {
  // A collider destroyed by a handler is on removedWhileSending_ before its memory goes, so a
  // pair is checked against that list, never through a pointer that may dangle.
  for (const Pair& p : pairs) {
    for (int side = 0; side < 2; ++side) {
      if (!alive(p.a) || !alive(p.b)) break;
      Collider& self = side == 0 ? *p.a : *p.b;
      Collider& other = side == 0 ? *p.b : *p.a;
      GameObject& o = self.gameObject();
      for (size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        if (!c.isActiveAndEnabled()) continue;
        if (stay)
          c.OnTriggerStay(other);
        else
          c.OnCollisionEnter(other);
        if (!alive(p.a) || !alive(p.b)) break;
      }
    }
  }
}

Collider* PhysicsWorld::pick(float x, float y) {
  flushBulk();
  tidyOrder();
  refresh();
  if (order_.empty()) return nullptr;
  const Proxy* best = nullptr;
  auto consider = [&](const Aabb& box, const Proxy& p) {
    if (!box.containsXY(x, y)) return;
    if (!best || box.min.z < best->box.min.z || (box.min.z == best->box.min.z && p.id < best->id))
      best = &p;
  };
  if (uint32_t c = findCell(cellOf(x), cellOf(y)); c != kNone)
    for (const Entry& e : cells_[c].entries) consider(e.box, proxies_[e.proxy]);
  for (uint32_t l : large_) consider(proxies_[l].box, proxies_[l]);
  return best ? best->collider : nullptr;
}

}  // namespace engine
