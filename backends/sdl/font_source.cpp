// The source without fonts.
#include "backends/sdl/font_source.h"

#include "engine/platform/log.h"

namespace sdl {
namespace {

class NoFonts final : public FontSource {
 public:
  const FontFace& labelFace() override {
    if (!warned_) engine::Log::warning("no font source: labels are not drawn");
    warned_ = true;
    return face_;
  }

 private:
  // Never filled in: its empty file name is what makes FontSizes::at return nullptr without trying
  // to open anything.
  FontFace face_;
  bool warned_ = false;
};

}  // namespace

FontSource& noFonts() {
  // Shared by every caller, so the warning comes once per process, not once per painter.
  static NoFonts none;
  return none;
}

}  // namespace sdl
