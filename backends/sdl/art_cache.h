// Pictures by sprite handle: SVG art rasterised at the size it is shown in output pixels, and
// PNG/BMP sprites at their own size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sdl {

/// Where a picture is wholly opaque (alpha 255), row by row: row y is opaque from column
/// `first` up to `end`, and nowhere else for sure (first == end: nowhere).
struct OpaqueRows {
  struct Span {
    int first = 0, end = 0;
  };
  std::vector<Span> rows;
};

/// A texture to draw an item with. `tinted`: the item's colour multiplies it (sprites, as a UI
/// image tints its sprite); art keeps its own colours and takes only the item's alpha.
struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool tinted = false;
  /// Its opaque pixels, found once when the picture is made (null: none).
  std::shared_ptr<const OpaqueRows> opaque;
  /// The item's alpha (0..255) already in the pixels; 255: none (the item's alpha still applies).
  uint8_t bakedAlpha = 255;
};

/// Finds "<assets>/<path>.svg", then .png, then .bmp for a handle's path. A path with no
/// readable file is one warning and draws as the plain item from then on. Art rasters are
/// kept per (handle, size), and the least recently used go once there are too many or they
/// hold too many pixels.
///
/// Art is rasterised at the exact size it is asked for, so it is copied without stretching. A
/// size that is still changing (an item growing or shrinking frame by frame) would rasterise
/// every frame, so a size met for the first time reuses a kept raster within a small step of
/// it, stretched; asked for again on the next frame, the size is steady and gets its own raster.
///
/// Numbers: a size within 2 px or 6 % of a kept raster stands in for it; at most 96 rasters and 24
/// Mpx (24 × 2^20 pixels) are kept, the least recently used going first. SVG art is rasterised by
/// SDL2_image (nanosvg) at the size the item is shown in output pixels (at most 4096 a side), so
/// the art files use nothing nanosvg does not read: no text, filters, masks, clip paths, `<use>`,
/// CSS blocks or outside references; each viewBox has the aspect of the rectangle it is stretched
/// to. The warning for a path without a readable file (missing, garbage, an SVG without a size, a
/// file over `picture_limits.h`) names the reason.
class ArtCache {
 public:
  ArtCache(SDL_Renderer* renderer, std::string assets);
  ~ArtCache();
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  /// The picture for `handle` shown `pixelW`×`pixelH` output pixels, or none (texture null).
  /// `alpha` is the item's alpha: art shown translucent at a steady alpha (the same size and
  /// alpha asked for the frame before too) gets a raster with the alpha in its pixels, which the
  /// software renderer copies about twice as fast as a picture it has to fade while copying.
  Picture get(uint32_t handle, int pixelW, int pixelH, uint64_t frame, uint8_t alpha = 255);
  /// Drops rasters past the budget (call once per frame).
  void trim();
  size_t rasterCount() const { return rasters_.size(); }

 private:
  enum class Kind : uint8_t { Missing, Svg, Raster };
  struct Source {
    Kind kind = Kind::Missing;
    std::string file;
    std::string svg;                // the SVG text, read once
    int sweeps = 1;                 // Svg: passes of the rasteriser over a raster
    SDL_Texture* sprite = nullptr;  // Raster: the whole sprite
    int width = 0, height = 0;
    std::shared_ptr<const OpaqueRows> opaque;
  };
  struct ArtRaster {
    uint32_t handle;
    int wantW, wantH;  // the size asked for when rasterised
    uint8_t alpha;     // the alpha baked in (255: none)
    Picture picture;
    uint64_t used;
  };
  /// A size that a near raster stood in for: rasterised if asked for again the next frame.
  struct NearAsk {
    uint32_t handle;
    int w, h;
    uint8_t alpha;
    uint64_t frame;
  };
  Source& source(uint32_t handle);
  bool askedLastFrame(uint32_t handle, int w, int h, uint8_t alpha, uint64_t frame);
  Picture rasterise(uint32_t handle, Source& src, int w, int h, uint8_t alpha, uint64_t frame);

  SDL_Renderer* renderer_;
  std::string assets_;
  std::unordered_map<uint32_t, Source> sources_;
  std::vector<ArtRaster> rasters_;
  std::vector<NearAsk> nearAsks_;
};

}  // namespace sdl
