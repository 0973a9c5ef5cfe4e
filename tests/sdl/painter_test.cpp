// The painter on a software renderer: where shapes, pictures, fills and labels land, what
// clips them, what a broken picture file falls back to, and how its caches stay bounded.
#include "backends/sdl/painter.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/sdl/art_cache.h"
#include "backends/sdl/picture_limits.h"
#include "engine/platform/resources.h"
#include "engine/render/render.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"
#include "tests/support/line_log.h"

namespace {
using engine::Color;
using engine::DrawItem;
using engine::DrawList;
using engine::FillMethod;
using engine::Rect;
using engine::Shape;

constexpr int kScreenW = 720, kScreenH = 1280;
const Color kBackground{1, 1, 1, 1};

struct Rgba {
  int r, g, b, a;
};

/// A 360×640 software target (half the engine's screen) and a painter drawing into it.
class Target {
 public:
  explicit Target(std::string assets = {}, int w = kScreenW / 2, int h = kScreenH / 2)
      : w_(w), h_(h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    painter_ = std::make_unique<sdl::Painter>(renderer_, std::move(assets), sdl::fontconfigFonts());
  }
  ~Target() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  /// Paints into the whole target (or `viewport`) and reads the pixels back.
  void paint(const DrawList& list, const SDL_Rect* viewport = nullptr) {
    const SDL_Rect all{0, 0, w_, h_};
    painter_->paint(list, kScreenW, kScreenH, viewport ? *viewport : all, kBackground);
    pixels_.assign(static_cast<size_t>(w_ * h_ * 4), 0);
    ASSERT_EQ(
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), w_ * 4),
        0);
  }
  Rgba at(int x, int y) const {
    const uint8_t* p = &pixels_[static_cast<size_t>((y * w_ + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
  }
  bool painted(int x, int y) const {
    const Rgba c = at(x, y);
    return c.r != 255 || c.g != 255 || c.b != 255;
  }
  /// Painted pixels inside the output rectangle [x0, x1) × [y0, y1), and outside it.
  int paintedIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, h_); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w_); ++x) n += painted(x, y);
    return n;
  }
  int paintedOutside(int x0, int y0, int x1, int y1) const {
    return paintedIn(0, 0, w_, h_) - paintedIn(x0, y0, x1, y1);
  }
  sdl::Painter& painter() { return *painter_; }
  SDL_Renderer* renderer() { return renderer_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  int w_, h_;
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<sdl::Painter> painter_;
  std::vector<uint8_t> pixels_;
};

DrawItem& add(DrawList& list, DrawItem::Kind kind, Rect rect, Color color) {
  DrawItem& d = list.push();
  d = DrawItem{};
  d.kind = kind;
  d.rect = rect;
  d.color = color;
  d.clip = {0, 0, kScreenW, kScreenH};
  return d;
}

::testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 2) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r << ","
         << want.g << "," << want.b << ")";
}

/// A folder of its own for one test's files, removed afterwards.
class TempAssets {
 public:
  TempAssets() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("ff_paint_" + std::to_string(getpid()) + "_" + info->name());
    std::filesystem::create_directories(dir_ / "art");
    std::filesystem::create_directories(dir_ / "My");
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  /// A PNG of one colour (4×4 unless told).
  void writePng(const std::string& name, Rgba c, int w = 4, int h = 4) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    IMG_SavePNG(s, (dir_ / name).string().c_str());
    SDL_FreeSurface(s);
  }
  std::string path() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

const char* kGreenSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
    "<rect width=\"20\" height=\"10\" fill=\"#00ff00\"/></svg>";

// ---- shapes ----

struct ShapeCase {
  Shape shape;
  double minCover, maxCover;  // painted fraction of the rectangle
  bool cornerPainted;         // the top-left output pixel of the rectangle
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, LandsScaledInItsRectangleInItsColour) {
  const ShapeCase& c = GetParam();
  // Engine (100, 200) 200×120 is output (50, 100) 100×60 at half scale; in a viewport at
  // (20, 40) of a quarter scale it is (45, 90) 50×30.
  struct View {
    SDL_Rect viewport;
    int x0, y0, x1, y1;
  };
  for (const View& v :
       {View{{0, 0, 360, 640}, 50, 100, 150, 160}, View{{20, 40, 180, 320}, 45, 90, 95, 120}}) {
    Target t;
    DrawList list;
    add(list, DrawItem::Kind::Mesh, {100, 200, 200, 120}, {1, 0, 0, 1}).shape = c.shape;
    t.paint(list, &v.viewport);
    const double area = (v.x1 - v.x0) * (v.y1 - v.y0);
    const double cover = t.paintedIn(v.x0, v.y0, v.x1, v.y1) / area;
    EXPECT_GE(cover, c.minCover) << "viewport x " << v.viewport.x;
    EXPECT_LE(cover, c.maxCover) << "viewport x " << v.viewport.x;
    const SDL_Rect& vp = v.viewport;  // outside it the target is black
    EXPECT_EQ(
        t.paintedIn(vp.x, vp.y, vp.x + vp.w, vp.y + vp.h) - t.paintedIn(v.x0, v.y0, v.x1, v.y1), 0);
    EXPECT_EQ(t.painted(v.x0, v.y0), c.cornerPainted);
    // Left of the middle, clear of the can's highlight and top: the item's own colour.
    EXPECT_TRUE(near(t.at(v.x0 + (v.x1 - v.x0) / 10, (v.y0 + v.y1) / 2), {255, 0, 0, 255}));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{Shape::Box, 0.99, 1.0, true},
                                           ShapeCase{Shape::Quad, 0.99, 1.0, true},
                                           ShapeCase{Shape::RoundedBox, 0.9, 0.99, false},
                                           ShapeCase{Shape::Circle, 0.74, 0.83, false},
                                           ShapeCase{Shape::Can, 0.9, 0.99, false}),
                         [](const auto& info) {
                           return std::string(
                               engine::enumNames(Shape{})[static_cast<size_t>(info.param.shape)]);
                         });

TEST(Painter, AlphaBlendsOverWhatIsBelow) {
  Target t;
  DrawList list;
  add(list, DrawItem::Kind::Mesh, {0, 0, 400, 400}, {0, 0, 1, 0.5f}).shape = Shape::Box;
  add(list, DrawItem::Kind::Image, {200, 0, 400, 400}, {1, 0, 0, 0.5f});
  t.paint(list);
  EXPECT_TRUE(near(t.at(50, 100), {127, 127, 255, 255}));  // blue at half over white
  EXPECT_TRUE(near(t.at(150, 100), {191, 64, 128, 255}));  // red at half over that
  EXPECT_TRUE(near(t.at(250, 100), {255, 128, 128, 255}));
}

// Left half shown (horizontal fill 0.5) of a 400×200 item at the screen's centre, turned a
// quarter counter-clockwise: it stands 200×400 and the shown half is the lower one. The same
// for a plain fill and a sprite (a texture copy).
TEST(Painter, RotationTurnsCounterClockwiseAboutTheCentre) {
  TempAssets dir;
  dir.writePng("My/blue.png", {0, 0, 255, 255});
  for (const char* sprite : {"", "My/blue"}) {
    for (float rotation : {0.0f, 90.0f}) {
      Target t(dir.path());
      DrawList list;
      DrawItem& d = add(list, DrawItem::Kind::Image, {160, 540, 400, 200}, {0, 0, 1, 1});
      d.sprite = engine::Resources::spriteHandle(sprite);
      d.rotation = rotation;
      d.fill = 0.5f;
      t.paint(list);
      // Output centre (180, 320); the whole item is 200×100 unturned, 100×200 turned.
      SCOPED_TRACE(std::string("sprite '") + sprite + "' rotation " + std::to_string(rotation));
      if (rotation == 0) {
        EXPECT_TRUE(t.painted(100, 320));   // left part
        EXPECT_FALSE(t.painted(260, 320));  // right part
        EXPECT_NEAR(t.paintedIn(0, 0, 360, 640), 100 * 100, 300);
      } else {
        EXPECT_TRUE(t.painted(180, 380));   // lower part
        EXPECT_FALSE(t.painted(180, 260));  // upper part
        EXPECT_FALSE(t.painted(100, 320));  // beside it
        EXPECT_NEAR(t.paintedIn(130, 320, 230, 420), 100 * 100, 300);
        EXPECT_NEAR(t.paintedIn(0, 0, 360, 640), 100 * 100, 300);
      }
    }
  }
}

// ---- fills ----

struct FillCase {
  FillMethod method;
  float fill;
  double fraction;
  SDL_Point shown, hidden;  // output pixels of the 200×200 output square at (80, 220)
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, CoversItsFractionFromItsStart) {
  const FillCase& c = GetParam();
  TempAssets dir;
  dir.writePng("My/green.png", {0, 200, 0, 255});
  for (const char* sprite : {"", "My/green"}) {
    SCOPED_TRACE(std::string("sprite '") + sprite + "'");
    Target t(dir.path());
    DrawList list;
    DrawItem& d = add(list, DrawItem::Kind::Image, {160, 440, 400, 400}, {0, 0.8f, 0, 1});
    d.sprite = engine::Resources::spriteHandle(sprite);
    d.fill = c.fill;
    d.fillMethod = c.method;
    t.paint(list);
    EXPECT_NEAR(t.paintedIn(80, 220, 280, 420) / 40000.0, c.fraction, 0.02);
    EXPECT_EQ(t.paintedOutside(80, 220, 280, 420), 0);
    if (c.fraction > 0) {
      EXPECT_TRUE(t.painted(c.shown.x, c.shown.y));
    }
    EXPECT_FALSE(t.painted(c.hidden.x, c.hidden.y));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(FillCase{FillMethod::Horizontal, 0.25f, 0.25, {90, 320}, {200, 320}},
                      FillCase{FillMethod::Vertical, 0.25f, 0.25, {180, 410}, {180, 300}},
                      FillCase{FillMethod::Radial360, 0.25f, 0.25, {230, 260}, {130, 260}},
                      FillCase{FillMethod::Radial360, 0.5f, 0.5, {230, 380}, {130, 380}},
                      FillCase{FillMethod::Radial360, 0.6f, 0.6, {150, 410}, {90, 300}},
                      FillCase{FillMethod::Radial360, 0.0f, 0.0, {0, 0}, {180, 320}}));

// ---- clips ----

TEST(Painter, PaintsOnlyInsideTheClipAndTheViewport) {
  Target t;
  DrawList list;
  DrawItem& d = add(list, DrawItem::Kind::Mesh, {0, 0, 720, 1280}, {1, 0, 0, 1});
  d.clip = {100, 200, 300, 400};  // output (50, 100) to (200, 300)
  add(list, DrawItem::Kind::Image, {-100, -100, 300, 300}, {0, 0, 1, 1});  // off the screen
  const SDL_Rect viewport{40, 60, 300, 540};  // a smaller screen inside the target
  t.paint(list, &viewport);
  // The clip scaled into the viewport: (40 + 100 * 300/720, 60 + 200 * 540/1280) ...
  const int cx0 = 40 + 100 * 300 / 720, cy0 = 60 + 200 * 540 / 1280;
  const int cx1 = 40 + 400 * 300 / 720, cy1 = 60 + 600 * 540 / 1280;
  EXPECT_TRUE(near(t.at((cx0 + cx1) / 2, (cy0 + cy1) / 2), {255, 0, 0, 255}));
  EXPECT_FALSE(t.painted(cx0 - 3, cy0 + 10));
  EXPECT_FALSE(t.painted(cx1 + 3, cy1 - 10));
  // The blue image reaches past the screen's corner: it stops at the viewport.
  EXPECT_TRUE(near(t.at(41, 61), {0, 0, 255, 255}));
  EXPECT_TRUE(near(t.at(39, 61), {0, 0, 0, 255}));  // the target outside the viewport is black
  EXPECT_TRUE(near(t.at(41, 59), {0, 0, 0, 255}));
}

// ---- labels ----

TEST(Painter, ChineseLabelInksInsideItsRectOnly) {
  ASSERT_TRUE(sdl::labelFace().coversChinese) << "font: " << sdl::labelFace().file;
  struct Case {
    engine::TextAnchor anchor;
    int inkLeft, inkRight;  // the ink's horizontal span lies in [inkLeft, inkRight)
  };
  // Output rect (100, 300) 160×40; the label is about 2 × 24 px wide.
  for (const Case& c : {Case{engine::TextAnchor::MiddleLeft, 100, 160},
                        Case{engine::TextAnchor::MiddleCenter, 150, 210},
                        Case{engine::TextAnchor::LowerRight, 200, 260}}) {
    Target t;
    DrawList list;
    DrawItem& d = add(list, DrawItem::Kind::Text, {200, 600, 320, 80}, {0, 0, 0, 1});
    d.text = "关卡";
    d.fontSize = 48;
    d.alignment = c.anchor;
    t.paint(list);
    SCOPED_TRACE(static_cast<int>(c.anchor));
    EXPECT_GT(t.paintedIn(100, 300, 260, 340), 150);
    EXPECT_EQ(t.paintedOutside(100, 300, 260, 340), 0);
    EXPECT_GT(t.paintedIn(c.inkLeft, 300, c.inkRight, 340), 150);
    EXPECT_EQ(t.paintedIn(100, 300, 260, 340), t.paintedIn(c.inkLeft, 300, c.inkRight, 340));
  }
}

TEST(Painter, LongLabelWrapsInsideItsWidth) {
  Target t;
  DrawList list;
  DrawItem& d = add(list, DrawItem::Kind::Text, {200, 400, 200, 400}, {0, 0, 0, 1});
  d.text = "可乐可乐可乐可乐可乐可乐";  // 12 × 24 px on one line: wider than 100 px
  d.fontSize = 48;
  t.paint(list);
  // Several lines: ink in the upper and the lower part of the middle, none outside.
  EXPECT_GT(t.paintedIn(100, 200, 200, 300), 400);
  EXPECT_EQ(t.paintedOutside(100, 200, 200, 400), 0);
  int rowsWithInk = 0;
  for (int y = 200; y < 400; ++y) rowsWithInk += t.paintedIn(100, y, 200, y + 1) > 0;
  EXPECT_GT(rowsWithInk, 50);  // three lines of about 20 px
}

TEST(Painter, CountingLabelKeepsTheCacheBounded) {
  Target t;
  DrawList list;
  DrawItem& still = add(list, DrawItem::Kind::Text, {0, 200, 400, 100}, {0, 0, 0, 1});
  still.fontSize = 30;
  still.text = "关卡 1";
  DrawItem& d = add(list, DrawItem::Kind::Text, {0, 0, 400, 100}, {0, 0, 0, 1});  // the last push
  d.fontSize = 30;
  for (int i = 0; i < 600; ++i) {
    d.text = std::to_string(i * 7);
    t.painter().paint(list, kScreenW, kScreenH, {0, 0, 360, 640}, kBackground);
    ASSERT_LE(t.painter().textCacheSize(), 70u) << "frame " << i;
  }
  // A second after the counting label went, only the label still shown is kept.
  d.color.a = 0;
  for (int i = 0; i < 61; ++i)
    t.painter().paint(list, kScreenW, kScreenH, {0, 0, 360, 640}, kBackground);
  EXPECT_EQ(t.painter().textCacheSize(), 1u);
}

// ---- art and sprites ----

TEST(Painter, SvgArtIsRasterisedAtItsOutputSize) {
  TempAssets dir;
  dir.write("art/green.svg", kGreenSvg);
  Target t(dir.path());
  DrawList list;
  DrawItem& d = add(list, DrawItem::Kind::Mesh, {100, 100, 200, 100}, {1, 0, 0, 1});
  d.sprite = engine::Resources::artSprite("art/green").handle;
  t.paint(list);
  EXPECT_TRUE(near(t.at(100, 75), {0, 255, 0, 255}));  // art colours, not the mesh's red
  EXPECT_EQ(t.paintedOutside(50, 50, 150, 100), 0);
  EXPECT_NEAR(t.paintedIn(50, 50, 150, 100), 100 * 50, 150);
  EXPECT_EQ(t.painter().artCacheSize(), 1u);
  // A pixel more is within the step: the same raster. Twice the size is a new one.
  d.rect.w = 202;
  t.paint(list);
  EXPECT_EQ(t.painter().artCacheSize(), 1u);
  d.rect.w = 400;
  d.rect.h = 200;
  t.paint(list);
  EXPECT_EQ(t.painter().artCacheSize(), 2u);
  // The item's alpha applies; its colour does not tint art.
  d.color = {1, 0, 0, 0.5f};
  t.paint(list);
  EXPECT_TRUE(near(t.at(100, 75), {127, 255, 127, 255}));
}

TEST(Painter, ArtHoldingItsSizeIsCopiedFromARasterOfThatSize) {
  TempAssets dir;
  dir.write("art/green.svg", kGreenSvg);
  Target t(dir.path());
  DrawList list;
  DrawItem& d = add(list, DrawItem::Kind::Mesh, {100.6f, 100.6f, 200, 100}, {1, 0, 0, 1});
  d.sprite = engine::Resources::artSprite("art/green").handle;
  t.paint(list);
  EXPECT_EQ(t.painter().stats().exactCopies, 1);
  // Its corner (50.3, 50.3) rounded down: whole pixels from (50, 50).
  EXPECT_EQ(t.paintedIn(50, 50, 150, 100), 100 * 50);
  EXPECT_EQ(t.paintedOutside(50, 50, 150, 100), 0);
  // Growing frame by frame, it is stretched from the raster it has...
  for (int i = 0; i < 3; ++i) {
    d.rect.w += 2;
    t.paint(list);
    EXPECT_EQ(t.painter().stats().stretchedCopies, 1);
  }
  EXPECT_EQ(t.painter().artCacheSize(), 1u);
  // ...and once it holds still for a frame, it is rasterised at its new size.
  t.paint(list);
  EXPECT_EQ(t.painter().artCacheSize(), 2u);
  EXPECT_EQ(t.painter().stats().exactCopies, 1);
  EXPECT_EQ(t.painter().stats().stretchedCopies, 0);
  // Turned, it is drawn turned.
  d.rotation = 30;
  t.paint(list);
  EXPECT_EQ(t.painter().stats().turnedCopies, 1);
}

// Art faded to a steady alpha is copied from a raster with that alpha in its pixels, and looks
// as the faded copy of the first frame did (within the renderer's rounding of a blend: its
// fading copy and its plain copy round differently); an alpha on the move is faded as copied
// from the plain raster.
TEST(Painter, ArtAtASteadyAlphaLooksAsWhenFadedWhileCopied) {
  TempAssets dir;
  dir.write("art/green.svg", kGreenSvg);
  Target t(dir.path());
  DrawList list;
  add(list, DrawItem::Kind::Mesh, {0, 0, 300, 300}, {0.2f, 0.3f, 0.9f, 1});  // something below
  DrawItem& d = add(list, DrawItem::Kind::Mesh, {100, 100, 200, 100}, {1, 1, 1, 0.6f});
  d.sprite = engine::Resources::artSprite("art/green").handle;
  t.paint(list);  // the first frame at this alpha: the plain raster, faded as copied
  const std::vector<uint8_t> faded = t.pixels();
  EXPECT_EQ(t.painter().artCacheSize(), 1u);
  auto farthest = [&] {
    int most = 0;
    for (size_t i = 0; i < faded.size(); ++i)
      most = std::max(most, std::abs(t.pixels()[i] - faded[i]));
    return most;
  };
  t.paint(list);  // steady: from now on its own raster
  EXPECT_EQ(t.painter().artCacheSize(), 2u);
  EXPECT_LE(farthest(), 2);
  t.paint(list);
  EXPECT_EQ(t.painter().artCacheSize(), 2u);
  EXPECT_LE(farthest(), 2);
  for (float a : {0.5f, 0.4f, 0.3f}) {  // fading out: no raster per frame
    d.color.a = a;
    t.paint(list);
  }
  EXPECT_EQ(t.painter().artCacheSize(), 2u);
}

// Items wholly under an opaque item are skipped, and the frame is the same to the pixel: under
// art with rounded corners (opaque only inside its corners), under a box on fractional
// coordinates; not under translucent or turned items, nor over what comes after.
TEST(Painter, ItemsHiddenUnderOpaqueItemsAreSkippedWithoutChangingAPixel) {
  TempAssets dir;
  dir.write("art/panel.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
            "<rect width=\"40\" height=\"20\" rx=\"4\" fill=\"#2040c0\"/></svg>");
  DrawList list;
  const Color red{1, 0, 0, 1};
  auto box = [&](Rect r, Color c = {0.9f, 0.5f, 0.1f, 1}) {
    return &add(list, DrawItem::Kind::Mesh, r, c);
  };
  // Under the panel (output 50..250 × 50..150): inside, across its edge, in its corner.
  box({200, 200, 100, 60});
  box({60, 250, 100, 40});
  box({104, 104, 10, 10}, red);
  DrawItem& label = add(list, DrawItem::Kind::Text, {220, 140, 200, 60}, {0, 0, 0, 1});
  label.text = "hidden";
  label.fontSize = 30;
  DrawItem* panel = box({100, 100, 400, 200}, {1, 1, 1, 1});
  panel->sprite = engine::Resources::artSprite("art/panel").handle;
  // Under an opaque box on fractional pixels: inside it, and on its very edges.
  box({410.5f, 420.5f, 60, 60}, red);
  box({400.3f, 400.7f, 200.4f, 150.9f}, red);
  box({400.3f, 400.7f, 200.4f, 150.9f}, {0.1f, 0.6f, 0.2f, 1});
  box({450, 450, 40, 40});  // over the box: drawn
  // Under a translucent box and under a turned one: drawn.
  box({100, 800, 60, 60}, red);
  box({80, 780, 200, 200}, {0.2f, 0.2f, 0.9f, 0.5f});
  box({400, 800, 60, 60}, red);
  box({380, 780, 200, 200}, {0.2f, 0.2f, 0.9f, 1})->rotation = 10;

  Target occluding(dir.path()), plain(dir.path());
  plain.painter().setOcclusion(false);
  occluding.paint(list);
  plain.paint(list);
  EXPECT_EQ(occluding.painter().stats().hidden, 3);  // the box and label in, the fractional one
  EXPECT_EQ(plain.painter().stats().hidden, 0);
  ASSERT_EQ(occluding.pixels().size(), plain.pixels().size());
  int differing = 0;
  for (size_t i = 0; i < plain.pixels().size(); ++i)
    differing += occluding.pixels()[i] != plain.pixels()[i];
  EXPECT_EQ(differing, 0);
  // The red box shows through the panel's round corner.
  EXPECT_TRUE(near(plain.at(53, 53), {255, 0, 0, 255})) << "corner";
}

TEST(Painter, SvgArtSizedByItsViewBoxOrWithSingleQuotesIsDrawn) {
  TempAssets dir;
  dir.write("art/boxed.svg",
            "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"\n"
            "     viewBox=\"0,0,20,10\"><rect width=\"20\" height=\"10\" fill=\"#0000ff\"/></svg>");
  dir.write("art/quoted.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' stroke-width='3' width='20' height='10'>"
            "<rect width='20' height='10' fill='#0000ff'/></svg>");
  for (const char* art : {"art/boxed", "art/quoted"}) {
    testing_support::CapturedLog log;
    Target t(dir.path());
    DrawList list;
    add(list, DrawItem::Kind::Image, {100, 100, 200, 100}, {1, 0, 0, 1}).sprite =
        engine::Resources::artSprite(art).handle;
    t.paint(list);
    EXPECT_TRUE(near(t.at(100, 75), {0, 0, 255, 255})) << art;
    EXPECT_TRUE(log.linesWith("[warning]").empty()) << log.joined();
  }
}

// ---- picture files over the limits ----

uint32_t crc32(const std::string& bytes) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::string bigEndian(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string pngChunk(const std::string& type, const std::string& data) {
  return bigEndian(static_cast<uint32_t>(data.size())) + type + data +
         bigEndian(crc32(type + data));
}

/// A PNG of about 60 bytes whose header declares `w`×`h` (RGBA, 8 bits unless `depth` says
/// otherwise), with a few bytes of image data: every chunk's CRC is right, so only the size
/// tells it apart from a real picture.
std::string claimedPng(uint32_t w, uint32_t h, char depth = 8) {
  const std::string ihdr = bigEndian(w) + bigEndian(h) + depth + std::string("\x06\0\0\0", 4);
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
         pngChunk("IDAT", std::string("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10)) +
         pngChunk("IEND", "");
}

/// A BMP header (BITMAPINFOHEADER, 32 bits) declaring `w`×`h`, with no pixels after it.
std::string claimedBmp(int32_t w, int32_t h) {
  auto le = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  return "BM" + le(54) + le(0) + le(54) + le(40) + le(static_cast<uint32_t>(w)) +
         le(static_cast<uint32_t>(h)) + std::string("\x01\0\x20\0", 4) + std::string(24, '\0');
}

std::string svgOf(const std::string& box, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + box + "\">" + body + "</svg>";
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Painter, BrokenPictureWarnsOnceAndPaintsThePlainItem) {
  struct Case {
    const char* path;
    const char* file;  // written under the assets, or nullptr
    std::string bytes;
    const char* reason;  // in the warning besides the path, or nullptr
  };
  const std::string garbage("\x89PNG\r\n\x1a\n\x00\x00\xff\xfe<svg width=\"", 22);
  const std::string rect = "<rect width=\"1\" height=\"1\" fill=\"#00ff00\"/>";
  // A real picture, decodable, one pixel high and too wide.
  TempAssets wide;
  wide.writePng("My/wide.png", {0, 255, 0, 255}, 5000, 1);
  std::ifstream wideFile(wide.path() + "/My/wide.png", std::ios::binary);
  const std::string widePng{std::istreambuf_iterator<char>(wideFile), {}};
  for (const Case& c : {
           Case{"art/missing", nullptr, "", nullptr},
           Case{"art/garbage", "art/garbage.svg", garbage, nullptr},
           Case{"art/empty", "art/empty.svg", "", nullptr},
           Case{"art/nosize", "art/nosize.svg", "<svg xmlns=\"x\"></svg>", "no size"},
           // Sizes the reader does not read as the scan did: a negative width beside the box
           // (it gives up on the picture, keeping what it parsed), a blank before the box's
           // numbers (it reads no box and sizes the picture by its shapes).
           Case{"art/negative", "art/negative.svg",
                "<svg viewBox=\"0 0 20 10\" width=\"-20\" height=\"10\">" + rect + "</svg>",
                "no size"},
           // Of one attribute given twice the reader takes the last width, but no viewBox.
           Case{"art/twowidths", "art/twowidths.svg",
                "<svg width=\"20\" height=\"10\" width=\"x\">" + rect + "</svg>", "no size"},
           Case{"art/inner", "art/inner.svg", svgOf("0 0 20 10", "<svg viewBox=\"\"/>" + rect),
                "<svg> after the first"},
           Case{"art/twoboxes", "art/twoboxes.svg", "<svg viewBox=\"\" viewBox=\"0 0 2 9\"></svg>",
                "viewBox twice"},
           Case{"art/blankbox", "art/blankbox.svg",
                "<svg viewBox=\" 0 0 20 10\">" + rect + "</svg>", "no size"},
           // The reader stops at a NUL byte: the size after it is never seen.
           Case{"art/nul", "art/nul.svg",
                std::string("<svg xmlns=\"x\0\" ", 15) + "viewBox=\"0 0 20 10\">" + rect + "</svg>",
                "NUL byte"},
           Case{"My/bad", "My/bad.png", garbage, "malformed PNG header"},
           Case{"My/huge", "My/huge.png", claimedPng(30000, 30000), "30000x30000"},
           Case{"My/vast", "My/vast.png", claimedPng(100000, 100000), "100000x100000"},
           Case{"My/wide", "My/wide.png", widePng, "5000x1"},
           Case{"My/depth", "My/depth.png", claimedPng(4, 4, 7), "malformed PNG header"},
           Case{"My/hugebmp", "My/hugebmp.bmp", claimedBmp(30000, -30000), "30000x30000"},
           Case{"My/gif", "My/gif.png", "GIF89a\x10\0\x10\0", "not a PNG or BMP"},
           Case{"art/large", "art/large.svg",
                svgOf("0 0 20 10", rect + "<!--" + std::string(70000, ' ') + "-->"),
                "larger than 65536 bytes"},
           Case{"art/bigbox", "art/bigbox.svg", svgOf("0 0 100000 100000", rect),
                "declares a picture 100000x100000"},
           Case{"art/many", "art/many.svg", svgOf("0 0 20 10", repeated(rect, 65)),
                "draws 65 elements"},
           // The reader ends a tag at the first '>', in a quoted value or a comment too: what
           // follows there is drawn, and counted.
           Case{"art/quoted", "art/quoted.svg",
                svgOf("0 0 20 10", "<g id='" + repeated(rect, 66) + "'></g>"), "draws 65 elements"},
           Case{"art/comment", "art/comment.svg",
                svgOf("0 0 20 10", "<!-- > " + repeated(rect, 65) + " -->"), "draws 65 elements"},
           // A paint on a gradient stop reaches the shapes after it.
           Case{"art/stoppaint", "art/stoppaint.svg",
                svgOf("0 0 5 1",
                      "<linearGradient id=\"w\"><stop offset=\"0\"/>"
                      "<stop offset=\"1\" stroke=\"url(#w)\"/></linearGradient>"
                      "<path d=\"M0,0 5 1\"/><path d=\"M0,1 5 0\"/>"),
                "gives a gradient stop stroke"},
           // The reader keeps the paint of an element left open for what follows.
           Case{"art/open", "art/open.svg",
                "<svg viewBox=\"0 0 6 6\"><linearGradient id=\"d\"><stop><circle r=\"3\">"
                "<circle r=\"3\" fill=\"url(#d)\"><ellipse rx=\"6\" ry=\"3\">",
                "leaves <ellipse> open"},
           // The rasteriser reads outside its memory for a gradient of one stop, wherever the
           // stop is (the reader gives it to the gradient begun last).
           Case{"art/onestop", "art/onestop.svg",
                svgOf("0 0 4 9",
                      "<linearGradient id=\"g\"><stop offset=\"0\"/></linearGradient>"
                      "<rect width=\"6\" height=\"2\"/><rect width=\"6\" height=\"3\" "
                      "fill=\"url(#g)\"/><rect width=\"7\" height=\"9\"/>"),
                "one stop"},
           Case{"art/strayStop", "art/strayStop.svg",
                svgOf("0 0 4 9",
                      "<linearGradient id=\"g\"/><stop offset=\"0\"/>"
                      "<rect width=\"6\" height=\"3\" fill=\"url(#g)\"/>"),
                "one stop"},
           // The reader drops the attributes past about 126: the size here among them.
           Case{"art/attributes", "art/attributes.svg",
                "<svg " + repeated("a=\"\" ", 130) + "width=\"4\" height=\"4\">" + rect + "</svg>",
                "132 attributes"},
           Case{"art/numbers", "art/numbers.svg",
                svgOf("0 0 20 10", "<polyline points=\"" + repeated("1 2 ", 513) + "\"/>"),
                "holds 1026 numbers"},
           Case{"art/far", "art/far.svg", svgOf("0 0 20 10", "<path d=\"M0 0 L1e7 0 L0 1e7 Z\"/>"),
                "reaches 1e+07"},
           Case{"art/scaled", "art/scaled.svg",
                svgOf("0 0 20 10",
                      "<g transform=\"scale(3)\"><g transform=\"scale(3)\">" + rect + "</g></g>"),
                "enlarging 9 times"},
           Case{"art/dashes", "art/dashes.svg",
                svgOf("0 0 20 10",
                      "<path stroke=\"#000\" stroke-dasharray=\"0.01\" "
                      "d=\"M0 0 L80 40 L0 40 L80 0\"/>"),
                "dashes"},
       }) {
    SCOPED_TRACE(c.path);
    TempAssets dir;
    if (c.file) dir.write(c.file, c.bytes);
    testing_support::CapturedLog log;
    Target t(dir.path());
    DrawList list;
    const uint32_t handle = engine::Resources::spriteHandle(c.path);
    add(list, DrawItem::Kind::Mesh, {100, 100, 200, 100}, {1, 0, 0, 1}).sprite = handle;
    add(list, DrawItem::Kind::Image, {100, 400, 200, 100}, {0, 0, 1, 1}).sprite = handle;
    for (int i = 0; i < 3; ++i) t.paint(list);
    EXPECT_TRUE(near(t.at(100, 75), {255, 0, 0, 255}));
    EXPECT_TRUE(near(t.at(100, 225), {0, 0, 255, 255}));
    const auto warnings = log.linesWith("[warning]");
    ASSERT_EQ(warnings.size(), 1u) << log.joined();
    EXPECT_NE(warnings[0].find(c.path), std::string::npos) << warnings[0];
    if (c.reason) {
      EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
  }
}

TEST(Painter, PicturesAtTheLimitsAreDrawn) {
  TempAssets dir;
  dir.writePng("My/long.png", {0, 0, 255, 255}, sdl::kMaxSpriteSide, 1);
  const std::string rect = "<rect width=\"20\" height=\"10\" fill=\"#00ff00\"/>";
  dir.write("art/edge.svg",
            svgOf("0 0 20 10", repeated(rect, sdl::kMaxSvgElements - 1) +
                                   "<path d=\"M0 0 L80 0 L0 -80 Z\" fill=\"none\"/>"));
  testing_support::CapturedLog log;
  Target t(dir.path());
  DrawList list;
  add(list, DrawItem::Kind::Image, {100, 100, 200, 100}, {1, 1, 1, 1}).sprite =
      engine::Resources::spriteHandle("My/long");
  add(list, DrawItem::Kind::Image, {100, 400, 200, 100}, {1, 1, 1, 1}).sprite =
      engine::Resources::artSprite("art/edge").handle;
  t.paint(list);
  EXPECT_TRUE(near(t.at(100, 75), {0, 0, 255, 255}));
  EXPECT_TRUE(near(t.at(100, 225), {0, 255, 0, 255}));
  EXPECT_TRUE(log.linesWith("[warning]").empty()) << log.joined();
}

// The rasteriser sweeps a raster once per fill and stroke: art of many elements shown large is
// rasterised smaller, of the same shape, and stretched; art of a few keeps its full size.
TEST(ArtCache, RastersStayWithinTheSweepBudget) {
  TempAssets dir;
  const std::string rect = "<rect width=\"20\" height=\"10\" fill=\"#00ff00\"/>";
  dir.write("art/one.svg", svgOf("0 0 20 10", rect));
  dir.write("art/busy.svg", svgOf("0 0 20 10", repeated(rect, sdl::kMaxSvgElements)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    sdl::ArtCache cache(renderer, dir.path());
    const sdl::Picture one =
        cache.get(engine::Resources::artSprite("art/one").handle, 2000, 1000, 1);
    EXPECT_EQ(one.width, 2000);
    EXPECT_EQ(one.height, 1000);
    const sdl::Picture busy =
        cache.get(engine::Resources::artSprite("art/busy").handle, 2000, 1000, 1);
    ASSERT_NE(busy.texture, nullptr);
    EXPECT_LE(2LL * sdl::kMaxSvgElements * busy.width * busy.height, sdl::kMaxSvgSweptPixels);
    EXPECT_GT(busy.width, 600);  // no smaller than it needs to be
    EXPECT_NEAR(static_cast<double>(busy.width) / busy.height, 2.0, 0.02);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST(Painter, SpriteIsTintedByItsColour) {
  TempAssets dir;
  dir.writePng("My/white.png", {255, 255, 255, 255});
  Target t(dir.path());
  DrawList list;
  DrawItem& d = add(list, DrawItem::Kind::Image, {100, 100, 200, 100}, {1, 1, 0, 1});
  d.sprite = engine::Resources::spriteHandle("My/white");
  t.paint(list);
  EXPECT_TRUE(near(t.at(100, 75), {255, 255, 0, 255}));
}

// ---- screenshots ----

TEST(SavePng, WritesAReadablePngAndFailsCleanlyOnABadPath) {
  TempAssets dir;
  Target t;
  DrawList list;
  add(list, DrawItem::Kind::Mesh, {0, 0, 360, 1280}, {0, 0, 1, 1});
  t.paint(list);
  std::string error;
  const std::string file = dir.path() + "/shot.png";
  ASSERT_TRUE(sdl::savePng(t.renderer(), nullptr, file, error)) << error;
  SDL_Surface* back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr) << IMG_GetError();
  EXPECT_EQ(back->w, 360);
  EXPECT_EQ(back->h, 640);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* p = static_cast<const uint8_t*>(rgba->pixels);
  EXPECT_TRUE(near({p[0], p[1], p[2], p[3]}, {0, 0, 255, 255}));  // top left: blue
  const uint8_t* q = p + 359 * 4;
  EXPECT_TRUE(near({q[0], q[1], q[2], q[3]}, {255, 255, 255, 255}));  // top right: background
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(back);

  const SDL_Rect area{170, 0, 20, 10};
  ASSERT_TRUE(sdl::savePng(t.renderer(), &area, file, error)) << error;
  back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 20);
  SDL_FreeSurface(back);
  std::vector<std::string> names;  // written under a temporary name, renamed into place
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"shot.png"});

  error.clear();
  const std::string bad = dir.path() + "/no/such/folder/shot.png";
  EXPECT_FALSE(sdl::savePng(t.renderer(), nullptr, bad, error));
  EXPECT_NE(error.find(bad), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(bad));
}

// A shot that cannot be written whole (here the file size limit, as a full disk would) fails
// with the reason, and the file it was to replace keeps its bytes, with no temporary file left.
TEST(SavePng, AShotThatCannotBeWrittenWholeLeavesTheOldFile) {
  TempAssets dir;
  const std::string file = dir.path() + "/shot.png";
  dir.write("shot.png", "OLD");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Noise, so the picture compresses to far more than the limit.
    SDL_Surface* noise = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(noise->pixels);
    uint32_t state = 12345;
    for (int i = 0; i < noise->pitch * noise->h; ++i)
      px[i] = (state = state * 1103515245 + 12345) >> 24;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(noise);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{2048, 2048};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool saved = sdl::savePng(renderer, nullptr, file, error);
    _exit(saved                                                                               ? 1
          : error.find(file) != std::string::npos && error.find("large") != std::string::npos ? 0
                                                                                              : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: it reported success; 2: the error did not say why";
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "OLD")
      << "the old file was replaced";
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"shot.png"});
}

}  // namespace
