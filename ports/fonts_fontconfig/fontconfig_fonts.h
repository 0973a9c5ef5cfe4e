// The label font as fontconfig finds it: the desktop's FontSource (library fonts_fontconfig).
#pragma once

#include "backends/sdl/font_source.h"

namespace sdl {

/// Asks fontconfig once per process for a sans font for zh-cn that has 关, 卡, 可 and 乐; when
/// no font covers them, the best Latin sans (one warning).
const FontFace& labelFace();

/// The fontconfig look-up as a FontSource (one per process).
class FontconfigFonts final : public FontSource {
 public:
  const FontFace& labelFace() override;
  void prefetch() override;
};
FontSource& fontconfigFonts();

}  // namespace sdl
