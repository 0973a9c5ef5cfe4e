// Rendered labels, kept while they are shown.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/font.h"

namespace sdl {

/// A label's texture: white glyphs on transparent (the item's colour is applied as colour and
/// alpha modulation, so a fading label is not rendered again).
struct Label {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

/// Labels by (source, text, pixel size, wrap width, line alignment). One not drawn for
/// `kKeepFrames` frames is dropped, so a counting label keeps about a second of its texts.
class TextCache {
 public:
  static constexpr uint64_t kKeepFrames = 60;

  /// Labels are drawn with the face `fonts` gives, asked for when the first label is drawn.
  TextCache(SDL_Renderer* renderer, FontSource& fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The label for `text` at `pixels`, wrapped to `maxWidth` output pixels when wider
  /// (`align`: 0 left, 1 centre, 2 right for the wrapped lines); none when it cannot be drawn.
  Label get(const void* source, std::string_view text, int pixels, int maxWidth, int align,
            uint64_t frame);
  /// Drops labels unused for a while (call once per frame).
  void trim(uint64_t frame);
  size_t size() const { return count_; }
  size_t fontSizesOpen() const { return fonts_.openCount(); }

 private:
  struct Entry {
    std::string text;
    int pixels, maxWidth, align;
    Label label;
    uint64_t used;
  };
  Label render(std::string_view text, int pixels, int maxWidth, int align, uint64_t frame);

  SDL_Renderer* renderer_;
  FontSizes fonts_;
  std::unordered_map<const void*, std::vector<Entry>> bySource_;
  size_t count_ = 0;
};

}  // namespace sdl
