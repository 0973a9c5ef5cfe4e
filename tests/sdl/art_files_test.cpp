// Every piece of art the scenes name exists under assets/art and is a picture the window's SVG
// reader (SDL2_image's nanosvg) draws: a typo in an art name, or a file the reader cannot take,
// fails here rather than as a blank shape on screen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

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
