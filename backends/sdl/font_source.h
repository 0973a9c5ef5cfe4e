// Where the window's labels find their font: a small interface, so each platform looks fonts up
// its own way (fontconfig on the desktop) and the painter stays the same.
#pragma once

#include <string>

namespace sdl {

/// Where the label font lives: a file and the face inside it (a .ttc holds several).
struct FontFace {
  std::string file;  ///< "" when no font was found at all
  int index = 0;
  bool coversChinese = false;
};

/// Finds the face labels are drawn with: a sans face covering the game's Chinese texts (关卡可乐)
/// when there is one. Asked once per painter, when it draws its first label; an implementation
/// may look up once per process.
class FontSource {
 public:
  virtual ~FontSource() = default;
  virtual const FontFace& labelFace() = 0;
  /// Starts looking the face up on another thread, where the source can, so the lookup runs
  /// while the game starts; `labelFace` then waits for it. The window calls it once it is open.
  virtual void prefetch() {}
};

/// A source without fonts: labels are not drawn (one warning when first asked).
FontSource& noFonts();

}  // namespace sdl
