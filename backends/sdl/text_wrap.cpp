// Line breaking of labels and their rendering line by line.
#include "backends/sdl/text_wrap.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace sdl {

namespace {

constexpr uint32_t kByteOrderMark = 0xFEFF, kSwappedByteOrderMark = 0xFFFE;

// The code point at `at` and its length in bytes (a byte that starts no valid sequence is one
// character of its own).
uint32_t decode(std::string_view s, size_t at, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t b = byte(at);
  length = 1;
  if (b < 0x80) return b;
  const int more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
  if (more == 0 || at + static_cast<size_t>(more) >= s.size()) return 0xFFFD;
  uint32_t c = b & (0x3F >> more);
  for (int i = 1; i <= more; ++i) {
    const uint8_t next = byte(at + static_cast<size_t>(i));
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (next & 0x3F);
  }
  length = static_cast<size_t>(more) + 1;
  return c;
}

bool breaksAfter(uint32_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the piece of `chars` characters from `at` ends, not past `limit`.
size_t advance(std::string_view s, size_t at, size_t chars, size_t limit) {
  size_t length = 0;
  for (; chars > 0 && at < limit; --chars) {
    decode(s, at, length);
    at += length;
  }
  return std::min(at, limit);
}

}  // namespace

std::vector<std::string_view> wrapLines(TTF_Font* font, std::string_view text, int wrapWidth) {
  std::vector<std::string_view> lines;
  const size_t n = text.size();
  size_t newline = text.find_first_of("\r\n");
  size_t guess = 16;  // characters of the first piece measured; then twice the last line's
  std::string piece;
  for (size_t at = 0; at < n;) {
    const size_t start = at;
    // The line ends at the next newline at the latest: no piece need reach past it.
    if (newline != std::string_view::npos && newline < at) newline = text.find_first_of("\r\n", at);
    const size_t limit = newline == std::string_view::npos ? n : newline + 1;
    // How many characters fit: SDL2_ttf measures what it is given in full, so it is given a
    // piece, lengthened while all of it fits.
    int fit = 0;
    for (size_t chars = guess;; chars *= 2) {
      const size_t end = advance(text, at, chars, limit);
      piece.assign(text.substr(at, end - at));
      int w = 0;
      if (end < limit && TTF_SizeUTF8(font, piece.c_str(), &w, nullptr) == 0 && w <= wrapWidth)
        continue;
      int extent = 0;
      if (TTF_MeasureUTF8(font, piece.c_str(), wrapWidth, &extent, &fit) != 0) fit = 0;
      break;
    }
    fit = std::max(fit, 1);
    // Walk the line as SDL2_ttf does: up to `fit` characters, remembering the last place it
    // may break, ending at a newline.
    int chars = 0;
    size_t lastBreak = std::string_view::npos;
    while (at < n) {
      size_t length = 0;
      const uint32_t c = decode(text, at, length);
      at += length;
      if (c == kByteOrderMark || c == kSwappedByteOrderMark) continue;
      ++chars;
      if (breaksAfter(c)) {
        lastBreak = at;
        if (c == '\n' || c == '\r') break;
      }
      if (chars == fit) break;
    }
    if (lastBreak != std::string_view::npos && at < n) at = lastBreak;
    lines.push_back(text.substr(start, at - start));
    guess = std::max<size_t>(16, 2 * static_cast<size_t>(chars));
  }
  return lines;
}

SDL_Surface* renderWrapped(TTF_Font* font, std::string_view text, int wrapWidth, int align) {
  text = text.substr(0, text.find('\0'));  // where SDL2_ttf sees the text end
  const std::string all(text);
  int width = 0, height = 0;
  if (!font || wrapWidth <= 0 || TTF_SizeUTF8(font, all.c_str(), &width, &height) != 0 ||
      width <= 0)
    return nullptr;
  const std::vector<std::string_view> lines = wrapLines(font, text, wrapWidth);
  const int lineSkip = TTF_FontLineSkip(font);
  const int rows = static_cast<int>(std::max<size_t>(lines.size(), 1));
  // One line, left aligned, is no wider than itself; otherwise the lines share the full width.
  const int surfaceW = rows <= 1 && align == 0 ? std::min(wrapWidth, width) : wrapWidth;
  const int surfaceH = std::max(height, lineSkip) + lineSkip * (rows - 1);
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, surfaceW, surfaceH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Transparent white, as SDL2_ttf starts its pictures; glyphs are or-ed in, so lines that
  // overlap keep each other's ink.
  constexpr uint32_t kClear = 0x00FFFFFFu;
  for (int y = 0; y < surfaceH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
    std::fill(row, row + surfaceW, kClear);
  }
  const SDL_Color white{255, 255, 255, 255};
  std::string line;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    std::string_view shown = lines[static_cast<size_t>(i)];
    if (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.remove_suffix(1);
    line.assign(shown);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, line.c_str(), white);
    if (!drawn) continue;  // nothing to draw: a blank line
    if (drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(drawn);
      drawn = converted;
      if (!drawn) continue;
    }
    // Centred as SDL2_ttf centres: half the width less half the line, each rounded down.
    int x0 = align == 2 ? surfaceW - drawn->w : align == 1 ? surfaceW / 2 - drawn->w / 2 : 0;
    // A line wider than the picture is cut at both sides.
    const int y0 = i * lineSkip;
    const int from = std::max(0, -x0), to = std::min(drawn->w, surfaceW - x0);
    const int h = std::min(drawn->h, surfaceH - y0);
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(drawn->pixels) + y * drawn->pitch);
      auto* dst =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + (y0 + y) * out->pitch);
      for (int x = from; x < to; ++x) dst[x0 + x] |= src[x];
    }
    SDL_FreeSurface(drawn);
  }
  return out;
}

}  // namespace sdl
