// The physics step: overlapping pairs from a uniform grid of the colliders that take part,
// trigger-stay and contact-begin calls, and picking.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class GameObject;

/// Keeps the colliders and runs the overlap step. Events are collected during the step and
/// dispatched after it, so handlers may switch colliders without disturbing the pass; once a
/// handler has destroyed a collider, no pair of it is sent on.
///
/// Only enabled colliders of active objects take part. They join and leave as their OnEnable
/// and OnDisable run, so a step costs in proportion to them, whatever number are switched off
/// (most slots of a compartment are, at any time).
///
/// The broadphase is a uniform grid of hashed square cells about the size of a typical collider
/// (1.5 times the median extent of those taking part, derived again only when their mean
/// extent halves or doubles, when their number has more than doubled since, or when empty cells
/// left behind by moving colliders pile up). Why a grid and
/// not a tree of boxes: the colliders that matter are compartment slots, near alike in size and
/// packed edge to edge, so each cell holds a handful of them whatever the count; finding a
/// collider's neighbours is then a fixed amount of work, where a tree costs a descent that
/// deepens with the count and chases pointers all the way. Switching a kind's slots on or off
/// touches only their own few cells, with no rebalancing. A collider is put in the grid again
/// only when its freshly computed box differs from the one kept from the last step, so slots,
/// which never move, stay where they are. The rare collider that would span a great many cells
/// (a backdrop the size of the fridge) is kept on a short list of its own and tested against
/// every collider instead.
///
/// Pairs are found and dispatched in a fixed order: by the lower collider id, then the higher.
/// A steady step allocates nothing.
class PhysicsWorld {
 public:
  PhysicsWorld() = default;
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void add(Collider& c);
  void remove(Collider& c);
  /// One fixed step: find pairs among enabled colliders of active objects, then call
  /// OnTriggerStay on both sides of pairs with a trigger and OnCollisionEnter when a solid pair
  /// starts to touch.
  void step();
  /// The collider under world point (x, y) nearest to the camera (smallest depth; of equals,
  /// the one registered first), or nullptr. Boxes are brought up to date first, so a collider
  /// moved or switched on since the last step is found where it is now.
  Collider* pick(float x, float y);
  /// Colliders taking part in steps (enabled, on an active object).
  size_t participantCount() const { return order_.size() - holeCount_; }
  /// Between these two, colliders that stop taking part leave the grid's cells as they are; the
  /// end lays the grid anew for the ones left. A scene unload removes its colliders so, in time
  /// linear in the scene, instead of taking each out of its cells one by one.
  void beginBulkRemoval() { ++bulkDepth_; }
  void endBulkRemoval();

 private:
  friend class Collider;
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Pair {
    Collider* a;
    Collider* b;
  };
  enum class Placed : uint8_t { No, Grid, Large };
  /// A collider taking part: its box as of the last refresh and where it sits in the grid.
  struct Proxy {
    Aabb box{};
    Collider* collider = nullptr;
    const GameObject* owner = nullptr;
    uint32_t id = 0;
    uint32_t order = 0;  ///< place in order_
    Placed placed = Placed::No;
    bool trigger = false;                    ///< as of the last refresh
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< cells covered, inclusive
    uint32_t cellCount = 0;
    uint32_t cells[4] = {};  ///< the covered cells' indices when there are at most four
    uint32_t largeSlot = 0;  ///< place in large_
  };
  /// A collider's box as one cell holds it; a cell keeps its entries sorted by id.
  /// `firstCol`/`firstRow`: this cell is in the first column/row the collider covers (a pair is
  /// reported only in the first cell both share).
  struct Entry {
    Aabb box;
    uint32_t id;
    uint32_t proxy;
    bool firstCol;
    bool firstRow;
  };
  struct Cell {
    int32_t x, y;
    std::vector<Entry> entries;
  };
  struct Candidate {
    uint32_t id;
    uint32_t proxy;
  };

  void join(Collider& c);
  void leave(Collider& c);
  void flushBulk();
  void tidyOrder();
  void refresh();
  void rebuild();
  int32_t cellOf(float v) const;
  uint32_t findCell(int32_t x, int32_t y) const;
  uint32_t cellAt(int32_t x, int32_t y);
  void growTable();
  void place(uint32_t p);
  void unplace(uint32_t p);
  void move(uint32_t p, const Aabb& box);
  template <class F>
  void forEachCell(const Proxy& p, F&& f) const;
  void gather(size_t index);
  /// Not destroyed by a handler during this dispatch.
  bool alive(const Collider* c) { return removedWhileSending_.empty() || notRemoved(c); }
  bool notRemoved(const Collider* c);
  void dispatch(const std::vector<Pair>& pairs, bool stay);

  std::vector<Collider*> colliders_;  ///< every registered collider, in no order
  // Those taking part, by id: sorted up to tailFrom_, then joiners not yet sorted in; leavers
  // leave holes. The next step or pick tidies it.
  std::vector<uint32_t> order_;
  size_t tailFrom_ = 0;
  size_t holeCount_ = 0;
  std::vector<uint32_t> mergeScratch_;
  std::vector<Proxy> proxies_;
  std::vector<uint32_t> freeProxies_;
  int bulkDepth_ = 0;               // inside beginBulkRemoval/endBulkRemoval
  std::vector<uint32_t> bulkLeft_;  // proxies left during it, still in the cells

  // The grid: cells in a table hashed by their coordinates (open addressing).
  float cellSize_ = 0;  ///< 0 until first derived
  float invCell_ = 0;
  std::vector<Cell> cells_;
  std::vector<uint32_t> table_;
  std::vector<uint32_t> large_;  ///< proxies spanning too many cells for the grid
  size_t entryCount_ = 0;
  size_t placedCount_ = 0;
  double extentSum_ = 0;  ///< sum of the placed proxies' extents
  double builtMean_ = 0;  ///< mean extent when the cell size was derived
  size_t builtCount_ = 0;
  std::vector<float> extents_;

  std::vector<Candidate> candidates_;
  std::vector<Pair> stays_;
  std::vector<Pair> begins_;
  std::vector<uint64_t> touching_;  ///< sorted ids of solid pairs touching after the last step
  std::vector<uint64_t> touchingNow_;
  bool sending_ = false;
  std::vector<const Collider*> removedWhileSending_;
  bool removedSorted_ = true;
};

}  // namespace engine
