// Plain heap objects behind a virtual call, and plain drawn items: the floors of the component
// and frame benchmarks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ports/draw_list.h"

namespace bench {

/// A minimal polymorphic object.
struct Ticker {
  virtual ~Ticker() = default;
  virtual void tick() = 0;
};

/// Allocates one ticker that counts on every call. It is defined in a file of its own, so the
/// compiler cannot see the class behind a call and must make a real virtual call, as the
/// engine's frame does for Update (a class it can see gets its call inlined after a guess).
Ticker* makeTicker();

/// A mesh as plain data: where it stands and what it paints.
struct FloorMesh {
  engine::Vector3 position, scale{1, 1, 1}, size{1, 1, 1};
  float rotation = 0;
  engine::Shape shape = engine::Shape::Box;
  engine::Color color;
  uint32_t sprite = 0;
  const engine::Component* source = nullptr;
};

/// A UI item as plain data: its screen rectangle and what it paints.
struct FloorUi {
  engine::DrawItem::Kind kind = engine::DrawItem::Kind::Image;
  engine::Rect rect, clip;
  float rotation = 0;
  int layer = 0;
  engine::Color color;
  uint32_t sprite = 0;
  float fill = 1;
  engine::FillMethod fillMethod = engine::FillMethod::Horizontal;
  std::string text;
  int fontSize = 0;
  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
  const engine::Component* source = nullptr;
};

/// What one engine frame cannot do with less: a virtual call for each updating component, and
/// for each drawn mesh its bounds, a test against the view and a draw-list slot written, and for
/// each UI item its slot written. Every object is allocated on its own, as the engine's are.
class FrameFloor {
 public:
  FrameFloor();
  ~FrameFloor();
  void addTicker();
  void addMesh(const FloorMesh& m);
  void addUi(const FloorUi& u);
  /// The camera: its position, half the view height and the screen it maps onto.
  void setCamera(engine::Vector3 eye, float orthographicSize, engine::ScreenSize screen);
  /// One frame: the calls, then the draw list rebuilt.
  void frame();
  const engine::DrawList& drawList() const { return list_; }

 private:
  std::vector<std::unique_ptr<Ticker>> tickers_;
  std::vector<std::unique_ptr<FloorMesh>> meshes_;
  std::vector<std::unique_ptr<FloorUi>> ui_;
  engine::Vector3 eye_;
  float orthographicSize_ = 5;
  engine::ScreenSize screen_;
  engine::DrawList list_;
};

}  // namespace bench
