// Painting real scenes with the software renderer at 540×960: the paint alone and the whole
// frame (engine frame + paint), with the median and the worst frame of the run. With
// FF_PAINT_SNAPSHOTS=DIR set, each benchmark also writes DIR/<name>.png of its last frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "backends/sdl/painter.h"
#include "bench/game_boot.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"

namespace {
using namespace engine;

constexpr int kOutW = 540, kOutH = 960;

/// A 540×960 software target with a painter on the game's assets.
struct SoftTarget {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kOutW, kOutH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::optional<sdl::Painter> painter{std::in_place, renderer, FF_DEFAULT_ASSETS,
                                      sdl::fontconfigFonts()};
  ~SoftTarget() {
    painter.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void paint(Engine& engine) {
    Camera* cam = engine.renderer().mainCamera();
    painter->paint(engine.drawList(), Screen::width(), Screen::height(), {0, 0, kOutW, kOutH},
                   cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    SDL_RenderFlush(renderer);  // the software renderer draws here
  }
  void snapshot(const std::string& name) {
    const char* dir = std::getenv("FF_PAINT_SNAPSHOTS");
    if (!dir) return;
    std::string error;
    if (!sdl::savePng(renderer, nullptr, std::string(dir) + "/" + name + ".png", error))
      Log::error(error);
  }
};

/// Times each iteration's `body` and reports the median and the worst in milliseconds.
template <typename Body>
void timeFrames(benchmark::State& state, Body body) {
  std::vector<double> ms;
  ms.reserve(4096);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}

/// Taps each object in turn and lets the frames after it run (the door opens, a basket rises).
bool tap(Engine& engine, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    GameObject* o = GameObject::Find(name);
    if (!o) return false;
    engine.queuePress(*o);
    engine.frame(HeadlessBackend::kFrameSeconds);
    engine.queueRelease(*o);
    for (int i = 0; i < 30; ++i) engine.frame(HeadlessBackend::kFrameSeconds);
  }
  return true;
}

enum class Setup { Plain, Open, CountUp };

/// Brings the play scene to `setup`; false (with the benchmark skipped) when it cannot.
bool prepare(benchmark::State& state, Engine& engine, Setup setup) {
  if (setup == Setup::Open && !tap(engine, {"door1", "midbox2", "basketCoke"})) {
    state.SkipWithError("the play scene has no such object");
    return false;
  }
  if (setup == Setup::CountUp) {
    // The accuracy counts up on the next-level panel (too large to reach during the run).
    engine.frame(HeadlessBackend::kFrameSeconds);
    GameObject* ui = GameObject::Find("UIManager");
    Component* manager = ui ? ui->componentByClass("UIManager") : nullptr;
    if (!manager) {
      state.SkipWithError("the play scene has no UIManager");
      return false;
    }
    writeField(*manager, "AccuracyValue", "1000000000", nullptr);
    engine.queueCall(*manager, "NextLeveBtnF");
    for (int i = 0; i < 120; ++i) engine.frame(HeadlessBackend::kFrameSeconds);
  }
  return true;
}

void paintScene(benchmark::State& state, const char* scene, bool withFrame,
                Setup setup = Setup::Plain) {
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  HeadlessBackend backend;
  bench::bootGame(engine, backend, scene);
  if (!prepare(state, engine, setup)) return;
  SoftTarget target;
  for (int i = 0; i < 10; ++i) {
    engine.frame(HeadlessBackend::kFrameSeconds);
    target.paint(engine);  // the first paints fill the caches
  }
  timeFrames(state, [&] {
    if (withFrame) engine.frame(HeadlessBackend::kFrameSeconds);
    target.paint(engine);
  });
  state.counters["draw_items"] = static_cast<double>(engine.drawList().size());
  state.counters["labels_cached"] = static_cast<double>(target.painter->textCacheSize());
  target.snapshot(std::string(scene) +
                  (setup == Setup::Open      ? "_open"
                   : setup == Setup::CountUp ? "_countup"
                                             : "") +
                  (withFrame ? "_frame" : "_paint"));
}

void BM_PaintScene(benchmark::State& state, const char* scene) {
  paintScene(state, scene, false);
}
void BM_FrameAndPaintScene(benchmark::State& state, const char* scene) {
  paintScene(state, scene, true);
}
// The fridge door and a compartment open, the coke basket selected: cans in view.
void BM_PaintGamePlayOpen(benchmark::State& state) {
  paintScene(state, "GamePlay", false, Setup::Open);
}
// Frames while the accuracy counts up: a new label text every frame.
void BM_FrameAndPaintGamePlayCountUp(benchmark::State& state) {
  paintScene(state, "GamePlay", true, Setup::CountUp);
}
// The first paint of a label of about `range(0)` bytes wrapped to 300 output pixels: laying
// it out, rendering its lines and making its texture (a new painter each time, so nothing is
// cached). Twice the label should take about twice the time.
void BM_PaintLongLabel(benchmark::State& state) {
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  std::string text;
  while (static_cast<int64_t>(text.size()) < state.range(0))
    text += "Tap 可乐 to fill the fridge, ";
  DrawList list;
  DrawItem& d = list.push();
  d = DrawItem{};
  d.kind = DrawItem::Kind::Text;
  d.rect = {160, 0, 400, 1280};
  d.clip = {0, 0, 720, 1280};
  d.color = {0, 0, 0, 1};
  d.fontSize = 40;
  d.text = text;
  SoftTarget target;
  for (auto _ : state) {
    state.PauseTiming();
    target.painter.reset();
    target.painter.emplace(target.renderer, FF_DEFAULT_ASSETS, sdl::fontconfigFonts());
    state.ResumeTiming();
    target.painter->paint(list, 720, 1280, {0, 0, kOutW, kOutH}, {1, 1, 1, 1});
    SDL_RenderFlush(target.renderer);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.counters["label_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PaintLongLabel)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_PaintScene, GamePlay, "GamePlay")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintGamePlayOpen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintScene, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameAndPaintScene, GamePlay, "GamePlay")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameAndPaintScene, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAndPaintGamePlayCountUp)->Unit(benchmark::kMillisecond);

}  // namespace
