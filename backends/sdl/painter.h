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
