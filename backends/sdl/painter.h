// Paints the engine's draw list with SDL_Renderer: shapes, art, images and text.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "backends/sdl/font_source.h"
#include "engine/core/math.h"

namespace engine {
class DrawList;
}

namespace sdl {

/// Turns one frame's draw list into pixels. Textures (art rasterised for the output's pixel
/// density, sprites, rendered texts) are cached by what they show and kept between frames.
///
/// Shapes are triangle geometry: Box and Quad rectangles, RoundedBox, Circle, and Can (elliptic
/// ends, a lit top and a highlight), turned counter-clockwise about their centre and cut into
/// strips from the top down, because the software renderer scans each triangle's bounding box.
/// SVG art takes only the item's alpha; PNG/BMP sprites are tinted by the item's colour. An image
/// filled from the left, from the bottom or clockwise from 12 o'clock is a triangle fan with
/// texture coordinates. A label is drawn with the face the `FontSource` gives, rendered white and
/// coloured by modulation; one wider than its rectangle (or holding newlines) is wrapped to its
/// width (`wrapLines`), placed by its alignment and clipped to its rectangle. Every item is
/// clipped to its clip rectangle and to the viewport. Screen pixels are scaled to output pixels
/// by viewport / screen.
///
/// A picture shown at the size of its raster and not turned is copied onto whole output pixels
/// (its left and top edges rounded down), with no stretching. An item that paints pixels opaque
/// whatever lies under them (a Box or Quad, or a plain image, of alpha 1 and not turned: the
/// pixels wholly inside it; a picture of alpha 1 copied unstretched: in each row, the run of
/// opaque pixels of its raster through the row's middle) hides each item before it whose
/// pixels, a pixel to spare, all lie there and inside its clip: such items are skipped, since
/// whatever they paint would be painted over.
class Painter {
 public:
  /// `assets`: the resources folder (art under art/, sprites under My/); `fonts`: where labels
  /// find their face. The painter owns textures of `renderer`: destroy it before the renderer.
  Painter(SDL_Renderer* renderer, std::string assets, FontSource& fonts);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Paints `list` (engine screen pixels, `screenW`×`screenH`) into `viewport` (output
  /// pixels) of the renderer's target, over `background`; the rest of the target is cleared to
  /// black. It draws with the renderer's viewport set to the whole target and leaves it so,
  /// with no clip rectangle. A fully transparent `background` paints over what the target
  /// holds (an overlay), clearing nothing.
  void paint(const engine::DrawList& list, int screenW, int screenH, const SDL_Rect& viewport,
             engine::Color background);

  /// What the last `paint` did with its items (for tests and the benchmark).
  struct Stats {
    int exactCopies = 0;      ///< pictures copied at their own size onto whole pixels
    int stretchedCopies = 0;  ///< pictures stretched (a raster not yet of the shown size)
    int turnedCopies = 0;     ///< pictures drawn turned
    int hidden = 0;           ///< items skipped under an opaque item
  };
  const Stats& stats() const;
  /// Skipping hidden items, on by default (off to compare frames in tests).
  void setOcclusion(bool on);

  /// Cached label textures and rasterised art (for tests and the benchmark).
  size_t textCacheSize() const;
  size_t artCacheSize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Writes the renderer's current target (or `area` of it) as a PNG. Call before presenting.
/// The file is written under a temporary name beside it and renamed into place when whole
/// (`engine::StagedFile`): a failed write (a full disk) is an error and leaves any old file.
bool savePng(SDL_Renderer* renderer, const SDL_Rect* area, const std::string& file,
             std::string& error);

}  // namespace sdl
