// Painting real scenes with the software renderer at 540×960, onto the pixel format of the
// window's surface: the paint alone and the whole frame (engine frame + paint), with the median
// and the worst frame of the run and the heap allocations a paint makes. Beside each paint, its
// floor: the same background, then for every item the frame draws one copy of a cached texture
// of the item's own size (inside its clip) at its place. With FF_PAINT_SNAPSHOTS=DIR set, each
// benchmark also writes DIR/<name>.png of its last frame.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "backends/sdl/painter.h"
#include "bench/alloc_count.h"
#include "bench/game_boot.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/render/render.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"

namespace {
using namespace engine;

constexpr int kOutW = 540, kOutH = 960;
// What SDL_GetWindowPixelFormat gives for a software window on X11 (and on the offscreen
// driver): the format the window's surface, and so every paint, is in.
constexpr Uint32 kWindowFormat = SDL_PIXELFORMAT_RGB888;
// The start-up notice hands over after three seconds; benchmarks of it reopen it before then.
constexpr int kNoticeFrames = 120;

/// A 540×960 software target with a painter on the game's assets.
struct SoftTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kOutW, kOutH, 32, kWindowFormat);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::optional<sdl::Painter> painter{std::in_place, renderer, FF_DEFAULT_ASSETS,
                                      sdl::fontconfigFonts()};
  ~SoftTarget() {
    painter.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  static Color background(Engine& engine) {
    Camera* cam = engine.renderer().mainCamera();
    return cam ? cam->backgroundColor : Color{0, 0, 0, 1};
  }
  void paint(Engine& engine) {
    painter->paint(engine.drawList(), Screen::width(), Screen::height(), {0, 0, kOutW, kOutH},
                   background(engine));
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

/// The floor of a paint: for each item the painter would draw (a colour, a size, a clip), one
/// copy of a cached texture of its size in output pixels, cut to its clip, at its place. The
/// texture holds the item's own coverage, so the floor blends what the paint must blend and
/// no more: an SVG picture is its art rasterised at that size with the item's alpha baked in,
/// any other item a flat grey at the item's alpha (a label as an opaque block).
/// The SVG art of `handle` rasterised at w×h in ARGB8888, or null (no art, or not an SVG).
SDL_Surface* artAt(uint32_t handle, int w, int h) {
  const std::string file =
      std::string(FF_DEFAULT_ASSETS) + "/" + Resources::spritePath(handle) + ".svg";
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* svg = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!svg) return nullptr;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(svg, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(svg);
  if (out && (out->w < w || out->h < h)) {  // the rasteriser kept the art's aspect: pad it
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(out, nullptr, padded, nullptr);
    SDL_FreeSurface(out);
    out = padded;
  }
  return out;
}

struct PaintFloor {
  struct Copy {
    SDL_Texture* texture;
    SDL_Rect at;
  };
  SDL_Renderer* renderer;
  std::vector<Copy> copies;
  SDL_Color background{};

  PaintFloor(SDL_Renderer* r, const DrawList& list, int screenW, int screenH, Color bg)
      : renderer(r) {
    const float sx = static_cast<float>(kOutW) / static_cast<float>(screenW);
    const float sy = static_cast<float>(kOutH) / static_cast<float>(screenH);
    background = {static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                  static_cast<Uint8>(bg.b * 255), 255};
    const SDL_Rect screen{0, 0, kOutW, kOutH};
    for (const DrawItem& d : list) {
      if (d.color.a <= 0 || d.rect.w <= 0 || d.rect.h <= 0) continue;
      auto pixels = [&](const Rect& e) {
        const int x = static_cast<int>(std::floor(e.x * sx)),
                  y = static_cast<int>(std::floor(e.y * sy));
        return SDL_Rect{x, y, static_cast<int>(std::lround(e.w * sx)),
                        static_cast<int>(std::lround(e.h * sy))};
      };
      const SDL_Rect item = pixels(d.rect), clip = pixels(d.clip);
      SDL_Rect shown{}, at{};
      if (!SDL_IntersectRect(&item, &clip, &shown) || !SDL_IntersectRect(&shown, &screen, &at))
        continue;
      const float alpha = d.kind == DrawItem::Kind::Text ? 1.0f : std::min(d.color.a, 1.0f);
      SDL_Surface* art = d.sprite ? artAt(d.sprite, item.w, item.h) : nullptr;
      SDL_Surface* cover =
          SDL_CreateRGBSurfaceWithFormat(0, at.w, at.h, 32, SDL_PIXELFORMAT_ARGB8888);
      const Uint32 flat = (static_cast<Uint32>(std::lround(alpha * 255)) << 24) | 0x808080u;
      for (int y = 0; y < at.h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(cover->pixels) + y * cover->pitch);
        for (int x = 0; x < at.w; ++x) {
          if (!art) {
            row[x] = flat;
            continue;
          }
          const Uint32 px = static_cast<const Uint32*>(
              art->pixels)[(y + at.y - item.y) * (art->pitch / 4) + (x + at.x - item.x)];
          const auto a = static_cast<Uint32>(std::lround(static_cast<float>(px >> 24) * alpha));
          row[x] = (a << 24) | (px & 0xffffffu);
        }
      }
      if (art) SDL_FreeSurface(art);
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, cover);
      SDL_FreeSurface(cover);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      copies.push_back({t, at});
    }
  }
  ~PaintFloor() {
    for (const Copy& c : copies) SDL_DestroyTexture(c.texture);
  }
  PaintFloor(const PaintFloor&) = delete;
  PaintFloor& operator=(const PaintFloor&) = delete;
  void paint() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
    const SDL_Rect all{0, 0, kOutW, kOutH};
    SDL_RenderFillRect(renderer, &all);
    for (const Copy& c : copies) SDL_RenderCopy(renderer, c.texture, nullptr, &c.at);
    SDL_RenderFlush(renderer);
  }
};

/// Times each iteration's `body` and reports the median and the worst in milliseconds, and
/// the heap allocations per iteration. `between` runs untimed before each.
template <typename Body, typename Between>
void timeFrames(benchmark::State& state, Body body, Between between) {
  std::vector<double> ms;
  ms.reserve(4096);
  uint64_t allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    between();
    state.ResumeTiming();
    const uint64_t a0 = bench::allocations();
    const auto t0 = std::chrono::steady_clock::now();
    body();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    allocs += bench::allocations() - a0;
  }
  if (ms.empty()) return;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(ms.size());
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

enum class Run { Paint, Floor, FrameAndPaint };

void paintScene(benchmark::State& state, const char* scene, Run run, Setup setup = Setup::Plain) {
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
  // The notice is reopened before it hands over to the menu.
  const bool notice = std::string(scene) == "health";
  int frames = 10;
  auto between = [&] {
    if (run != Run::FrameAndPaint || !notice || ++frames < kNoticeFrames) return;
    engine.loadScene(scene);
    for (frames = 0; frames < 10; ++frames) {
      engine.frame(HeadlessBackend::kFrameSeconds);
      target.paint(engine);
    }
  };
  if (run == Run::Floor) {
    PaintFloor floor(target.renderer, engine.drawList(), Screen::width(), Screen::height(),
                     SoftTarget::background(engine));
    timeFrames(
        state, [&] { floor.paint(); }, between);
    state.counters["copies"] = static_cast<double>(floor.copies.size());
  } else {
    timeFrames(
        state,
        [&] {
          if (run == Run::FrameAndPaint) engine.frame(HeadlessBackend::kFrameSeconds);
          target.paint(engine);
        },
        between);
    const sdl::Painter::Stats& s = target.painter->stats();
    state.counters["exact_copies"] = s.exactCopies;
    state.counters["stretched_copies"] = s.stretchedCopies;
    state.counters["hidden"] = s.hidden;
  }
  state.counters["draw_items"] = static_cast<double>(engine.drawList().size());
  state.counters["labels_cached"] = static_cast<double>(target.painter->textCacheSize());
  target.snapshot(std::string(scene) +
                  (setup == Setup::Open      ? "_open"
                   : setup == Setup::CountUp ? "_countup"
                                             : "") +
                  (run == Run::FrameAndPaint ? "_frame"
                   : run == Run::Floor       ? "_floor"
                                             : "_paint"));
}

void BM_PaintScene(benchmark::State& state, const char* scene) {
  paintScene(state, scene, Run::Paint);
}
void BM_PaintFloor(benchmark::State& state, const char* scene) {
  paintScene(state, scene, Run::Floor);
}
void BM_FrameAndPaintScene(benchmark::State& state, const char* scene) {
  paintScene(state, scene, Run::FrameAndPaint);
}
// The fridge door and a compartment open, the coke basket selected: cans in view.
void BM_PaintGamePlayOpen(benchmark::State& state) {
  paintScene(state, "GamePlay", Run::Paint, Setup::Open);
}
void BM_PaintFloorGamePlayOpen(benchmark::State& state) {
  paintScene(state, "GamePlay", Run::Floor, Setup::Open);
}
// The next-level panel over the play scene while the accuracy counts up.
void BM_PaintGamePlayCountUp(benchmark::State& state) {
  paintScene(state, "GamePlay", Run::Paint, Setup::CountUp);
}
void BM_PaintFloorGamePlayCountUp(benchmark::State& state) {
  paintScene(state, "GamePlay", Run::Floor, Setup::CountUp);
}
// Frames while the accuracy counts up: a new label text every frame.
void BM_FrameAndPaintGamePlayCountUp(benchmark::State& state) {
  paintScene(state, "GamePlay", Run::FrameAndPaint, Setup::CountUp);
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

BENCHMARK_CAPTURE(BM_PaintScene, health, "health")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintFloor, health, "health")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintScene, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintFloor, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintScene, GamePlay, "GamePlay")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintFloor, GamePlay, "GamePlay")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintGamePlayOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFloorGamePlayOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintGamePlayCountUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFloorGamePlayCountUp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameAndPaintScene, health, "health")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameAndPaintScene, GamePlay, "GamePlay")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameAndPaintScene, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAndPaintGamePlayCountUp)->Unit(benchmark::kMillisecond);

}  // namespace
