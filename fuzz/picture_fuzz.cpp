// Fuzzes the window's picture loading: the input after its first three bytes is a file the art
// cache reads, as a PNG sprite (first byte even) or as SVG art (odd), shown at the size the next
// two bytes give, on a software renderer. Any file loads or is refused with a warning, without
// a crash, and nothing over the limits of picture_limits.h is decoded: a sprite whose header
// the checks refuse, or an SVG their scan refuses, gives no picture, and a picture made stays
// within the limits.
#include <SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "backends/sdl/art_cache.h"
#include "backends/sdl/picture_limits.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "fuzz/fuzz_support.h"

namespace {
using fuzzing::check;

std::filesystem::path folder() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    const std::filesystem::path made = fuzzing::scratchFolder("picture");
    std::filesystem::create_directories(made / "art", ec);
    std::filesystem::create_directories(made / "sprites", ec);
    return made;
  }();
  return dir;
}

void write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

SDL_Surface* g_surface = nullptr;
SDL_Renderer* g_renderer = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO);
  g_surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  g_renderer = SDL_CreateSoftwareRenderer(g_surface);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || !g_renderer) return 0;
  const bool svg = data[0] % 2 == 1;
  const int w = 1 + data[1] % 128 * 2, h = 1 + data[2] % 128 * 2;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::filesystem::path dir = folder();
  std::error_code ec;
  std::filesystem::remove(dir / "art/p.svg", ec);
  std::filesystem::remove(dir / "sprites/p.png", ec);
  write(dir / (svg ? "art/p.svg" : "sprites/p.png"), bytes);

  int warnings = 0;
  engine::ScopedLogSink sink([&warnings](std::string_view channel, std::string_view) {
    if (channel == "warning") ++warnings;
  });
  sdl::ArtCache cache(g_renderer, dir.string());
  const uint32_t handle = svg ? engine::Resources::artSprite("art/p").handle
                              : engine::Resources::spriteHandle("sprites/p");
  const sdl::Picture picture = cache.get(handle, w, h, 1);
  if (!picture.texture) {
    check(warnings == 1);  // a file that gives no picture says why, once
    return 0;
  }
  check(warnings == 0);
  if (svg) {
    check(bytes.size() <= sdl::kMaxSvgBytes && sdl::scanSvg(bytes).fault.empty());
    check(picture.width >= 1 && picture.width <= w && picture.height >= 1 && picture.height <= h);
  } else {
    check(sdl::spriteFault(bytes.substr(0, sdl::kSpriteHeadBytes)).empty());
    check(picture.width >= 1 && picture.width <= sdl::kMaxSpriteSide);
    check(picture.height >= 1 && picture.height <= sdl::kMaxSpriteSide);
    check(static_cast<long long>(picture.width) * picture.height <= sdl::kMaxSpritePixels);
  }
  // Shown again the next frame, at another size, it still draws.
  (void)cache.get(handle, h, w, 2);
  cache.trim();
  return 0;
}
