// Cost of the physics step on fridge-like layouts: compartments of 10x12 slot triggers whose
// neighbours overlap slightly, with a pan moving across them. Each layout runs as in play (only
// one kind's slots switched on, a sixth of them) and with every slot on. Beside the step: the
// floor (computing the boxes of the participating colliders, which any step must do), a naive
// all-pairs check and the sweep along one axis that the world used before, on the same boxes.
// Figures are per participating collider per step, with the heap allocations a step makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"

namespace {
using namespace engine;

/// What a slot does with an overlap in the game: notes it.
class Occupancy final : public Component {
 public:
  int stays = 0;
  void OnTriggerStay(Collider&) override { benchmark::DoNotOptimize(++stays); }
  std::string_view className() const override { return "Occupancy"; }
};

constexpr int kSlotCols = 10, kSlotRows = 12, kPerCompartment = kSlotCols * kSlotRows;
constexpr float kSlotSize = 1.04f;  // one unit apart: each slot overlaps its neighbours a little
constexpr int kPanPath = 240;       // pan positions before the path repeats

/// A scene of `count` slots in compartments laid out on a square grid, plus one solid pan. In
/// play, only the two rows of each compartment that belong to the selected kind are switched on.
struct Fridge {
  ScopedLogSink quiet{[](std::string_view, std::string_view) {}};
  Engine engine;
  std::vector<Collider*> on;  ///< participating colliders, in creation order
  GameObject* pan = nullptr;
  int compartmentsPerRow = 1;

  Fridge(int count, bool allOn) {
    const int compartments = (count + kPerCompartment - 1) / kPerCompartment;
    compartmentsPerRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(compartments))));
    engine.registerScene("fridge", [&](Scene& s) {
      int made = 0;
      for (int c = 0; c < compartments; ++c) {
        GameObject& box = s.create("compartment");
        box.transform().setLocalPosition({static_cast<float>(c % compartmentsPerRow) * 11.0f,
                                          static_cast<float>(c / compartmentsPerRow) * 13.0f, 0});
        for (int i = 0; i < kPerCompartment && made < count; ++i, ++made) {
          GameObject& slot = box.addChild("slot");
          slot.transform().setLocalPosition({static_cast<float>(i % kSlotCols) + 0.5f,
                                             static_cast<float>(i / kSlotCols) + 0.5f, 0});
          auto& col = slot.AddComponent<BoxCollider>();
          col.size = {kSlotSize, kSlotSize, 1};
          col.isTrigger = true;
          slot.AddComponent<Occupancy>();
          const bool selectedKind = (i / kSlotCols) / 2 == 0;
          if (allOn || selectedKind)
            on.push_back(&col);
          else
            col.setEnabled(false);
        }
      }
      GameObject& p = s.create("pan");
      p.AddComponent<BoxCollider>().size = {2.5f, 2.5f, 1};
      on.push_back(p.GetComponent<BoxCollider>());
      pan = &p;
    });
    engine.start("fridge");
  }

  /// Moves the pan one step along its path: across the first row of compartments and back.
  void movePan(int64_t step) {
    const int64_t t = step % kPanPath;
    const float along = static_cast<float>(t < kPanPath / 2 ? t : kPanPath - t);
    const float span = static_cast<float>(compartmentsPerRow) * 11.0f;
    pan->transform().setLocalPosition({along / (kPanPath / 2) * span, 1.2f, 0});
  }
};

void perCollider(benchmark::State& state, size_t colliders) {
  state.counters["colliders"] = static_cast<double>(colliders);
  state.counters["ns_per_collider"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(colliders),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The world's step with its trigger calls, the pan moving on every step.
void BM_PhysicsSlots(benchmark::State& state, bool allOn) {
  Fridge f(static_cast<int>(state.range(0)), allOn);
  PhysicsWorld& world = f.engine.physics();
  for (int i = 0; i < kPanPath; ++i) {  // once along the path: the world has seen every place
    f.movePan(i);
    world.step();
  }
  int64_t n = 0;
  const uint64_t before = bench::allocations();
  for (auto _ : state) {
    f.movePan(n++);
    world.step();
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
  perCollider(state, f.on.size());
}
BENCHMARK_CAPTURE(BM_PhysicsSlots, play, false)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(BM_PhysicsSlots, allOn, true)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

// The floor: the world boxes of the participating colliders, which every step computes.
void BM_PhysicsFloorBounds(benchmark::State& state, bool allOn) {
  Fridge f(static_cast<int>(state.range(0)), allOn);
  std::vector<Aabb> boxes(f.on.size());
  int64_t n = 0;
  for (auto _ : state) {
    f.movePan(n++);
    for (size_t i = 0; i < f.on.size(); ++i) boxes[i] = f.on[i]->worldBounds();
    benchmark::DoNotOptimize(boxes.data());
    benchmark::ClobberMemory();
  }
  perCollider(state, f.on.size());
}
BENCHMARK_CAPTURE(BM_PhysicsFloorBounds, play, false)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(BM_PhysicsFloorBounds, allOn, true)->Arg(1000)->Arg(100000);

struct Found {
  Collider* a;
  Collider* b;
};

// A naive reference: the boxes, then every pair tested (pairs found, not dispatched).
void BM_PhysicsNaivePairs(benchmark::State& state, bool allOn) {
  Fridge f(static_cast<int>(state.range(0)), allOn);
  std::vector<Aabb> boxes(f.on.size());
  std::vector<Found> pairs;
  int64_t n = 0;
  for (auto _ : state) {
    f.movePan(n++);
    for (size_t i = 0; i < f.on.size(); ++i) boxes[i] = f.on[i]->worldBounds();
    pairs.clear();
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (boxes[i].overlaps(boxes[j]) && &f.on[i]->gameObject() != &f.on[j]->gameObject())
          pairs.push_back({f.on[i], f.on[j]});
    benchmark::DoNotOptimize(pairs.data());
  }
  state.counters["pairs"] = static_cast<double>(pairs.size());
  perCollider(state, f.on.size());
}
BENCHMARK_CAPTURE(BM_PhysicsNaivePairs, play, false)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_CAPTURE(BM_PhysicsNaivePairs, allOn, true)->Arg(100)->Arg(1000);

// The sweep the world ran before: the boxes sorted by their low edge along the axis they spread
// most on, each compared with the ones after it while their intervals overlap (pairs found, not
// dispatched).
void BM_PhysicsOldSweep(benchmark::State& state, bool allOn) {
  Fridge f(static_cast<int>(state.range(0)), allOn);
  std::vector<std::pair<Aabb, Collider*>> scratch;
  std::vector<Found> pairs;
  int64_t n = 0;
  for (auto _ : state) {
    f.movePan(n++);
    scratch.clear();
    for (Collider* c : f.on) scratch.emplace_back(c->worldBounds(), c);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const auto& [box, c] : scratch) {
      lo[0] = std::min(lo[0], box.min.x);
      hi[0] = std::max(hi[0], box.max.x);
      lo[1] = std::min(lo[1], box.min.y);
      hi[1] = std::max(hi[1], box.max.y);
    }
    const bool alongY = hi[1] - lo[1] > hi[0] - lo[0];
    auto low = [alongY](const Aabb& b) { return alongY ? b.min.y : b.min.x; };
    auto high = [alongY](const Aabb& b) { return alongY ? b.max.y : b.max.x; };
    std::sort(scratch.begin(), scratch.end(),
              [&](const auto& a, const auto& b) { return low(a.first) < low(b.first); });
    pairs.clear();
    for (size_t i = 0; i < scratch.size(); ++i) {
      const Aabb& a = scratch[i].first;
      for (size_t j = i + 1; j < scratch.size() && low(scratch[j].first) <= high(a); ++j)
        if (a.overlaps(scratch[j].first) &&
            &scratch[i].second->gameObject() != &scratch[j].second->gameObject())
          pairs.push_back({scratch[i].second, scratch[j].second});
    }
    benchmark::DoNotOptimize(pairs.data());
  }
  state.counters["pairs"] = static_cast<double>(pairs.size());
  perCollider(state, f.on.size());
}
BENCHMARK_CAPTURE(BM_PhysicsOldSweep, play, false)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(BM_PhysicsOldSweep, allOn, true)->Arg(1000)->Arg(10000)->Arg(100000);

// One physics step over N box colliders spread on a grid, half of them triggers.
void BM_PhysicsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  engine.registerScene("bench", [count](Scene& s) {
    for (int i = 0; i < count; ++i) {
      GameObject& o = s.create("c");
      o.transform().setLocalPosition(
          {static_cast<float>(i % 40) * 0.6f, static_cast<float>(i / 40) * 0.6f, 0});
      o.AddComponent<BoxCollider>().isTrigger = (i % 2) == 0;
    }
  });
  engine.start("bench");
  for (auto _ : state) engine.physics().step();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(2000);

}  // namespace
