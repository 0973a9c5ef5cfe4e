// The draw list a backend paints: plain data, with the frame's screen size and clear colour.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Component;

/// Shapes a mesh renderer can draw.
enum class Shape { Box, RoundedBox, Can, Circle, Quad };

/// Where a label's text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// How an image's fill fraction cuts it: from the left, from the bottom, or clockwise from the
/// top around its centre.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A screen rectangle in pixels: top-left corner (y down), width and height.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const {
    return px >= x && px <= x + w && py >= y && py <= y + h;
  }
  /// The part of this rectangle inside `o` (zero size when they do not meet).
  Rect intersect(const Rect& o) const;
};

/// Screen size in pixels that cameras and canvases map onto (portrait phone by default).
struct ScreenSize {
  int width = 720;
  int height = 1280;
};

/// One thing to paint. The list holds meshes far to near, then UI by canvas sorting order and
/// hierarchy order: painting the items in list order gives the right overlap.
struct DrawItem {
  enum class Kind : uint8_t { Mesh, Image, Text };
  Kind kind = Kind::Mesh;
  Rect rect;            ///< screen pixels (the unrotated box)
  float rotation = 0;   ///< degrees counter-clockwise about the rectangle's centre
  float depth = 0;      ///< meshes: world z of the near face (smaller is nearer); UI: 0
  int layer = INT_MIN;  ///< UI: its canvas's sorting order; meshes: INT_MIN (under every canvas)
  Shape shape = Shape::Quad;
  Color color;
  uint32_t sprite = 0;  ///< the sprite or art handle (Resources::spritePath), 0 for a plain fill
  float fill = 1;       ///< images: the fraction shown, 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  std::string text;  ///< labels: UTF-8 text
  int fontSize = 0;  ///< labels: pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Rect clip;  ///< paint only inside this (the screen, or the masks above the element)
  const Component* source = nullptr;  ///< the component it shows: a key for a painter's caches
};

/// The items of one frame in paint order, the screen they are laid out on and the colour the
/// screen is cleared to (the main camera's background; black without a camera). Slots are
/// reused from frame to frame, so a frame that shows the same things as the last one allocates
/// nothing.
class DrawList {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const DrawItem& operator[](size_t i) const { return items_[i]; }
  const DrawItem* begin() const { return items_.data(); }
  const DrawItem* end() const { return items_.data() + count_; }
  void clear() { count_ = 0; }
  /// Keeps the first `n` items as they are (a writer that knows they did not change).
  void truncate(size_t n) {
    if (n < count_) count_ = n;
  }
  /// An item already pushed, to be written again in place.
  DrawItem& rewrite(size_t i) { return items_[i]; }
  /// The next slot, holding whatever an earlier frame left there: set every field.
  DrawItem& push() {
    if (count_ == items_.size()) items_.emplace_back();
    return items_[count_++];
  }

  /// The screen the items are laid out on, in pixels.
  const ScreenSize& screen() const { return screen_; }
  /// What the screen is cleared to before the items are painted.
  const Color& clearColor() const { return clear_; }
  void setFrame(ScreenSize screen, Color clear) {
    screen_ = screen;
    clear_ = clear;
  }

 private:
  std::vector<DrawItem> items_;
  size_t count_ = 0;
  ScreenSize screen_{};
  Color clear_{0, 0, 0, 1};
};

}  // namespace engine
