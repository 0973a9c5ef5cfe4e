// The draw list as records for the page's painter.
#include "backends/web/canvas_painter.h"

#include <emscripten.h>

#include <cstring>
#include <filesystem>

#include "engine/platform/resources.h"

namespace web {
namespace {

// clang-format off
EM_JS(void, ff_paint_begin, (int width, int height, int x, int y, int w, int h), {
  Module.ffPainter.begin(width, height, x, y, w, h);
});
// `words` reaches the script as a byte address in the module's memory, not as an array, so `count`
// has to travel beside it.
EM_JS(void, ff_paint_list, (const uint32_t* words, int count, int screenW, int screenH,
                            float r, float g, float b, float a), {
  Module.ffPainter.paint(words, count, screenW, screenH, r, g, b, a);
});
EM_JS(void, ff_name_sprite, (uint32_t handle, const char* file), {
  Module.ffPainter.nameSprite(handle, UTF8ToString(file));
});
// clang-format on

uint32_t bits(float v) {
  // Copies the bit pattern instead of converting: 1.0f becomes 0x3F800000, and fractions and signs
  // survive in an integer word.
  uint32_t w;
  std::memcpy(&w, &v, sizeof w);
  return w;
}

}  // namespace

void CanvasPainter::begin(int width, int height, const common::PixelRect& viewport) {
  ff_paint_begin(width, height, viewport.x, viewport.y, viewport.w, viewport.h);
}

void CanvasPainter::nameSprite(uint32_t handle) {
  // The handle is marked before the search, so a picture that wasn't found is not searched for
  // again on later frames.
  if (!named_.insert(handle).second) return;
  const std::string& path = engine::Resources::spritePath(handle);
  std::string file;
  // The same files the desktop window looks for: art first, then sprites.
  if (path.find("..") == std::string::npos && !path.empty() && path[0] != '/') {
    std::error_code ec;
    // Order decides: with both cup.svg and cup.png present, "cup" gives the SVG. The empty ending
    // comes last and matches a path that already carries its extension.
    for (const char* ext : {".svg", ".png", ".bmp", ""}) {
      std::string candidate = assets_ + "/" + path + ext;
      if (std::filesystem::is_regular_file(candidate, ec)) {
        file = candidate;
        break;
      }
    }
  }
  // Runs even when nothing was found; the page then gets an empty name for the handle.
  ff_name_sprite(handle, file.c_str());
}

void CanvasPainter::paint(const engine::DrawList& list, engine::Color background) {
  words_.resize(list.size() * kWords);
  uint32_t* w = words_.data();
  for (const engine::DrawItem& d : list) {
    if (d.sprite != 0) nameSprite(d.sprite);
    // Four bits a field: kind 1, shape 2, fill method 0 and alignment 1 pack to 1 + 32 + 0 + 4096
    // = 4129. A kind, shape or fill method above 15 would spill into its neighbour.
    w[0] = static_cast<uint32_t>(d.kind) | static_cast<uint32_t>(d.shape) << 4 |
           static_cast<uint32_t>(d.fillMethod) << 8 | static_cast<uint32_t>(d.alignment) << 12;
    w[1] = bits(d.rect.x);
    w[2] = bits(d.rect.y);
    w[3] = bits(d.rect.w);
    w[4] = bits(d.rect.h);
    w[5] = bits(d.rotation);
    w[6] = bits(d.color.r);
    w[7] = bits(d.color.g);
    w[8] = bits(d.color.b);
    w[9] = bits(d.color.a);
    w[10] = d.sprite;
    w[11] = bits(d.fill);
    w[12] = static_cast<uint32_t>(d.fontSize);
    w[13] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(d.text.data()));
    // Only the address goes over, so the characters must stay alive until ff_paint_list returns.
    // The length follows because no terminator is written.
    w[14] = static_cast<uint32_t>(d.text.size());
    w[15] = bits(d.clip.x);
    w[16] = bits(d.clip.y);
    w[17] = bits(d.clip.w);
    w[18] = bits(d.clip.h);
    w[19] = 0;
    w += kWords;
  }
  const engine::ScreenSize& s = list.screen();
  ff_paint_list(words_.data(), static_cast<int>(list.size()), s.width, s.height, background.r,
                background.g, background.b, background.a);
}

}  // namespace web
