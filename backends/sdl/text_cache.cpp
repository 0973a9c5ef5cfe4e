// Rendering labels with SDL2_ttf (wrapped ones line by line) and keeping them while in use.
#include "backends/sdl/text_cache.h"

#include <algorithm>

#include "backends/sdl/text_wrap.h"

namespace sdl {

namespace {
// Above this many labels the least recently used go even if shown recently.
constexpr size_t kMaxLabels = 2048;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontSource& fonts)
    : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() {
  for (auto& [source, entries] : bySource_)
    for (Entry& e : entries)
      if (e.label.texture) SDL_DestroyTexture(e.label.texture);
}

Label TextCache::get(const void* source, std::string_view text, int pixels, int maxWidth, int align,
                     uint64_t frame) {
  std::vector<Entry>& entries = bySource_[source];
  for (Entry& e : entries)
    if (e.pixels == pixels && e.maxWidth == maxWidth && e.align == align && e.text == text) {
      e.used = frame;
      return e.label;
    }
  Label label = render(text, pixels, maxWidth, align, frame);
  // A text that cannot be drawn is kept too (without a texture), so it is not tried each frame.
  entries.push_back({std::string(text), pixels, maxWidth, align, label, frame});
  ++count_;
  return label;
}

Label TextCache::render(std::string_view text, int pixels, int maxWidth, int align,
                        uint64_t frame) {
  TTF_Font* font = fonts_.at(pixels, frame);
  if (!font) return {};
  const std::string s(text);
  const SDL_Color white{255, 255, 255, 255};
  int w = 0, h = 0;
  const bool multiline = s.find('\n') != std::string::npos;
  const bool sized = TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0;
  const bool tooWide = maxWidth > 0 && sized && w > maxWidth;
  SDL_Surface* surface = nullptr;
  if (multiline || tooWide) {
    // Without a width, lines break only at newlines (none is wider than the whole text).
    surface = renderWrapped(font, text, maxWidth > 0 ? maxWidth : std::max(w, 1), align);
  } else {
    surface = TTF_RenderUTF8_Blended(font, s.c_str(), white);
  }
  if (!surface) return {};
  Label label{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (label.texture) SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
  return label;
}

void TextCache::trim(uint64_t frame) {
  auto drop = [this](Entry& e) {
    if (e.label.texture) SDL_DestroyTexture(e.label.texture);
    --count_;
  };
  for (auto it = bySource_.begin(); it != bySource_.end();) {
    std::vector<Entry>& entries = it->second;
    auto stale = std::remove_if(entries.begin(), entries.end(), [&](Entry& e) {
      if (frame - e.used <= kKeepFrames) return false;
      drop(e);
      return true;
    });
    entries.erase(stale, entries.end());
    it = entries.empty() ? bySource_.erase(it) : std::next(it);
  }
  while (count_ > kMaxLabels) {
    std::vector<Entry>* oldestList = nullptr;
    size_t oldest = 0;
    for (auto& [source, entries] : bySource_)
      for (size_t i = 0; i < entries.size(); ++i)
        if (!oldestList || entries[i].used < (*oldestList)[oldest].used) {
          oldestList = &entries;
          oldest = i;
        }
    if (!oldestList) break;
    drop((*oldestList)[oldest]);
    oldestList->erase(oldestList->begin() + static_cast<std::ptrdiff_t>(oldest));
  }
}

}  // namespace sdl
