// The draw list's slots and screen rectangles.
#include "engine/ports/draw_list.h"

#include <algorithm>

namespace engine {

// Intersects rectangles, a miss giving zero size, and hands out reusable draw slots.
Rect Rect::intersect(const Rect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine
