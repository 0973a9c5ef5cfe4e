// Cost of one frame: components with a trivial Update, and a scene with colliders.
#include <benchmark/benchmark.h>

#include "app/boot.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "scenes/scenes.h"

namespace {
using namespace engine;

class Counter final : public Component {
 public:
  int n = 0;
  void Update() override { benchmark::DoNotOptimize(++n); }
  std::string_view className() const override { return "Counter"; }
};

// One frame with N components that each count in Update; reported per component.
void BM_FrameTrivialUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  engine.registerScene("bench", [count](Scene& s) {
    for (int i = 0; i < count / 10; ++i) {
      GameObject& o = s.create("o" + std::to_string(i));
      for (int j = 0; j < 10; ++j) o.AddComponent<Counter>();
    }
  });
  engine.start("bench");
  engine.frame(1.0 / 60.0);
  for (auto _ : state) engine.frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameTrivialUpdate)->Arg(10000);

// One physics step over N box colliders spread on a grid (sweep and prune).
void BM_PhysicsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  engine.registerScene("bench", [count](Scene& s) {
    for (int i = 0; i < count; ++i) {
      GameObject& o = s.create("c");
      o.transform().localPosition = {static_cast<float>(i % 40) * 0.6f,
                                     static_cast<float>(i / 40) * 0.6f, 0};
      o.AddComponent<BoxCollider>().isTrigger = (i % 2) == 0;
    }
  });
  engine.start("bench");
  for (auto _ : state) engine.physics().step();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(2000);

}  // namespace

namespace {
// One headless frame of a real scene: the game's components, the renderer and the audio mix.
void BM_FrameScene(benchmark::State& state, const char* scene) {
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  HeadlessBackend backend;
  app::BootConfig config;
  config.assets = FF_DEFAULT_ASSETS;
  config.audio = backend.openAudio();
  app::boot(engine, std::move(config));
  engine.start(scene);
  for (int i = 0; i < 10; ++i) engine.frame(HeadlessBackend::kFrameSeconds);
  for (auto _ : state) engine.frame(HeadlessBackend::kFrameSeconds);
}
BENCHMARK_CAPTURE(BM_FrameScene, GamePlay, "GamePlay");
BENCHMARK_CAPTURE(BM_FrameScene, MainMenu, "MainMenu");
}  // namespace
