// Fuzzes the layout of wrapped labels: the input after its first three bytes is the text (any
// bytes, UTF-8 or not), wrapped with the label font fontconfig finds, at the point size the
// first byte picks and the width in pixels the next two give. No text crashes the layout, and
// its lines cover the text: each starts where the one before ended, the first at the start,
// the last at the end, none empty. A short text is drawn too, as the painter draws it.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "backends/sdl/text_wrap.h"
#include "fuzz/fuzz_support.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"

namespace {
using fuzzing::check;

constexpr int kSizes[] = {8, 24, 64};
TTF_Font* g_fonts[3] = {};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (TTF_Init() != 0) return 0;
  const sdl::FontFace& face = sdl::labelFace();
  for (int i = 0; i < 3; ++i)
    g_fonts[i] = TTF_OpenFontIndex(face.file.c_str(), kSizes[i], face.index);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 8192) return 0;
  TTF_Font* font = g_fonts[data[0] % 3];
  if (!font) std::abort();  // no label font: the target would test nothing
  const int width = (data[1] | data[2] << 8) % 1024 + 1;
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::vector<std::string_view> lines = sdl::wrapLines(font, text, width);
  const char* at = text.data();
  for (std::string_view line : lines) {
    check(line.data() == at && !line.empty());
    at += line.size();
  }
  check(at == text.data() + text.size());
  if (text.size() <= 256) {
    if (SDL_Surface* s = sdl::renderWrapped(font, text, width, data[0] / 3 % 3)) {
      check(s->w >= 1 && s->h >= 1);
      SDL_FreeSurface(s);
    }
  }
  return 0;
}
