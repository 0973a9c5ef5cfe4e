// Paints the engine's draw list on the page's canvas: the list goes to the page's painter
// script as one block of numbers a frame.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "backends/common/letterbox.h"
#include "engine/ports/draw_list.h"

namespace web {

/// Turns draw lists into records of `kWords` 32-bit words (see painter.js, which reads them with
/// the same layout) and hands them to the page's painter: shapes, art and sprites (the page
/// decodes each picture file once, the SVG art by the browser itself), labels in the page's
/// fonts wrapped to their width, image fills and clips. Every picture's file is named to the page
/// the first time a list shows it.
class CanvasPainter {
 public:
  /// Words of one item's record.
  static constexpr int kWords = 20;

  explicit CanvasPainter(std::string assets) : assets_(std::move(assets)) {}
  /// Starts a frame on a canvas of `width`×`height` device pixels: the bars beside `viewport`
  /// black.
  void begin(int width, int height, const common::PixelRect& viewport);
  /// Paints `list` into the viewport over `background` (a transparent one paints over what is
  /// there: an overlay's layer).
  void paint(const engine::DrawList& list, engine::Color background);

 private:
  void nameSprite(uint32_t handle);

  std::string assets_;
  std::vector<uint32_t> words_;
  std::unordered_set<uint32_t> named_;
};

}  // namespace web
