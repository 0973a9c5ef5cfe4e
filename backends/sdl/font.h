// The label font: a sans face that covers Chinese, found through fontconfig and opened per
// pixel size with SDL2_ttf.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sdl {

/// Where the label font lives: a file and the face inside it (a .ttc holds several).
struct FontFace {
  std::string file;  ///< "" when fontconfig found nothing at all
  int index = 0;
  bool coversChinese = false;
};

/// Asks fontconfig once per process for a sans font for zh-cn that has 关, 卡, 可 and 乐; when
/// no font covers them, the best Latin sans (one warning).
const FontFace& labelFace();

/// Opened sizes of one face. Sizes not asked for in a while are closed once more than a few
/// are open, so a label that grows through many sizes does not keep them all.
class FontSizes {
 public:
  explicit FontSizes(FontFace face);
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
  FontFace face_;
  std::vector<Open> open_;
  bool failed_ = false;
};

}  // namespace sdl
