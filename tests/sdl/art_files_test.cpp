// Every piece of art the scenes name exists under assets/art and is a picture the window's SVG
// reader (SDL2_image's nanosvg) draws: a typo in an art name, or a file the reader cannot take,
// fails here rather than as a blank shape on screen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/boot.h"
#include "backends/headless/headless_backend.h"
#include "backends/sdl/picture_limits.h"
#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/common/item_kind.h"
#include "game/play/game_manger.h"
#include "game/services/localization.h"
#include "tests/support/line_log.h"

namespace {
namespace fs = std::filesystem;

const fs::path kArt = fs::path(FF_DEFAULT_ASSETS) / "art";

void note(std::set<std::string>& names, const engine::Sprite& s) {
  if (s.path.rfind("art/", 0) == 0) names.insert(s.path);
}

// The art named by every object of every scene (and the run's objects), after each scene's
// first frame, plus what the level set-up may put in.
std::set<std::string> sceneArt() {
  testing_support::CapturedLog log;
  engine::Engine engine;
  engine::HeadlessBackend backend;
  app::BootConfig config;
  config.assets = FF_DEFAULT_ASSETS;
  config.seed = 1;
  app::boot(engine, std::move(config));
  std::set<std::string> names;
  bool first = true;
  for (const char* scene : {"health", "MainMenu", "GamePlay"}) {
    if (first)
      engine.start(scene);
    else
      engine.loadScene(scene);
    first = false;
    engine.frame(1.0 / 60.0);
    engine.forEachObject([&](engine::GameObject& o) {
      for (const auto& c : o.components()) {
        if (auto* m = dynamic_cast<engine::MeshRenderer*>(c.get())) note(names, m->art);
        if (auto* i = dynamic_cast<engine::Image*>(c.get())) {
          note(names, i->sprite);
          note(names, i->overrideSprite);
        }
        if (auto* l = dynamic_cast<game::LocalizationImage*>(c.get())) {
          note(names, l->zh);
          note(names, l->en);
        }
      }
      return true;
    });
  }
  for (const game::FridgeLook& look : game::kFridgeLooks) names.insert(std::string(look.art));
  for (const game::ItemKindTraits& k : game::kItemKinds) {
    names.insert(std::string(k.art));
    names.insert(std::string(k.ghostArt));
  }
  return names;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What the reader makes of `file` at w x h: "" when it is a picture with something drawn.
std::string drawFault(const fs::path& file, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return "cannot be opened";
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!loaded) return std::string("not read: ") + IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return "not converted";
  std::string fault;
  if (s->w <= 0 || s->h <= 0) {
    fault = "empty";
  } else {
    int drawn = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < s->w; ++x) drawn += row[x * 4 + 3] != 0;
    }
    SDL_UnlockSurface(s);
    if (drawn == 0) fault = "fully transparent";
  }
  SDL_FreeSurface(s);
  return fault;
}

TEST(Art, EveryNameTheScenesUseIsAnSvgTheWindowDraws) {
  const std::set<std::string> names = sceneArt();
  // The walk reaches the play field, its slots' outlines and the menus.
  for (const char* expected : {"art/door1", "art/coke_ghost", "art/lock", "art/hand",
                               "art/reward_card", "art/reward_card_wide", "art/sound_off"})
    EXPECT_EQ(names.count(expected), 1u) << expected;
  for (const std::string& name : names) {
    const fs::path file = fs::path(FF_DEFAULT_ASSETS) / (name + ".svg");
    ASSERT_TRUE(fs::is_regular_file(file)) << name << ": no " << file;
    EXPECT_EQ(drawFault(file, 64, 64), "") << name;
  }
}

// The colour of the rasterised `file` at (x, y) of a w x h picture, or nothing.
std::optional<SDL_Color> pixelAt(const fs::path& file, int w, int h, int x, int y) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return std::nullopt;
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!loaded) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return std::nullopt;
  SDL_LockSurface(s);
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  SDL_Color c{p[0], p[1], p[2], p[3]};
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return c;
}

TEST(Art, EachFridgeBackIsDrawnInItsLooksColour) {
  // The body's rim, left of the cabinet: the look's colour, lightly shaded.
  for (const game::FridgeLook& look : game::kFridgeLooks) {
    const auto c =
        pixelAt(fs::path(FF_DEFAULT_ASSETS) / (std::string(look.art) + ".svg"), 400, 480, 5, 240);
    ASSERT_TRUE(c) << look.art;
    EXPECT_EQ(c->a, 255) << look.art;
    EXPECT_NEAR(c->r, look.color.r * 255, 40) << look.art;
    EXPECT_NEAR(c->g, look.color.g * 255, 40) << look.art;
    EXPECT_NEAR(c->b, look.color.b * 255, 40) << look.art;
  }
}

// A picture rasterised at about w x h (the reader keeps its aspect: w and h become the size it
// drew) as RGBA bytes, row by row (empty when it cannot be read).
std::vector<SDL_Color> raster(const fs::path& file, int& w, int& h) {
  std::vector<SDL_Color> out;
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return out;
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!loaded) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return out;
  w = s->w;
  h = s->h;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      out.push_back({p[0], p[1], p[2], p[3]});
    }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return out;
}

// WCAG relative luminance of an sRGB colour given in 0..255 channels.
double luminance(double r, double g, double b) {
  auto lin = [](double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double contrast(double la, double lb) {
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Art, EveryGhostOutlineStandsOutFromTheCabinetWallOfEveryFridgeLook) {
  // The ghost's own alpha in the play scene scales the whole picture, as the painter does.
  std::map<std::string, float> alpha;  // ghost art -> the scene's alpha for it
  {
    testing_support::CapturedLog log;
    engine::Engine engine;
    app::BootConfig config;
    config.assets = FF_DEFAULT_ASSETS;
    app::boot(engine, std::move(config));
    engine.start("GamePlay");
    engine.forEachObject([&](engine::GameObject& o) {
      if (o.name == "Ghost")
        if (const auto* m = o.GetComponent<engine::MeshRenderer>()) alpha[m->art.path] = m->color.a;
      return true;
    });
  }
  // Where the slots stand: the middle of each compartment of the 400 x 480 back picture.
  const int wallPoints[][2] = {{100, 90},  {300, 90}, {70, 240},  {200, 240},
                               {330, 240}, {70, 390}, {200, 390}, {330, 390}};
  for (const game::FridgeLook& look : game::kFridgeLooks) {
    int backW = 400, backH = 480;
    const std::vector<SDL_Color> back =
        raster(fs::path(FF_DEFAULT_ASSETS) / (std::string(look.art) + ".svg"), backW, backH);
    ASSERT_EQ(back.size(), 400u * 480u) << look.art;
    for (const game::ItemKindTraits& k : game::kItemKinds) {
      const std::string ghost(k.ghostArt);
      ASSERT_EQ(alpha.count(ghost), 1u) << ghost << " is not in the play scene";
      // At its size on the 720 x 1280 screen: 56 pixels tall, or wide for a wide kind.
      int h = k.artAspect >= 1 ? static_cast<int>(56 / k.artAspect) : 56;
      int w = k.artAspect >= 1 ? 56 : static_cast<int>(56 * k.artAspect);
      const std::vector<SDL_Color> pic =
          raster(fs::path(FF_DEFAULT_ASSETS) / (ghost + ".svg"), w, h);
      ASSERT_EQ(pic.size(), static_cast<size_t>(w * h)) << ghost;
      for (const auto& at : wallPoints) {
        const SDL_Color bg = back[static_cast<size_t>(at[1] * 400 + at[0])];
        const double lb = luminance(bg.r, bg.g, bg.b);
        // The outline: what is painted (nearly) solid; the fill stays see-through.
        int outline = 0, standsOut = 0;
        for (const SDL_Color& c : pic) {
          const double a = c.a / 255.0 * alpha[ghost];
          if (a < 0.75) continue;
          ++outline;
          const double lc = luminance(a * c.r + (1 - a) * bg.r, a * c.g + (1 - a) * bg.g,
                                      a * c.b + (1 - a) * bg.b);
          standsOut += contrast(lc, lb) >= 3;
        }
        SCOPED_TRACE(ghost + " on " + std::string(look.art) + " at " + std::to_string(at[0]) + "," +
                     std::to_string(at[1]));
        // A dashed line round the silhouette, most of it at 3:1 or more (its ends blend).
        EXPECT_GE(outline, w * h / 20);
        EXPECT_GE(standsOut * 10, outline * 9) << standsOut << " of " << outline;
      }
    }
  }
}

TEST(Art, EveryFileIsDrawnAtSmallSizesAndUsesOnlyWhatTheReaderKnows) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kArt)) {
    if (entry.path().extension() != ".svg") continue;
    ++files;
    const std::string text = readFile(entry.path());
    EXPECT_NE(text.find("viewBox=\""), std::string::npos) << entry.path();
    for (const char* unread : {"<text", "<filter", "<mask", "<clipPath", "<use", "<style", "<image",
                               "href=", "filter=", "mask=", "clip-path="})
      EXPECT_EQ(text.find(unread), std::string::npos) << entry.path() << ": " << unread;
    for (int size : {16, 128}) EXPECT_EQ(drawFault(entry.path(), size, size), "") << entry.path();
    EXPECT_EQ(sdl::scanSvg(text).fault, "") << entry.path();  // within what the painter takes
  }
  EXPECT_GE(files, 40);
}

}  // namespace
