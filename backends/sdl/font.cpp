// The sizes of the label font opened with SDL2_ttf.
#include <algorithm>

#include "backends/sdl/font.h"
#include "engine/platform/log.h"

namespace sdl {

namespace {
// Sizes kept open before the least recently used are closed.
constexpr size_t kMaxOpenSizes = 12;
}  // namespace

FontSizes::FontSizes(FontSource& fonts) : fonts_(fonts) {}

FontSizes::~FontSizes() {
  // Each font closes its reader as it goes, and those readers point into file_, so this must run
  // before the members are destroyed.
  for (Open& o : open_) TTF_CloseFont(o.font);
}

TTF_Font* FontSizes::at(int pixels, uint64_t frame) {
  // Clamped before the search, so 0 and 1 share one entry, as do 1000 and 5000.
  pixels = std::clamp(pixels, 1, 1000);
  for (Open& o : open_)
    if (o.pixels == pixels) {
      o.used = frame;
      return o.font;
    }
  if (!face_) face_ = &fonts_.labelFace();
  // After one failed open no new size is tried, which keeps the warning single; sizes already open
  // are still found by the loop above.
  if (failed_ || face_->file.empty()) return nullptr;
  if (!file_) file_ = FontFile::open(face_->file);
  SDL_RWops* rw = file_ ? file_->reader() : nullptr;
  // The 1 gives the reader to SDL_ttf, which closes it with the font, or at once if opening fails.
  TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixels, face_->index) : nullptr;
  if (!font) {
    failed_ = true;
    engine::Log::warning("cannot open font " + face_->file + ": " + TTF_GetError());
    return nullptr;
  }
  if (open_.size() >= kMaxOpenSizes) {
    auto oldest = std::min_element(open_.begin(), open_.end(),
                                   [](const Open& a, const Open& b) { return a.used < b.used; });
    TTF_CloseFont(oldest->font);
    open_.erase(oldest);
  }
  open_.push_back({pixels, font, frame});
  return font;
}

}  // namespace sdl
