// The floors' objects, out of sight of the loops that call them.
#include "bench/floor_objects.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>

namespace bench {
namespace {
// Ticks heap-allocated counters through virtual calls, then rebuilds the draw list from stored
// meshes and UI items. Meshes are culled against the camera's view and projected to pixels, while
// UI items are copied with their rectangles unchanged and no view test. The projection divides by
// the orthographic size and half the screen height, so setCamera must supply non-zero values
// before frame runs.
struct Counting final : Ticker {
  int n = 0;
  void tick() override { benchmark::DoNotOptimize(++n); }
};
}  // namespace

Ticker* makeTicker() {
  return new Counting();
}

FrameFloor::FrameFloor() = default;
FrameFloor::~FrameFloor() = default;

void FrameFloor::addTicker() {
  tickers_.emplace_back(makeTicker());
}
void FrameFloor::addMesh(const FloorMesh& m) {
  // Copies the mesh, but its source stays a bare pointer that is not owned here.
  meshes_.push_back(std::make_unique<FloorMesh>(m));
}
void FrameFloor::addUi(const FloorUi& u) {
  ui_.push_back(std::make_unique<FloorUi>(u));
}
void FrameFloor::setCamera(engine::Vector3 eye, float orthographicSize, engine::ScreenSize screen) {
  eye_ = eye;
  orthographicSize_ = orthographicSize;
  screen_ = screen;
}

void FrameFloor::frame() {
  using namespace engine;
  for (const auto& t : tickers_) t->tick();

  list_.clear();
  list_.setFrame(screen_, Color{0, 0, 0, 1});
  const float cx = static_cast<float>(screen_.width) * 0.5f;
  const float cy = static_cast<float>(screen_.height) * 0.5f;
  // Pixels per world unit: a 540x960 screen with size 5 gives 480 / 5 = 96, and a half width of 5
  // * 270 / 480 = 2.8125 units.
  const float perUnit = cy / orthographicSize_;
  const float halfW = orthographicSize_ * cx / cy;
  const Vector3 viewMin{eye_.x - halfW, eye_.y - orthographicSize_, -1e9f};
  const Vector3 viewMax{eye_.x + halfW, eye_.y + orthographicSize_, 1e9f};
  const Rect screen{0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
  for (const auto& mp : meshes_) {
    const FloorMesh& m = *mp;
    Vector3 s = Vector3::scale(m.size, m.scale) * 0.5f;
    // A negative scale would otherwise swap lo and hi and break the view test.
    s = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    const Vector3 lo = m.position - s, hi = m.position + s;
    // Strict comparisons keep a box that only touches the view's edge.
    if (lo.x > viewMax.x || hi.x < viewMin.x || lo.y > viewMax.y || hi.y < viewMin.y) continue;
    // Screen y grows downwards, so the top comes from hi.y: at 96 pixels per unit, one unit above
    // the eye lands at 480 - 96 = 384.
    const float left = cx + (lo.x - eye_.x) * perUnit, top = cy - (hi.y - eye_.y) * perUnit;
    const float right = cx + (hi.x - eye_.x) * perUnit, bottom = cy - (lo.y - eye_.y) * perUnit;
    DrawItem& d = list_.push();
    d.kind = DrawItem::Kind::Mesh;
    d.rect = {left, top, right - left, bottom - top};
    d.rotation = m.rotation;
    d.depth = lo.z;
    // The lowest int, so no UI item's layer can be below a mesh's.
    d.layer = INT_MIN;
    d.shape = m.shape;
    d.color = m.color;
    d.sprite = m.sprite;
    d.fill = 1;
    d.fillMethod = FillMethod::Horizontal;
    // Fields a mesh has no use for are still set, so they never depend on what push left in the
    // slot.
    d.text.clear();
    d.fontSize = 0;
    d.alignment = TextAnchor::MiddleCenter;
    d.clip = screen;
    d.source = m.source;
  }
  for (const auto& up : ui_) {
    const FloorUi& u = *up;
    DrawItem& d = list_.push();
    d.kind = u.kind;
    d.rect = u.rect;
    d.rotation = u.rotation;
    d.depth = 0;
    d.layer = u.layer;
    d.shape = Shape::Quad;
    d.color = u.color;
    d.sprite = u.sprite;
    d.fill = u.fill;
    d.fillMethod = u.fillMethod;
    d.text.assign(u.text);
    d.fontSize = u.fontSize;
    d.alignment = u.alignment;
    d.clip = u.clip;
    d.source = u.source;
  }
}

}  // namespace bench
