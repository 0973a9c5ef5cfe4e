// Wrapped labels: the lines are the ones SDL2_ttf draws, and the work of laying out a label
// grows in proportion to its length.
#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "backends/sdl/painter.h"
#include "backends/sdl/text_wrap.h"
#include "engine/render/render.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"

// Bytes of text given to HarfBuzz to shape: SDL2_ttf hands it every text it measures or draws,
// so this counts the layout work whoever asks for it (the painter, or SDL2_ttf's own wrapping).
// The test binary's definition comes before the library's, and passes each call on to it.
namespace {
size_t g_bytesShaped = 0;
}
extern "C" void hb_buffer_add_utf8(void* buffer, const char* text, int textLength,
                                   unsigned int itemOffset, int itemLength) {
  using Real = void (*)(void*, const char*, int, unsigned int, int);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "hb_buffer_add_utf8"));
  const size_t length = textLength >= 0 ? static_cast<size_t>(textLength) : std::strlen(text);
  g_bytesShaped += itemLength >= 0 ? static_cast<size_t>(itemLength) : length - itemOffset;
  if (real) real(buffer, text, textLength, itemOffset, itemLength);
}

namespace {

/// SDL2_ttf started, with the label font open at `pixels`.
class LabelFont {
 public:
  explicit LabelFont(int pixels) {
    started_ = TTF_Init() == 0;
    if (started_)
      font_ = TTF_OpenFontIndex(sdl::labelFace().file.c_str(), pixels, sdl::labelFace().index);
  }
  ~LabelFont() {
    if (font_) TTF_CloseFont(font_);
    if (started_) TTF_Quit();
  }
  LabelFont(const LabelFont&) = delete;
  LabelFont& operator=(const LabelFont&) = delete;
  TTF_Font* get() const { return font_; }

 private:
  bool started_ = false;
  TTF_Font* font_ = nullptr;
};

// Every pixel, alpha and colour, of two pictures; "" when they are the same.
std::string difference(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b) return a == b ? "" : "only one of them drawn";
  if (a->w != b->w || a->h != b->h)
    return std::to_string(a->w) + "x" + std::to_string(a->h) + " against " + std::to_string(b->w) +
           "x" + std::to_string(b->h);
  if (a->format->format != b->format->format) return "another pixel format";
  int differ = 0;
  for (int y = 0; y < a->h; ++y)
    differ += std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                          static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                          static_cast<size_t>(a->w) * 4) != 0;
  return differ ? std::to_string(differ) + " rows differ" : "";
}

TEST(LabelWrap, LinesAreTheOnesSdlTtfDraws) {
  LabelFont font(24);
  ASSERT_NE(font.get(), nullptr) << sdl::labelFace().file;
  // Blanks, tabs, newlines (\r\n and a lone \r too), a word longer than the width, Chinese,
  // a text that fits, and the three alignments of the lines.
  for (const char* text :
       {"Level 12 完成! Tap to continue", "可乐可乐可乐可乐可乐可乐", "word  word   word\tword ",
        "line one\nline two\r\nthree\rfour\n", "abcdefghijklmnopqrstuvwxyz0123456789", "关卡 1"}) {
    for (int width : {1, 57, 120, 333}) {
      for (int align :
           {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT}) {
        TTF_SetFontWrappedAlign(font.get(), align);
        SDL_Surface* theirs = TTF_RenderUTF8_Blended_Wrapped(font.get(), text, {255, 255, 255, 255},
                                                             static_cast<Uint32>(width));
        SDL_Surface* ours = sdl::renderWrapped(font.get(), text, width, align);
        EXPECT_EQ(difference(theirs, ours), "")
            << "\"" << text << "\" width " << width << " align " << align;
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
      }
    }
  }
}

// What painting a label of `text` first costs in bytes shaped.
size_t shapedToPaint(const std::string& text) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  size_t shaped = 0;
  {
    sdl::Painter painter(renderer, "", sdl::fontconfigFonts());
    engine::DrawList list;
    engine::DrawItem& d = list.push();
    d = engine::DrawItem{};
    d.kind = engine::DrawItem::Kind::Text;
    d.rect = {0, 0, 400, 1280};  // 200 output pixels wide
    d.clip = {0, 0, 720, 1280};
    d.color = {0, 0, 0, 1};
    d.fontSize = 40;
    d.text = text;
    const size_t before = g_bytesShaped;
    painter.paint(list, 720, 1280, {0, 0, 360, 640}, {1, 1, 1, 1});
    shaped = g_bytesShaped - before;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return shaped;
}

TEST(LabelWrap, LayoutWorkGrowsInProportionToTheLabel) {
  std::string words;
  while (words.size() < 2000) words += "Tap 可乐 to fill the fridge, ";
  const std::string unbroken(2000, 'x');  // no place to break: every line is cut in its word
  for (const std::string& piece : {words, unbroken}) {
    SCOPED_TRACE(piece.substr(0, 12));
    const size_t once = shapedToPaint(piece);
    if (once == 0) GTEST_SKIP() << "SDL2_ttf lays out text without HarfBuzz here";
    std::string four;
    for (int i = 0; i < 4; ++i) four += piece;
    const size_t fourTimes = shapedToPaint(four);
    // In proportion: four times the text, about four times the work (the square would be 16).
    EXPECT_LE(fourTimes, once * 9 / 2) << once << " then " << fourTimes;
    // And a few passes over each byte, not one per line (a 2000-byte label used to take 90000).
    EXPECT_LE(fourTimes, four.size() * 8) << fourTimes;
  }
}

}  // namespace
