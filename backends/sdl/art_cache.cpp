// Loading, rasterising and keeping the pictures items are drawn with.
#include "backends/sdl/art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"

namespace sdl {

namespace {

// A raster is reused while the size asked for stays within this many pixels, or this fraction.
constexpr int kStepPixels = 2;
constexpr float kStepFraction = 0.06f;
// Budget of kept rasters.
constexpr size_t kMaxRasters = 96;
constexpr int64_t kMaxRasterPixels = 24 * 1024 * 1024;
// Largest side art is rasterised at.
constexpr int kMaxSide = 4096;

bool near(int have, int want) {
  const int step =
      std::max(kStepPixels, static_cast<int>(static_cast<float>(want) * kStepFraction));
  return std::abs(have - want) <= step;
}

bool safeRelative(const std::string& p) {
  if (p.empty() || p.front() == '/') return false;
  for (const auto& part : std::filesystem::path(p))
    if (part == "..") return false;
  return true;
}

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

bool readFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return static_cast<bool>(in) || in.eof();
}

// The value of attribute `name` in the element `tag` (width="64" gives "64"), or "".
std::string attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (!starts || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return {};
    return std::string(tag.substr(i + 1, end - i - 1));
  }
  return {};
}

bool positive(const std::string& number) {
  char* end = nullptr;
  const double v = std::strtod(number.c_str(), &end);
  return end != number.c_str() && v > 0 && std::isfinite(v);
}

// True when the <svg> element gives the picture a size: width and height, or a view box. The
// SVG loader gives up on a picture without one (and keeps what it parsed), so it is not asked.
bool svgHasSize(const std::string& text) {
  size_t at = text.find("<svg");
  while (at != std::string::npos && at + 4 < text.size() &&
         !std::isspace(static_cast<unsigned char>(text[at + 4])))
    at = text.find("<svg", at + 4);
  if (at == std::string::npos) return false;
  const size_t end = text.find('>', at);
  if (end == std::string::npos) return false;
  const std::string_view tag = std::string_view(text).substr(at, end - at);
  if (positive(attribute(tag, "width")) && positive(attribute(tag, "height"))) return true;
  // viewBox="min-x min-y width height", separated by spaces or commas.
  const std::string box = attribute(tag, "viewBox");
  const char* p = box.c_str();
  double v[4] = {0, 0, 0, 0};
  for (double& n : v) {
    while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
    char* end = nullptr;
    n = std::strtod(p, &end);
    if (end == p) return false;
    p = end;
  }
  return v[2] > 0 && v[3] > 0 && std::isfinite(v[2]) && std::isfinite(v[3]);
}

}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, std::string assets)
    : renderer_(renderer), assets_(std::move(assets)) {}

ArtCache::~ArtCache() {
  for (ArtRaster& r : rasters_) SDL_DestroyTexture(r.picture.texture);
  for (auto& [handle, src] : sources_)
    if (src.sprite) SDL_DestroyTexture(src.sprite);
}

ArtCache::Source& ArtCache::source(uint32_t handle) {
  auto found = sources_.find(handle);
  if (found != sources_.end()) return found->second;
  Source& src = sources_[handle];
  const std::string& path = engine::Resources::spritePath(handle);
  if (!safeRelative(path)) {
    engine::Log::warning("picture \"" + path + "\": not a path under the assets folder");
    return src;
  }
  const std::filesystem::path base = std::filesystem::path(assets_) / path;
  for (const char* ext : {".svg", ".png", ".bmp", ""}) {
    std::filesystem::path p = base;
    p += ext;
    if (isFile(p)) {
      src.file = p.string();
      break;
    }
  }
  if (src.file.empty()) {
    engine::Log::warning("picture \"" + path + "\": no .svg, .png or .bmp under " + assets_);
    return src;
  }
  if (std::filesystem::path(src.file).extension() == ".svg") {
    if (!readFile(src.file, src.svg)) {
      engine::Log::warning("picture \"" + path + "\": cannot read " + src.file);
      return src;
    }
    src.kind = Kind::Svg;  // checked when first rasterised
    return src;
  }
  SDL_Surface* surface = IMG_Load(src.file.c_str());
  if (!surface) {
    engine::Log::warning("picture \"" + path + "\": cannot read " + src.file + ": " +
                         IMG_GetError());
    return src;
  }
  src.sprite = SDL_CreateTextureFromSurface(renderer_, surface);
  src.width = surface->w;
  src.height = surface->h;
  SDL_FreeSurface(surface);
  if (!src.sprite) {
    engine::Log::warning("picture \"" + path + "\": no texture for " + src.file + ": " +
                         SDL_GetError());
    return src;
  }
  SDL_SetTextureBlendMode(src.sprite, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(src.sprite, SDL_ScaleModeLinear);
  src.kind = Kind::Raster;
  return src;
}

Picture ArtCache::get(uint32_t handle, int pixelW, int pixelH, uint64_t frame) {
  if (handle == 0) return {};
  Source& src = source(handle);
  switch (src.kind) {
    case Kind::Missing:
      return {};
    case Kind::Raster:
      return {src.sprite, src.width, src.height, true};
    case Kind::Svg:
      break;
  }
  pixelW = std::clamp(pixelW, 1, kMaxSide);
  pixelH = std::clamp(pixelH, 1, kMaxSide);
  for (ArtRaster& r : rasters_)
    if (r.handle == handle && near(r.wantW, pixelW) && near(r.wantH, pixelH)) {
      r.used = frame;
      return r.picture;
    }
  return rasterise(handle, src, pixelW, pixelH, frame);
}

Picture ArtCache::rasterise(uint32_t handle, Source& src, int w, int h, uint64_t frame) {
  SDL_RWops* rw = svgHasSize(src.svg)
                      ? SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()))
                      : nullptr;
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    engine::Log::warning("picture \"" + engine::Resources::spritePath(handle) + "\": " + src.file +
                         " is not a readable SVG");
    if (surface) SDL_FreeSurface(surface);
    src.kind = Kind::Missing;
    src.svg.clear();
    return {};
  }
  Picture picture{texture, surface->w, surface->h, false};
  SDL_FreeSurface(surface);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  rasters_.push_back({handle, w, h, picture, frame});
  return picture;
}

void ArtCache::trim() {
  auto pixels = [this] {
    int64_t n = 0;
    for (const ArtRaster& r : rasters_)
      n += static_cast<int64_t>(r.picture.width) * r.picture.height;
    return n;
  };
  // Keep the newest raster even when it alone is over the budget: it is in use.
  while (rasters_.size() > 1 && (rasters_.size() > kMaxRasters || pixels() > kMaxRasterPixels)) {
    auto oldest =
        std::min_element(rasters_.begin(), rasters_.end(),
                         [](const ArtRaster& a, const ArtRaster& b) { return a.used < b.used; });
    SDL_DestroyTexture(oldest->picture.texture);
    rasters_.erase(oldest);
  }
}

}  // namespace sdl
