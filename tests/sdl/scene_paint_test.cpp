// The game's own scenes painted at 540×960 on the software renderer, in the window's pixel
// format: their pictures are copied unstretched once their sizes hold still, and skipping what
// lies under an opaque item changes no pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/boot.h"
#include "backends/headless/headless_backend.h"
#include "backends/sdl/painter.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/render/render.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"

namespace {
using namespace engine;

constexpr int kOutW = 540, kOutH = 960;

/// A software target in the window's pixel format, with a painter on the game's assets.
class Target {
 public:
  Target() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kOutW, kOutH, 32, SDL_PIXELFORMAT_RGB888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    painter_ = std::make_unique<sdl::Painter>(renderer_, FF_DEFAULT_ASSETS, sdl::fontconfigFonts());
  }
  ~Target() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  void paint(const DrawList& list, int screenW, int screenH, Color background) {
    painter_->paint(list, screenW, screenH, {0, 0, kOutW, kOutH}, background);
    SDL_RenderFlush(renderer_);
  }
  /// The output pixels as they stand.
  std::vector<uint8_t> pixels() const {
    const auto* p = static_cast<const uint8_t*>(surface_->pixels);
    return {p, p + static_cast<size_t>(surface_->pitch) * kOutH};
  }
  sdl::Painter& painter() { return *painter_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<sdl::Painter> painter_;
};

/// The first output pixel (x, y) where two frames differ, or "none".
std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); i += 4)
    if (std::memcmp(&a[i], &b[i], 4) != 0)
      return "(" + std::to_string(i / 4 % kOutW) + ", " + std::to_string(i / 4 / kOutW) + ")";
  return a.size() == b.size() ? "none" : "sizes differ";
}

enum class Setup { Plain, Open, CountUp };

struct SceneCase {
  const char* name;
  const char* scene;
  Setup setup;
  bool pictures;    // it shows art
  bool hidesItems;  // something lies wholly under an opaque item
};

/// Items with a picture whose size differs from the same item's in `before` (growing or
/// shrinking: their rasters may stand in stretched while they do).
int resizedPictures(const std::vector<DrawItem>& before, const DrawList& now) {
  int n = 0;
  for (size_t i = 0; i < now.size() && i < before.size(); ++i)
    if (now[i].sprite != 0 && now[i].sprite == before[i].sprite &&
        (now[i].rect.w != before[i].rect.w || now[i].rect.h != before[i].rect.h))
      ++n;
  return n;
}

class ScenePaint : public ::testing::TestWithParam<SceneCase> {
 protected:
  void step() { engine.frame(HeadlessBackend::kFrameSeconds); }
  void tap(const char* name) {
    GameObject* o = GameObject::Find(name);
    ASSERT_NE(o, nullptr) << name;
    engine.queuePress(*o);
    step();
    engine.queueRelease(*o);
    for (int i = 0; i < 30; ++i) step();
  }
  void open(const SceneCase& c) {
    app::BootConfig config;
    config.assets = FF_DEFAULT_ASSETS;
    config.audio = backend.openAudio();
    app::boot(engine, std::move(config));
    engine.start(c.scene);
    engine.loadScene(c.scene);
    if (c.setup == Setup::Open)
      for (const char* name : {"door1", "midbox2", "basketCoke"}) tap(name);
    if (c.setup == Setup::CountUp) {
      // The accuracy counts up on the next-level panel: a new label text every frame.
      step();
      GameObject* ui = GameObject::Find("UIManager");
      Component* manager = ui ? ui->componentByClass("UIManager") : nullptr;
      ASSERT_NE(manager, nullptr);
      writeField(*manager, "AccuracyValue", "1000000000", nullptr);
      engine.queueCall(*manager, "NextLeveBtnF");
      for (int i = 0; i < 120; ++i) step();
    }
  }
  void paint(Target& t) {
    Camera* cam = engine.renderer().mainCamera();
    t.paint(engine.drawList(), Screen::width(), Screen::height(),
            cam ? cam->backgroundColor : Color{0, 0, 0, 1});
  }

  ScopedLogSink quiet{[](std::string_view, std::string_view) {}};
  Engine engine;
  HeadlessBackend backend;
};

TEST_P(ScenePaint, PicturesAreCopiedUnstretchedAndHiddenItemsChangeNoPixel) {
  const SceneCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(open(c));
  Target occluding, plain;
  plain.painter().setOcclusion(false);
  std::vector<DrawItem> before;
  for (int frame = 0; frame < 4; ++frame) {
    before.assign(engine.drawList().begin(), engine.drawList().end());
    step();
    paint(occluding);
    paint(plain);
    ASSERT_EQ(firstDifference(occluding.pixels(), plain.pixels()), "none") << "frame " << frame;
  }
  // Pictures whose size held still since the last frame have rasters of their own size.
  const sdl::Painter::Stats& s = occluding.painter().stats();
  EXPECT_EQ(s.exactCopies > 0, c.pictures);
  EXPECT_LE(s.stretchedCopies, resizedPictures(before, engine.drawList()));
  EXPECT_EQ(plain.painter().stats().hidden, 0);
  if (c.hidesItems)
    EXPECT_GT(s.hidden, 0);
  else
    EXPECT_EQ(s.hidden, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ScenePaint,
    ::testing::Values(SceneCase{"HealthNotice", "health", Setup::Plain, false, false},
                      SceneCase{"MainMenu", "MainMenu", Setup::Plain, true, false},
                      SceneCase{"DoorClosed", "GamePlay", Setup::Plain, true, true},
                      SceneCase{"DoorOpen", "GamePlay", Setup::Open, true, false},
                      SceneCase{"CountUp", "GamePlay", Setup::CountUp, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
