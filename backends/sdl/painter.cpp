// Painter: maps the engine's screen onto the viewport and draws each item of the list in order:
// shapes as triangle geometry, art and sprites as textures, labels through the text cache.
#include "backends/sdl/painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/sdl/art_cache.h"
#include "backends/sdl/image_library.h"
#include "backends/sdl/text_cache.h"
#include "engine/platform/log.h"
#include "engine/platform/staged_file.h"
#include "engine/ports/draw_list.h"

namespace sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 channel(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
SDL_Color toSdl(engine::Color c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
// `c` moved towards white by `t` (0..1), same alpha.
engine::Color lighter(engine::Color c, float t) {
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
engine::Color darker(engine::Color c, float t) {
  return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a};
}

/// Keeps SDL2_ttf started while a painter lives (its start and stop are counted).
struct TtfLibrary {
  bool ok = TTF_Init() == 0;
  TtfLibrary() {
    if (!ok) engine::Log::warning(std::string("SDL_ttf cannot start: ") + TTF_GetError());
  }
  ~TtfLibrary() {
    if (ok) TTF_Quit();
  }
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
};

}  // namespace

struct Painter::Impl {
  SDL_Renderer* renderer;
  TtfLibrary ttf;  // before the caches: it outlives their fonts
  ArtCache art;
  TextCache text;
  uint64_t frame = 0;
  Painter::Stats stats;
  bool occlusion = true;

  // One frame's plan, by item: skipped or not, and the picture it is drawn with.
  struct Planned {
    bool skip = true;
    Picture picture;
  };
  std::vector<Planned> plan;
  /// Output pixels an item paints opaque: all of `box`, or with `rows`, those of each row's
  /// span (columns from `x`, rows from `y`: where the picture lies) inside `box`.
  struct Cover {
    SDL_Rect box;
    const OpaqueRows* rows;
    int x, y;
  };
  std::vector<Cover> covers;  // of the items planned so far

  // This frame's mapping from engine screen pixels to output pixels.
  float ox = 0, oy = 0, sx = 1, sy = 1;
  SDL_Rect viewport{};

  // Reused buffers of the geometry of one item.
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;

  Impl(SDL_Renderer* r, std::string assets, FontSource& fonts)
      : renderer(r), art(r, std::move(assets)), text(r, fonts) {}

  // ---- mapping ----

  /// Output position of engine point (x, y) rotated by the item about its centre.
  struct Frame {
    float cx, cy, cosA, sinA;
  };
  Frame frameOf(const engine::DrawItem& d) const {
    const float a = d.rotation * kPi / 180.0f;
    return {d.rect.x + d.rect.w * 0.5f, d.rect.y + d.rect.h * 0.5f, std::cos(a), std::sin(a)};
  }
  SDL_FPoint place(const Frame& f, float x, float y) const {
    // Counter-clockwise on screen, where y points down.
    const float dx = x - f.cx, dy = y - f.cy;
    const float rx = f.cx + dx * f.cosA + dy * f.sinA;
    const float ry = f.cy - dx * f.sinA + dy * f.cosA;
    return {ox + rx * sx, oy + ry * sy};
  }
  SDL_FRect outputRect(const engine::Rect& r) const {
    return {ox + r.x * sx, oy + r.y * sy, r.w * sx, r.h * sy};
  }

  /// `clip` (engine pixels) in output pixels inside the viewport; empty when nothing is left.
  SDL_Rect clipRect(const engine::Rect& clip) const {
    const int x0 = std::max(viewport.x, static_cast<int>(std::lround(ox + clip.x * sx)));
    const int y0 = std::max(viewport.y, static_cast<int>(std::lround(oy + clip.y * sy)));
    const int x1 = std::min(viewport.x + viewport.w,
                            static_cast<int>(std::lround(ox + (clip.x + clip.w) * sx)));
    const int y1 = std::min(viewport.y + viewport.h,
                            static_cast<int>(std::lround(oy + (clip.y + clip.h) * sy)));
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  /// Sets the clip to `clip` (engine pixels) inside the viewport; false when nothing is left.
  bool setClip(const engine::Rect& clip) {
    const SDL_Rect r = clipRect(clip);
    if (r.w <= 0) return false;
    SDL_RenderSetClipRect(renderer, &r);
    return true;
  }

  // ---- occlusion ----

  static bool inside(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
  }
  static bool inside(const SDL_Rect& a, const Cover& c) {
    if (!inside(a, c.box)) return false;
    if (!c.rows) return true;
    for (int y = a.y; y < a.y + a.h; ++y) {
      const OpaqueRows::Span& s = c.rows->rows[static_cast<size_t>(y - c.y)];
      if (a.x - c.x < s.first || a.x + a.w - c.x > s.end) return false;
    }
    return true;
  }
  static SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  /// Output pixels `d` may touch, with a pixel to spare, inside its clip `clip`.
  SDL_Rect footprint(const engine::DrawItem& d, const SDL_Rect& clip) const {
    // A turned label may reach past its rect (it is not cut to it): only its clip bounds it.
    if (d.rotation != 0 && d.kind == engine::DrawItem::Kind::Text) return clip;
    const Frame f = frameOf(d);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const SDL_FPoint c :
         {place(f, d.rect.x, d.rect.y), place(f, d.rect.x + d.rect.w, d.rect.y),
          place(f, d.rect.x, d.rect.y + d.rect.h),
          place(f, d.rect.x + d.rect.w, d.rect.y + d.rect.h)}) {
      x0 = std::min(x0, c.x);
      y0 = std::min(y0, c.y);
      x1 = std::max(x1, c.x);
      y1 = std::max(y1, c.y);
    }
    const int ix0 = static_cast<int>(std::floor(x0)) - 1,
              iy0 = static_cast<int>(std::floor(y0)) - 1;
    const int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
    return meet({ix0, iy0, ix1 - ix0, iy1 - iy0}, clip);
  }
  /// Output pixels `d` is sure to paint opaque, whatever lay under them (an empty box: none).
  Cover coverOf(const engine::DrawItem& d, const Picture& p, const SDL_Rect& clip) const {
    const Cover none{{0, 0, 0, 0}, nullptr, 0, 0};
    if (d.rotation != 0 || channel(d.color.a) < 255 || d.kind == engine::DrawItem::Kind::Text)
      return none;
    if (d.kind == engine::DrawItem::Kind::Image && d.fill < 1) return none;
    const SDL_FRect out = outputRect(d.rect);
    if (p.texture) {
      if (!p.opaque || !exact(out, p)) return none;
      const SDL_Rect at = wholeRect(out, p);
      return {meet(at, clip), p.opaque.get(), at.x, at.y};
    }
    if (d.kind == engine::DrawItem::Kind::Mesh && d.shape != engine::Shape::Box &&
        d.shape != engine::Shape::Quad)
      return none;
    // The pixels wholly inside the rectangle: their centres are inside, so they are filled.
    const int x0 = static_cast<int>(std::ceil(out.x)), y0 = static_cast<int>(std::ceil(out.y));
    const int x1 = static_cast<int>(std::floor(out.x + out.w));
    const int y1 = static_cast<int>(std::floor(out.y + out.h));
    if (x1 <= x0 || y1 <= y0) return none;
    return {meet({x0, y0, x1 - x0, y1 - y0}, clip), nullptr, 0, 0};
  }

  /// Decides, from the last item back, which items are drawn and with what picture.
  void planFrame(const engine::DrawList& list) {
    plan.resize(list.size());
    covers.clear();
    for (size_t i = list.size(); i-- > 0;) {
      const engine::DrawItem& d = list[i];
      Planned& item = plan[i];
      item = {};
      if (d.color.a <= 0 || d.rect.w <= 0 || d.rect.h <= 0) continue;
      const SDL_Rect clip = clipRect(d.clip);
      if (clip.w <= 0) continue;
      if (occlusion) {
        const SDL_Rect area = footprint(d, clip);
        if (area.w <= 0) continue;  // wholly outside its clip
        bool hidden = false;
        for (const Cover& c : covers)
          if (inside(area, c)) {
            hidden = true;
            break;
          }
        if (hidden) {
          ++stats.hidden;
          continue;
        }
      }
      item.skip = false;
      if (d.kind != engine::DrawItem::Kind::Text) item.picture = pictureFor(d);
      if (occlusion) {
        const Cover cover = coverOf(d, item.picture, clip);
        if (cover.box.w > 0) covers.push_back(cover);
      }
    }
  }

  // ---- geometry ----

  void begin() {
    vertices.clear();
    indices.clear();
  }
  void vertex(SDL_FPoint p, SDL_Color c, float u = 0, float v = 0) {
    vertices.push_back({p, c, {u, v}});
  }
  /// A convex outline (engine points, in order) as a strip of triangles from its top down:
  /// the software renderer scans each triangle's bounding box, so thin slabs cost about the
  /// shape's own area where a fan from the centre costs many times it.
  void fan(const Frame& f, const std::vector<SDL_FPoint>& outline, SDL_Color c) {
    const int n = static_cast<int>(outline.size());
    if (n < 3) return;
    const int base = static_cast<int>(vertices.size());
    int top = 0;
    for (int i = 0; i < n; ++i) {
      vertex(place(f, outline[static_cast<size_t>(i)].x, outline[static_cast<size_t>(i)].y), c);
      if (vertices.back().position.y < vertices[static_cast<size_t>(base + top)].position.y)
        top = i;
    }
    auto y = [&](int i) { return vertices[static_cast<size_t>(base + i)].position.y; };
    auto tri = [&](int a, int b, int d) {
      indices.push_back(base + a);
      indices.push_back(base + b);
      indices.push_back(base + d);
    };
    int l = (top + n - 1) % n, r = (top + 1) % n;
    tri(top, r, l);
    for (int used = 3; used < n; ++used) {
      const int nl = (l + n - 1) % n, nr = (r + 1) % n;
      if (y(nr) <= y(nl)) {
        tri(l, r, nr);
        r = nr;
      } else {
        tri(l, r, nl);
        l = nl;
      }
    }
  }
  void quad(const Frame& f, float x, float y, float w, float h, SDL_Color c) {
    const int base = static_cast<int>(vertices.size());
    vertex(place(f, x, y), c);
    vertex(place(f, x + w, y), c);
    vertex(place(f, x + w, y + h), c);
    vertex(place(f, x, y + h), c);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  }
  void flush(SDL_Texture* texture = nullptr) {
    if (indices.empty()) return;
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
  }

  /// Segments for a curve of `radius` engine pixels: a quarter pixel from the true curve at most.
  int segments(float radius, float fullTurn) const {
    const float r = std::max(radius * std::max(sx, sy), 0.5f);
    const float step = std::acos(std::clamp(1.0f - 0.25f / r, -1.0f, 1.0f));
    const int n = step > 0 ? static_cast<int>(std::ceil(fullTurn / step)) : 64;
    return std::clamp(n, 3, 128);
  }

  std::vector<SDL_FPoint> outline;  // reused

  void ellipseOutline(float cx, float cy, float rx, float ry, float from, float to, int n) {
    for (int i = 0; i <= n; ++i) {
      const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
      outline.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
  }

  void paintShape(const engine::DrawItem& d) {
    const Frame f = frameOf(d);
    const engine::Rect& r = d.rect;
    const SDL_Color c = toSdl(d.color);
    begin();
    outline.clear();
    switch (d.shape) {
      case engine::Shape::Box:
      case engine::Shape::Quad:
        quad(f, r.x, r.y, r.w, r.h, c);
        break;
      case engine::Shape::RoundedBox: {
        const float rad = std::min(r.w, r.h) * 0.18f;
        const int n = segments(rad, kPi / 2);
        // Corners clockwise on screen from the top right (angles with y down).
        ellipseOutline(r.x + r.w - rad, r.y + rad, rad, rad, -kPi / 2, 0, n);
        ellipseOutline(r.x + r.w - rad, r.y + r.h - rad, rad, rad, 0, kPi / 2, n);
        ellipseOutline(r.x + rad, r.y + r.h - rad, rad, rad, kPi / 2, kPi, n);
        ellipseOutline(r.x + rad, r.y + rad, rad, rad, kPi, 1.5f * kPi, n);
        fan(f, outline, c);
        break;
      }
      case engine::Shape::Circle: {
        const int n = segments(std::max(r.w, r.h) * 0.5f, 2 * kPi);
        ellipseOutline(r.x + r.w * 0.5f, r.y + r.h * 0.5f, r.w * 0.5f, r.h * 0.5f, 0, 2 * kPi, n);
        outline.pop_back();  // the last point repeats the first
        fan(f, outline, c);
        break;
      }
      case engine::Shape::Can: {
        // A cylinder seen from the front and a little above: elliptic ends, a lit top face, a
        // highlight down the left and a shade down the right.
        const float e = std::min(r.h * 0.12f, r.w * 0.25f);
        const float cx = r.x + r.w * 0.5f, rx = r.w * 0.5f;
        const int n = segments(rx, kPi);
        ellipseOutline(cx, r.y + e, rx, e, kPi, 2 * kPi, n);  // top edge, left to right
        ellipseOutline(cx, r.y + r.h - e, rx, e, 0, kPi, n);  // bottom edge, right to left
        fan(f, outline, c);
        const SDL_Color light = toSdl({1, 1, 1, d.color.a * 0.28f});
        const SDL_Color shade = toSdl({0, 0, 0, d.color.a * 0.18f});
        quad(f, r.x + r.w * 0.16f, r.y + e, r.w * 0.12f, r.h - 2 * e, light);
        quad(f, r.x + r.w * 0.78f, r.y + e, r.w * 0.22f, r.h - 2 * e, shade);
        outline.clear();
        ellipseOutline(cx, r.y + e, rx, e, 0, 2 * kPi, 2 * n);
        outline.pop_back();
        fan(f, outline, toSdl(lighter(d.color, 0.35f)));
        outline.clear();
        ellipseOutline(cx, r.y + e, rx * 0.8f, e * 0.7f, 0, 2 * kPi, 2 * n);
        outline.pop_back();
        fan(f, outline, toSdl(darker(lighter(d.color, 0.35f), 0.12f)));
        break;
      }
    }
    flush();
  }

  // ---- pictures and fills ----

  /// Colour a picture is drawn with: the item's colour for sprites, white with its alpha for art.
  static SDL_Color pictureColor(const Picture& p, engine::Color c) {
    if (p.tinted) return toSdl(c);
    SDL_Color white = toSdl({1, 1, 1, c.a});
    if (p.bakedAlpha == white.a) white.a = 255;  // the raster holds the item's alpha already
    return white;
  }

  /// True when `p` is shown at its own size in `out` (output pixels).
  static bool exact(const SDL_FRect& out, const Picture& p) {
    return p.width == static_cast<int>(std::lround(std::abs(out.w))) &&
           p.height == static_cast<int>(std::lround(std::abs(out.h))) && out.w > 0 && out.h > 0;
  }
  /// Where an unstretched `p` goes for `out`: its corner rounded down to whole pixels.
  static SDL_Rect wholeRect(const SDL_FRect& out, const Picture& p) {
    return {static_cast<int>(std::floor(out.x)), static_cast<int>(std::floor(out.y)), p.width,
            p.height};
  }

  /// The part u0..u1 × v0..v1 (fractions of the rect, v down) of the item, with its rotation.
  void copyPart(const engine::DrawItem& d, const Picture& p, float u0, float v0, float u1,
                float v1) {
    const SDL_Color c = pictureColor(p, d.color);
    SDL_SetTextureColorMod(p.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(p.texture, c.a);
    // Whole texture pixels of the source, and the destination matching them.
    const int sx0 = static_cast<int>(std::lround(u0 * static_cast<float>(p.width)));
    const int sx1 = static_cast<int>(std::lround(u1 * static_cast<float>(p.width)));
    const int sy0 = static_cast<int>(std::lround(v0 * static_cast<float>(p.height)));
    const int sy1 = static_cast<int>(std::lround(v1 * static_cast<float>(p.height)));
    if (sx1 <= sx0 || sy1 <= sy0) return;
    const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    const SDL_FRect whole = outputRect(d.rect);
    if (d.rotation == 0 && exact(whole, p)) {
      const SDL_Rect at = wholeRect(whole, p);
      const SDL_Rect dst{at.x + sx0, at.y + sy0, src.w, src.h};
      SDL_RenderCopy(renderer, p.texture, &src, &dst);
      ++stats.exactCopies;
      return;
    }
    const float fw = whole.w / static_cast<float>(p.width);
    const float fh = whole.h / static_cast<float>(p.height);
    const SDL_FRect dst{whole.x + static_cast<float>(sx0) * fw,
                        whole.y + static_cast<float>(sy0) * fh, static_cast<float>(src.w) * fw,
                        static_cast<float>(src.h) * fh};
    if (d.rotation == 0) {
      SDL_RenderCopyF(renderer, p.texture, &src, &dst);
      ++stats.stretchedCopies;
    } else {
      ++stats.turnedCopies;
      const SDL_FPoint centre{whole.x + whole.w * 0.5f - dst.x, whole.y + whole.h * 0.5f - dst.y};
      SDL_RenderCopyExF(renderer, p.texture, &src, &dst, -d.rotation, &centre, SDL_FLIP_NONE);
    }
  }

  /// Clockwise from 12 o'clock around the centre, `fill` of the turn, cut at the rect's edge.
  void radial(const engine::DrawItem& d, float fill, const Picture* p) {
    const Frame f = frameOf(d);
    const engine::Rect& r = d.rect;
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    const SDL_Color c = p ? pictureColor(*p, d.color) : toSdl(d.color);
    auto edge = [&](float a) {  // a: clockwise from up
      const float dx = std::sin(a), dy = -std::cos(a);
      const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
      const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
      const float t = std::min(tx, ty);
      return SDL_FPoint{f.cx + dx * t, f.cy + dy * t};
    };
    const float end = fill * 2 * kPi;
    const float corner = std::atan2(hw, hh);
    const float corners[] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
    begin();
    auto add = [&](SDL_FPoint e) {
      vertex(place(f, e.x, e.y), c, r.w > 0 ? (e.x - r.x) / r.w : 0,
             r.h > 0 ? (e.y - r.y) / r.h : 0);
    };
    add({f.cx, f.cy});
    add(edge(0));
    for (float a : corners)
      if (a < end) add(edge(a));
    add(edge(end));
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
      indices.push_back(0);
      indices.push_back(i);
      indices.push_back(i + 1);
    }
    flush(p ? p->texture : nullptr);
  }

  Picture pictureFor(const engine::DrawItem& d) {
    if (d.sprite == 0) return {};
    const SDL_FRect out = outputRect(d.rect);
    return art.get(d.sprite, static_cast<int>(std::lround(std::abs(out.w))),
                   static_cast<int>(std::lround(std::abs(out.h))), frame,
                   toSdl({1, 1, 1, d.color.a}).a);
  }

  void paintMesh(const engine::DrawItem& d, const Picture& p) {
    if (p.texture)
      copyPart(d, p, 0, 0, 1, 1);
    else
      paintShape(d);
  }

  void paintImage(const engine::DrawItem& d, const Picture& p) {
    const float fill = std::clamp(d.fill, 0.0f, 1.0f);
    if (fill <= 0) return;
    if (fill < 1 && d.fillMethod == engine::FillMethod::Radial360) {
      radial(d, fill, p.texture ? &p : nullptr);
      return;
    }
    float u1 = 1, v0 = 0;
    if (d.fillMethod == engine::FillMethod::Horizontal) u1 = fill;
    if (d.fillMethod == engine::FillMethod::Vertical) v0 = 1 - fill;
    if (p.texture) {
      copyPart(d, p, 0, v0, u1, 1);
      return;
    }
    const Frame f = frameOf(d);
    begin();
    quad(f, d.rect.x, d.rect.y + d.rect.h * v0, d.rect.w * u1, d.rect.h * (1 - v0), toSdl(d.color));
    flush();
  }

  void paintText(const engine::DrawItem& d) {
    if (d.text.empty() || d.fontSize <= 0) return;
    const SDL_FRect box = outputRect(d.rect);
    const int pixels =
        static_cast<int>(std::lround(static_cast<float>(d.fontSize) * std::min(sx, sy)));
    if (pixels <= 0) return;
    const int col = static_cast<int>(d.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(d.alignment) / 3;  // upper, middle, lower
    const int maxWidth = std::max(1, static_cast<int>(std::floor(box.w)));
    const Label label = text.get(d.source, d.text, pixels, maxWidth, col, frame);
    if (!label.texture) return;
    const SDL_Color c = toSdl(d.color);
    SDL_SetTextureColorMod(label.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(label.texture, c.a);
    const float tw = static_cast<float>(label.width), th = static_cast<float>(label.height);
    float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - tw) * 0.5f : box.x + box.w - tw;
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - th) * 0.5f : box.y + box.h - th;
    if (d.rotation == 0) {
      // Whole pixels keep the glyphs sharp; the label shows only inside its own rect.
      x = std::round(x);
      y = std::round(y);
      if (!setClip(d.clip.intersect(d.rect))) return;
      const SDL_FRect dst{x, y, tw, th};
      SDL_RenderCopyF(renderer, label.texture, nullptr, &dst);
    } else {
      const SDL_FRect dst{x, y, tw, th};
      const SDL_FPoint centre{box.x + box.w * 0.5f - x, box.y + box.h * 0.5f - y};
      SDL_RenderCopyExF(renderer, label.texture, nullptr, &dst, -d.rotation, &centre,
                        SDL_FLIP_NONE);
    }
  }

  void paint(const engine::DrawList& list, int screenW, int screenH, const SDL_Rect& vp,
             engine::Color background) {
    ++frame;
    stats = {};
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const bool over = background.a <= 0;  // painted over what is there
    if (!over && (vp.x > 0 || vp.y > 0 || vp.x + vp.w < outW || vp.y + vp.h < outH || vp.w <= 0 ||
                  vp.h <= 0)) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);  // the bars beside a viewport narrower than the target
    }
    if (vp.w <= 0 || vp.h <= 0 || screenW <= 0 || screenH <= 0) return;
    viewport = vp;
    ox = static_cast<float>(vp.x);
    oy = static_cast<float>(vp.y);
    sx = static_cast<float>(vp.w) / static_cast<float>(screenW);
    sy = static_cast<float>(vp.h) / static_cast<float>(screenH);
    const SDL_Color bg = toSdl(background);
    if (!over) {
      SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
      SDL_RenderFillRect(renderer, &vp);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    planFrame(list);
    for (size_t i = 0; i < list.size(); ++i) {
      const engine::DrawItem& d = list[i];
      if (plan[i].skip || !setClip(d.clip)) continue;
      switch (d.kind) {
        case engine::DrawItem::Kind::Mesh:
          paintMesh(d, plan[i].picture);
          break;
        case engine::DrawItem::Kind::Image:
          paintImage(d, plan[i].picture);
          break;
        case engine::DrawItem::Kind::Text:
          paintText(d);
          break;
      }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    art.trim();
    text.trim(frame);
  }
};

Painter::Painter(SDL_Renderer* renderer, std::string assets, FontSource& fonts)
    : impl_(std::make_unique<Impl>(renderer, std::move(assets), fonts)) {}
Painter::~Painter() = default;

void Painter::paint(const engine::DrawList& list, int screenW, int screenH,
                    const SDL_Rect& viewport, engine::Color background) {
  impl_->paint(list, screenW, screenH, viewport, background);
}

const Painter::Stats& Painter::stats() const {
  return impl_->stats;
}
void Painter::setOcclusion(bool on) {
  impl_->occlusion = on;
}

size_t Painter::textCacheSize() const {
  return impl_->text.size();
}
size_t Painter::artCacheSize() const {
  return impl_->art.rasterCount();
}

namespace {

// An SDL stream appending what is written to `bytes`; closing it frees it.
SDL_RWops* memoryWriter(std::string& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    // Only where the end is: what a writer asks to learn its place.
    if (offset != 0 || whence == RW_SEEK_SET)
      return SDL_SetError("cannot seek in a PNG being made");
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

bool savePng(SDL_Renderer* renderer, const SDL_Rect* area, const std::string& file,
             std::string& error) {
  SDL_Rect r{0, 0, 0, 0};
  if (area) {
    r = *area;
  } else if (SDL_GetRendererOutputSize(renderer, &r.w, &r.h) != 0) {
    error = std::string("cannot read the window's size: ") + SDL_GetError();
    return false;
  }
  if (r.w <= 0 || r.h <= 0) {
    error = "nothing to save: the area is empty";
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    error = std::string("no memory for the screenshot: ") + SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGB24, surface->pixels,
                                 surface->pitch) == 0;
  if (!ok) error = std::string("cannot read the frame's pixels: ") + SDL_GetError();
  // Encoded in memory, then written whole: SDL_image does not report a failed write (a full
  // disk left a cut-off picture that it called saved).
  std::string png;
  const ImageCalls* image = ok ? imageCalls(error) : nullptr;
  if (ok && !image) {
    ok = false;
    error = "cannot write " + file + ": " + error;
  } else if (ok && image->savePng(surface, memoryWriter(png), 1) != 0) {
    ok = false;
    error = "cannot write " + file + ": " + SDL_GetError();
  }
  SDL_FreeSurface(surface);
  if (!ok) return false;
  engine::StagedFile out;
  return out.open(file, error) && out.write(png, error) && out.commit(error);
}

}  // namespace sdl
