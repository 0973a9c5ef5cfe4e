// Cost of one frame: components with a trivial Update beside a plain virtual call over the same
// number of heap objects, real scenes (with their allocations) beside a plain loop over what
// their frame touches, and unloading colliders.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "app/boot.h"
#include "backends/headless/headless_backend.h"
#include "bench/alloc_count.h"
#include "bench/floor_objects.h"
#include "bench/game_boot.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"

namespace {
using namespace engine;

class Counter final : public Component {
 public:
  int n = 0;
  void Update() override { benchmark::DoNotOptimize(++n); }
  std::string_view className() const override { return "Counter"; }
};

/// A component without per-frame hooks: it should cost a frame nothing.
class Idle final : public Component {
 public:
  std::string_view className() const override { return "Idle"; }
};

void perComponent(benchmark::State& state, int count) {
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame with N components that each count in Update, ten to an object; reported per
// component. With `idle`, every counting component has an idle one beside it, which the frame
// must not cost more for.
void frameTrivialUpdate(benchmark::State& state, bool idle) {
  const int count = static_cast<int>(state.range(0));
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  engine.registerScene("bench", [count, idle](Scene& s) {
    for (int i = 0; i < count / 10; ++i) {
      GameObject& o = s.create("o" + std::to_string(i));
      for (int j = 0; j < 10; ++j) {
        o.AddComponent<Counter>();
        if (idle) o.AddComponent<Idle>();
      }
    }
  });
  engine.start("bench");
  engine.frame(1.0 / 60.0);
  for (auto _ : state) engine.frame(1.0 / 60.0);
  perComponent(state, count);
}
void BM_FrameTrivialUpdate(benchmark::State& state) {
  frameTrivialUpdate(state, false);
}
void BM_FrameTrivialUpdateBesideIdle(benchmark::State& state) {
  frameTrivialUpdate(state, true);
}
BENCHMARK(BM_FrameTrivialUpdate)->Arg(10000);
BENCHMARK(BM_FrameTrivialUpdateBesideIdle)->Arg(10000);

// The floor of the benchmark above: the same number of heap objects, each allocated on its own,
// counted through a plain virtual function from a list of pointers.
void BM_FloorVirtualCall(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<bench::Ticker>> objects;
  std::vector<bench::Ticker*> list;
  for (int i = 0; i < count; ++i) {
    objects.emplace_back(bench::makeTicker());
    list.push_back(objects.back().get());
  }
  for (auto _ : state)
    for (bench::Ticker* t : list) t->tick();
  perComponent(state, count);
}
BENCHMARK(BM_FloorVirtualCall)->Arg(10000);

// Loading a scene of N colliders and unloading it again (the load of an empty scene).
void BM_UnloadColliders(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  engine.registerScene("empty", nullptr);
  engine.registerScene("full", [count](Scene& s) {
    GameObject& root = s.create("grid");
    for (int i = 0; i < count; ++i) {
      GameObject& o = root.addChild("c");
      o.transform().setLocalPosition(
          {static_cast<float>(i % 200) * 0.6f, static_cast<float>(i / 200) * 0.6f, 0});
      o.AddComponent<BoxCollider>();
    }
  });
  for (auto _ : state) {
    state.PauseTiming();
    engine.loadScene("full");
    engine.frame(1.0 / 60.0);
    state.ResumeTiming();
    engine.loadScene("empty");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UnloadColliders)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(5);

using bench::bootGame;

// The start-up notice hands over to the menu after 3 s of game time: a run on it loads it again
// every 2 s (untimed), so every timed frame is one of the notice.
constexpr const char* kNotice = "health";
constexpr int kNoticeFrames = 120;

// Boots `scene` and lets it settle for ten frames.
void settle(Engine& engine, HeadlessBackend& backend, const char* scene) {
  bootGame(engine, backend, scene);
  for (int i = 0; i < 10; ++i) engine.frame(HeadlessBackend::kFrameSeconds);
}

// One headless frame of a real scene: the game's components, the renderer and the audio mix,
// with the heap allocations a frame makes. With `select`, the play scene's door and one
// compartment are open and the coke basket is selected, so its slots take part in physics.
void frameScene(benchmark::State& state, const char* scene, bool select) {
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  HeadlessBackend backend;
  settle(engine, backend, scene);
  if (select)
    for (const char* name : {"door1", "midbox2", "basketCoke"}) {
      GameObject* o = GameObject::Find(name);
      if (!o) {
        state.SkipWithError("the play scene has no such object");
        return;
      }
      engine.queuePress(*o);
      engine.frame(HeadlessBackend::kFrameSeconds);
      engine.queueRelease(*o);
      for (int i = 0; i < 30; ++i) engine.frame(HeadlessBackend::kFrameSeconds);
    }
  const bool notice = std::string_view(scene) == kNotice;
  uint64_t untimed = 0;  // allocations of the notice's reloads
  int frames = 0;
  const uint64_t before = bench::allocations();
  for (auto _ : state) {
    if (notice && ++frames == kNoticeFrames) {
      state.PauseTiming();
      const uint64_t start = bench::allocations();
      frames = 0;
      engine.loadScene(kNotice);
      for (int i = 0; i < 2; ++i) engine.frame(HeadlessBackend::kFrameSeconds);
      untimed += bench::allocations() - start;
      state.ResumeTiming();
    }
    engine.frame(HeadlessBackend::kFrameSeconds);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations() - before - untimed) /
      static_cast<double>(state.iterations());
  state.counters["draw_items"] = static_cast<double>(engine.drawList().size());
  if (notice && engine.activeScene()->name() != kNotice)
    state.SkipWithError("the notice handed over during the run");
}

// The floor of BM_FrameScene: a plain loop over what the scene's frame touches, taken from the
// settled scene. One virtual call on a heap object for each component the frame updates; for
// each active mesh renderer its bounds from a stored pose, the test against the view and, when
// it shows, its draw-list slot written; each UI item's slot written.
void BM_FrameSceneFloor(benchmark::State& state, const char* scene) {
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  bench::FrameFloor floor;
  size_t meshes = 0, ui = 0, updating = 0, drawn = 0;
  {
    Engine engine;
    HeadlessBackend backend;
    settle(engine, backend, scene);
    updating = engine.updatingComponents();
    for (size_t i = 0; i < updating; ++i) floor.addTicker();
    // Without a camera no mesh is looked at.
    const Camera* cam = Camera::main();
    if (cam) floor.setCamera(cam->transform().position(), cam->orthographicSize, engine.screen());
    engine.forEachObject([&](GameObject& o) {
      if (!cam) return false;
      for (const auto& c : o.components()) {
        const auto* m = dynamic_cast<const MeshRenderer*>(c.get());
        if (!m || !m->isActiveAndEnabled()) continue;
        const WorldPose w = m->transform().worldPose();
        floor.addMesh(
            {w.position, w.scale, m->size, w.rotationZ, m->shape, m->color, m->art.handle, m});
        ++meshes;
      }
      return true;
    });
    for (const DrawItem& d : engine.drawList()) {
      if (d.kind == DrawItem::Kind::Mesh) continue;
      floor.addUi({d.kind, d.rect, d.clip, d.rotation, d.layer, d.color, d.sprite, d.fill,
                   d.fillMethod, d.text, d.fontSize, d.alignment, d.source});
      ++ui;
    }
    drawn = engine.drawList().size();
  }
  floor.frame();
  if (floor.drawList().size() != drawn) {
    state.SkipWithError("the floor draws another number of items than the scene");
    return;
  }
  const uint64_t before = bench::allocations();
  for (auto _ : state) floor.frame();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
  state.counters["draw_items"] = static_cast<double>(floor.drawList().size());
  state.counters["updating"] = static_cast<double>(updating);
  state.counters["meshes"] = static_cast<double>(meshes);
  state.counters["ui_items"] = static_cast<double>(ui);
}
void BM_FrameScene(benchmark::State& state, const char* scene) {
  frameScene(state, scene, false);
}

// One play frame while the accuracy counts up on its panel (an accuracy too large to reach, so
// the count-up lasts the whole run).
void BM_FrameGamePlayCountUp(benchmark::State& state) {
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  HeadlessBackend backend;
  bootGame(engine, backend, "GamePlay");
  engine.frame(HeadlessBackend::kFrameSeconds);
  GameObject* ui = GameObject::Find("UIManager");
  Component* manager = ui ? ui->componentByClass("UIManager") : nullptr;
  if (!manager) {
    state.SkipWithError("the play scene has no UIManager");
    return;
  }
  writeField(*manager, "AccuracyValue", "1000000000", nullptr);
  engine.queueCall(*manager, "NextLeveBtnF");
  for (int i = 0; i < 120; ++i) engine.frame(HeadlessBackend::kFrameSeconds);
  const uint64_t before = bench::allocations();
  for (auto _ : state) engine.frame(HeadlessBackend::kFrameSeconds);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
}
void BM_FrameGamePlayBasketSelected(benchmark::State& state) {
  frameScene(state, "GamePlay", true);
}
BENCHMARK_CAPTURE(BM_FrameScene, health, kNotice);
BENCHMARK_CAPTURE(BM_FrameSceneFloor, health, kNotice);
BENCHMARK_CAPTURE(BM_FrameScene, MainMenu, "MainMenu");
BENCHMARK_CAPTURE(BM_FrameSceneFloor, MainMenu, "MainMenu");
BENCHMARK_CAPTURE(BM_FrameScene, GamePlay, "GamePlay");
BENCHMARK_CAPTURE(BM_FrameSceneFloor, GamePlay, "GamePlay");
BENCHMARK(BM_FrameGamePlayBasketSelected);
BENCHMARK(BM_FrameGamePlayCountUp);

}  // namespace
