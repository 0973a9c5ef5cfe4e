// The label font opened per pixel size with SDL2_ttf (the face comes from a FontSource).
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/font_file.h"
#include "backends/sdl/font_source.h"

namespace sdl {

/// Opened sizes of the face `fonts` gives. The face is looked up when the first size is asked
/// for and each size opened when first asked for, so a window starts without touching a font
/// until it draws a label. Sizes not asked for in a while are closed once more than a few are
/// open, so a label that grows through many sizes does not keep them all. Every size reads the
/// one FontFile of the face.
class FontSizes {
 public:
  explicit FontSizes(FontSource& fonts);
  ~FontSizes();
  FontSizes(const FontSizes&) = delete;
  FontSizes& operator=(const FontSizes&) = delete;

  /// The font at `pixels` (em size in output pixels), or nullptr when the face cannot be opened
  /// (one warning).
  TTF_Font* at(int pixels, uint64_t frame);
  size_t openCount() const { return open_.size(); }

 private:
  struct Open {
    int pixels;
    TTF_Font* font;
    uint64_t used;
  };
  FontSource& fonts_;
  const FontFace* face_ = nullptr;  // asked for with the first size
  std::unique_ptr<FontFile> file_;  // opened with the first size, closed after every size
  std::vector<Open> open_;
  bool failed_ = false;
};

}  // namespace sdl
