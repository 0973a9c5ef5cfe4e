// Where the engine's screen sits in a window of another shape, and window points mapped onto it.
#pragma once

namespace common {

/// A rectangle of output pixels (top-left corner, y down).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// The largest rectangle of the engine screen's aspect that fits the output, centred in it
/// (bars above and below, or left and right). Never empty while the output is not.
PixelRect letterbox(int outputW, int outputH, int screenW, int screenH);

/// A point in engine screen pixels, and whether it lies on the screen.
struct ScreenPoint {
  float x = 0, y = 0;
  bool inside = false;
};

/// Maps a point of output pixels through `box` onto the `screenW`×`screenH` engine screen. A
/// point in the bars maps outside the screen (`inside` false), on the same line of scale.
ScreenPoint toScreen(const PixelRect& box, int screenW, int screenH, float outX, float outY);

/// Engine screen pixels per output pixel (the same both ways: the box keeps the aspect).
float screenPerOutputPixel(const PixelRect& box, int screenW);

}  // namespace common
