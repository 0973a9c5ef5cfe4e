// What a picture file may ask of the window before it is decoded: a sprite's declared size, and
// how much an SVG gives the rasteriser to flatten and sweep. A file over them is refused whole
// (the caller warns once and paints the plain item), so a small hostile file cannot make the
// decoder take gigabytes or stall a frame.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sdl {

/// Largest sprite (PNG/BMP) the painter decodes: 4096 px a side and 4 Mpx in all (16 MB as
/// RGBA). The game's own sprites are 128×128.
constexpr int kMaxSpriteSide = 4096;
constexpr long long kMaxSpritePixels = 4LL * 1024 * 1024;

/// Bytes of a sprite file `spriteFault` needs to see (its header).
constexpr size_t kSpriteHeadBytes = 32;

/// Why the sprite file starting with `head` must not be decoded, or "" when it may: not a PNG
/// or BMP, a malformed header, or a declared size over the limits above.
std::string spriteFault(std::string_view head);

/// Largest SVG art file, drawn elements (path, rect, circle, ellipse, line, polyline, polygon)
/// and numbers in it, the largest side of its picture box (viewBox, else width and height),
/// how far its numbers may reach (in box sides, beyond the box's origin), how much its
/// transforms together may enlarge, and how many dashes its dash patterns may make (reckoned
/// from the numbers of each dashed element, so well above what it draws). The game's art is at
/// most 2.2 KB, 17 elements and about 190 numbers, with boxes up to 480, nothing outside the
/// box, no transforms and dashes reckoned at about 1100 (about 25 drawn).
constexpr size_t kMaxSvgBytes = 64 * 1024;
constexpr int kMaxSvgElements = 64;
constexpr int kMaxSvgNumbers = 1024;
constexpr double kMaxSvgBoxSide = 4096;
constexpr double kMaxSvgReach = 4;
constexpr double kMaxSvgEnlarge = 4;
constexpr double kMaxSvgDashes = 4096;
/// Most attributes of one SVG element (the game's art gives at most 9; the reader drops those
/// past about 126).
constexpr int kMaxSvgAttributes = 64;

/// The rasteriser sweeps the whole raster once for each fill and each stroke: a raster is made
/// smaller (and stretched) when sweeps × its pixels would pass this. The game's art (at most 34
/// sweeps) keeps its full size up to about 990×990 pixels.
constexpr long long kMaxSvgSweptPixels = 32LL * 1024 * 1024;

struct SvgScan {
  /// Why the SVG text must not be rasterised, or "" when it may: over a limit above, without
  /// a size (the reader gives up on a picture without width and height or a viewBox), with a
  /// NUL byte (the reader stops at it), with a gradient of one stop (its rasteriser reads past
  /// its memory), with an element left open or closed out of order, an element of more than
  /// kMaxSvgAttributes attributes or one given twice, or with a gradient stop holding more than
  /// its offset, stop-color and stop-opacity (the reader gives an open element's paint, and a
  /// stop's, to the shapes after it). Tags and sizes are read as the reader reads them: a tag
  /// ends at the first '>', in a quoted value or a comment too; a size is a plain number from 1
  /// up.
  std::string fault;
  /// Sweeps of the raster it takes at most (a fill and a stroke per element).
  int sweeps = 0;
};
SvgScan scanSvg(std::string_view svg);

}  // namespace sdl
