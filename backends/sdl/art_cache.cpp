// Loading, rasterising and keeping the pictures items are drawn with.
#include "backends/sdl/art_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "backends/sdl/image_library.h"
#include "backends/sdl/picture_limits.h"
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

/// The opaque span of each row of `surface` (null when no row has one).
// Scales every pixel's alpha by `alpha`/255 as the renderer's alpha modulation does.
void bakeAlpha(SDL_Surface* surface, uint8_t alpha) {
  const SDL_PixelFormat* f = surface->format;
  if (f->BytesPerPixel != 4 || f->Amask == 0) return;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            static_cast<ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const uint32_t a = (row[x] & f->Amask) >> f->Ashift;
      row[x] = (row[x] & ~f->Amask) | (((a * alpha) / 255) << f->Ashift);
    }
  }
  SDL_UnlockSurface(surface);
}

std::shared_ptr<const OpaqueRows> opaqueRows(SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface->format;
  if (f->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return nullptr;
  auto spans = std::make_shared<OpaqueRows>();
  spans->rows.resize(static_cast<size_t>(surface->h));
  bool any = false;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      static_cast<ptrdiff_t>(y) * surface->pitch);
    auto opaque = [&](int x) { return f->Amask == 0 || (row[x] & f->Amask) == f->Amask; };
    // The run of opaque pixels through the middle of the row.
    int first = surface->w / 2, end = first;
    while (end < surface->w && opaque(end)) ++end;
    if (end == first) continue;
    while (first > 0 && opaque(first - 1)) --first;
    spans->rows[static_cast<size_t>(y)] = {first, end};
    any = true;
  }
  SDL_UnlockSurface(surface);
  if (!any) return nullptr;
  return spans;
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

// At most the first `n` bytes of `file` (all of a shorter one); false when it cannot be read.
bool readHead(const std::string& file, size_t n, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(n, '\0');
  in.read(out.data(), static_cast<std::streamsize>(n));
  out.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return !in.bad();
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
    // One byte past the limit is enough to tell a file over it.
    if (!readHead(src.file, kMaxSvgBytes + 1, src.svg)) {
      engine::Log::warning("picture \"" + path + "\": cannot read " + src.file);
      return src;
    }
    const SvgScan scan = scanSvg(src.svg);
    if (!scan.fault.empty()) {
      engine::Log::warning("picture \"" + path + "\": " + src.file + " " + scan.fault);
      src.svg.clear();
      return src;
    }
    src.sweeps = std::max(scan.sweeps, 1);
    src.kind = Kind::Svg;
    return src;
  }
  // The header first: a small file may declare a picture far too large to decode.
  std::string head;
  readHead(src.file, kSpriteHeadBytes, head);
  if (const std::string fault = spriteFault(head); !fault.empty()) {
    engine::Log::warning("picture \"" + path + "\": " + src.file + " " + fault);
    return src;
  }
  std::string why;
  const ImageCalls* image = imageCalls(why);
  SDL_Surface* surface = image ? image->load(src.file.c_str()) : nullptr;
  if (!surface) {
    engine::Log::warning("picture \"" + path + "\": cannot read " + src.file + ": " +
                         (image ? std::string(SDL_GetError()) : why));
    return src;
  }
  src.sprite = SDL_CreateTextureFromSurface(renderer_, surface);
  src.width = surface->w;
  src.height = surface->h;
  src.opaque = opaqueRows(surface);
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

Picture ArtCache::get(uint32_t handle, int pixelW, int pixelH, uint64_t frame, uint8_t alpha) {
  if (handle == 0) return {};
  Source& src = source(handle);
  switch (src.kind) {
    case Kind::Missing:
      return {};
    case Kind::Raster:
      return {src.sprite, src.width, src.height, true, src.opaque};
    case Kind::Svg:
      break;
  }
  pixelW = std::clamp(pixelW, 1, kMaxSide);
  pixelH = std::clamp(pixelH, 1, kMaxSide);
  // A translucent item at this size and alpha: its baked raster if there is one, else (the
  // first frame at this alpha, or an alpha on the move) the plain raster, faded when copied.
  if (alpha < 255) {
    for (ArtRaster& r : rasters_)
      if (r.handle == handle && r.alpha == alpha && r.wantW == pixelW && r.wantH == pixelH) {
        r.used = frame;
        return r.picture;
      }
    if (askedLastFrame(handle, pixelW, pixelH, alpha, frame))
      for (const ArtRaster& r : rasters_)
        if (r.handle == handle && r.alpha == 255 && r.wantW == pixelW && r.wantH == pixelH)
          return rasterise(handle, src, pixelW, pixelH, alpha, frame);
  }
  ArtRaster* nearest = nullptr;
  for (ArtRaster& r : rasters_) {
    if (r.handle != handle || r.alpha != 255) continue;
    if (r.wantW == pixelW && r.wantH == pixelH) {
      r.used = frame;
      return r.picture;
    }
    if (!nearest && near(r.wantW, pixelW) && near(r.wantH, pixelH)) nearest = &r;
  }
  if (nearest && !askedLastFrame(handle, pixelW, pixelH, 255, frame)) {
    nearest->used = frame;
    return nearest->picture;
  }
  return rasterise(handle, src, pixelW, pixelH, 255, frame);
}

bool ArtCache::askedLastFrame(uint32_t handle, int w, int h, uint8_t alpha, uint64_t frame) {
  bool steady = false;
  bool noted = false;
  // Only this frame's and the last frame's asks are kept.
  auto old = std::remove_if(nearAsks_.begin(), nearAsks_.end(),
                            [frame](const NearAsk& a) { return a.frame + 1 < frame; });
  nearAsks_.erase(old, nearAsks_.end());
  for (const NearAsk& a : nearAsks_) {
    if (a.handle != handle || a.w != w || a.h != h || a.alpha != alpha) continue;
    if (a.frame + 1 == frame) steady = true;
    if (a.frame == frame) noted = true;
  }
  if (!steady && !noted) nearAsks_.push_back({handle, w, h, alpha, frame});
  return steady;
}

Picture ArtCache::rasterise(uint32_t handle, Source& src, int w, int h, uint8_t alpha,
                            uint64_t frame) {
  // The rasteriser sweeps the raster once per fill and stroke: past the budget the raster is
  // made smaller, of the same shape, and stretched when drawn.
  int rasterW = w, rasterH = h;
  const double over = static_cast<double>(src.sweeps) * w * h / kMaxSvgSweptPixels;
  if (over > 1) {
    const double k = 1 / std::sqrt(over);
    rasterW = std::max(1, static_cast<int>(w * k));
    rasterH = std::max(1, static_cast<int>(h * k));
  }
  SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
  std::string why;
  const ImageCalls* image = imageCalls(why);
  SDL_Surface* surface = rw && image ? image->loadSizedSvg(rw, rasterW, rasterH) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (surface && over <= 1 && (surface->w != w || surface->h != h)) {
    // The rasteriser keeps the art's aspect and rounds its size up: stretched here once to the
    // size asked for, the raster is copied as it is. (One over the budget stays small.)
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
    if (exact && SDL_SoftStretchLinear(surface, nullptr, exact, nullptr) == 0) {
      SDL_FreeSurface(surface);
      surface = exact;
    } else if (exact) {
      SDL_FreeSurface(exact);
    }
  }
  if (surface && alpha < 255) bakeAlpha(surface, alpha);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    engine::Log::warning("picture \"" + engine::Resources::spritePath(handle) + "\": " + src.file +
                         (image ? " is not a readable SVG" : ": " + why));
    if (surface) SDL_FreeSurface(surface);
    src.kind = Kind::Missing;
    src.svg.clear();
    return {};
  }
  Picture picture{
      texture, surface->w, surface->h, false, alpha < 255 ? nullptr : opaqueRows(surface), alpha};
  SDL_FreeSurface(surface);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  rasters_.push_back({handle, w, h, alpha, picture, frame});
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
