// The letterbox: the engine screen scaled into the output without changing its shape.
#include "backends/common/letterbox.h"

#include <algorithm>
#include <cmath>

namespace common {

PixelRect letterbox(int outputW, int outputH, int screenW, int screenH) {
  if (outputW <= 0 || outputH <= 0 || screenW <= 0 || screenH <= 0) return {};
  // The smaller ratio makes both sides fit: a 720x1280 screen in a 1920x1080 output gets
  // min(2.667, 0.84375), so the box is 608x1080 (607.5 rounds up) at x = 656.
  const double scale =
      std::min(static_cast<double>(outputW) / screenW, static_cast<double>(outputH) / screenH);
  PixelRect box;
  // Rounding a very thin side could give 0; the lower bound keeps the box usable as a divisor in
  // toScreen.
  box.w = std::clamp(static_cast<int>(std::lround(screenW * scale)), 1, outputW);
  box.h = std::clamp(static_cast<int>(std::lround(screenH * scale)), 1, outputH);
  box.x = (outputW - box.w) / 2;
  box.y = (outputH - box.h) / 2;
  return box;
}

float screenPerOutputPixel(const PixelRect& box, int screenW) {
  return box.w > 0 ? static_cast<float>(screenW) / static_cast<float>(box.w) : 0.0f;
}

ScreenPoint toScreen(const PixelRect& box, int screenW, int screenH, float outX, float outY) {
  ScreenPoint p;
  if (box.w <= 0 || box.h <= 0) return p;
  // Multiplying before dividing keeps bar points on the same scale: left of the box gives a
  // negative x.
  p.x =
      (outX - static_cast<float>(box.x)) * static_cast<float>(screenW) / static_cast<float>(box.w);
  p.y =
      (outY - static_cast<float>(box.y)) * static_cast<float>(screenH) / static_cast<float>(box.h);
  // The right and bottom edges are excluded, so x == screenW is already outside.
  p.inside = p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(screenW) &&
             p.y < static_cast<float>(screenH);
  return p;
}

}  // namespace common
