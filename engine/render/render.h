// Camera, mesh renderers, visibility and the draw list a backend paints.
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/platform/resources.h"

namespace engine {

class Engine;
struct WorldPose;
class Button;
class Canvas;
class RectTransform;
class RectMask;
enum class ButtonCue : uint8_t;

/// Shapes a mesh renderer can draw.
enum class Shape { Box, RoundedBox, Can, Circle, Quad };
std::span<const std::string_view> enumNames(Shape);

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
std::span<const std::string_view> enumNames(TextAnchor);

/// How an image's fill fraction cuts it: from the left, from the bottom, or clockwise from the
/// top around its centre.
enum class FillMethod { Horizontal, Vertical, Radial360 };
std::span<const std::string_view> enumNames(FillMethod);

/// A screen rectangle in pixels: top-left corner (y down), width and height.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const {
    return px >= x && px <= x + w && py >= y && py <= y + h;
  }
  /// The part of this rectangle inside `o` (zero size when they do not meet).
  Rect intersect(const Rect& o) const;
};

/// An orthographic camera looking along +z at the fridge front.
class Camera final : public Component {
 public:
  Camera();
  ~Camera() override;
  float orthographicSize = 5;  ///< half the view height in world units
  Color backgroundColor{0.18f, 0.2f, 0.25f, 1};
  /// The first enabled camera of active objects in hierarchy order, or nullptr.
  static Camera* main();
  /// World rectangle seen by the camera.
  Aabb viewBounds() const;
  /// Screen pixel (origin top-left, y down) to world point on the z = 0 plane.
  Vector3 screenToWorld(float px, float py) const;
  /// World point to screen pixel.
  Vector3 worldToScreen(Vector3 world) const;
  void describe(Inspector& in) override;
  std::string_view className() const override { return "Camera"; }

 private:
  friend class Renderer;
  uint32_t slot_ = UINT32_MAX;
};

/// A coloured shape. `color` is this renderer's own material colour: changing it changes no
/// other renderer. `isVisible` tells whether the last rendered frame showed it.
class MeshRenderer final : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;
  Shape shape = Shape::Box;
  Color color{1, 1, 1, 1};
  Vector3 size{1, 1, 1};  ///< local extent before the transform's scale
  /// Art a window paints in the shape's place (Resources::artSprite: nothing is loaded here);
  /// none paints the plain shape in `color`.
  Sprite art;
  bool isVisible() const { return visible_; }
  Aabb worldBounds() const;
  /// The bounds it has when its object stands at `pose`.
  Aabb boundsAt(const WorldPose& pose) const;
  void describe(Inspector& in) override;
  std::string_view className() const override { return "MeshRenderer"; }

 private:
  friend class Renderer;
  bool visible_ = false;
  uint32_t slot_ = UINT32_MAX;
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

/// The items of one frame in paint order. Slots are reused from frame to frame, so a frame
/// that shows the same things as the last one allocates nothing.
class DrawList {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const DrawItem& operator[](size_t i) const { return items_[i]; }
  const DrawItem* begin() const { return items_.data(); }
  const DrawItem* end() const { return items_.data() + count_; }
  void clear() { count_ = 0; }
  /// The next slot, holding whatever an earlier frame left there: set every field.
  DrawItem& push();

 private:
  std::vector<DrawItem> items_;
  size_t count_ = 0;
};

/// Computes visibility for the last frame, the draw list and UI picking. It keeps every camera,
/// mesh renderer and UI element in lists of its own and caches their hierarchy order, rebuilt
/// only when the hierarchy changed shape.
class Renderer {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Marks every mesh renderer visible or not and rebuilds the draw list.
  void render();
  const DrawList& drawList() const { return list_; }
  /// The camera the frame is seen through (see Camera::main).
  Camera* mainCamera();
  /// The topmost clickable button under screen pixel (px, py) (inside the masks above it), or
  /// nullptr. Only buttons above the topmost showing modal layer (an Image with `blocksTaps`)
  /// count: when none of them is under the point, the layer keeps the tap from everything
  /// beneath it, colliders too: nullptr, with `blocked` set.
  Button* pickButton(float px, float py, bool* blocked = nullptr);
  /// The topmost clickable button answering `cue` (the back key, a lost focus), among those
  /// above the topmost showing modal layer, or nullptr.
  Button* topButtonFor(ButtonCue cue);

  // Membership, kept by the components themselves.
  void add(Camera& c);
  void remove(Camera& c);
  void add(MeshRenderer& m);
  void remove(MeshRenderer& m);
  enum class UiKind : uint8_t { Image, Text, Button };
  void addUi(Component& c, UiKind kind, uint32_t& slot);
  void removeUi(Component& c, uint32_t& slot);

 private:
  struct UiEntry {
    Component* component;
    UiKind kind;
    uint32_t* slot;  // the element's own record of its place in ui_
  };
  struct UiCache {
    Component* component;
    UiKind kind;
    uint32_t order;
    const RectTransform* rect;
    const Canvas* canvas;
    const RectMask* mask;  // nearest mask above the element
    int layer;             // the canvas's sorting order when last sorted
  };
  struct MeshKey {
    MeshRenderer* mesh;
    uint32_t order;
    float depth;
    Aabb bounds;     // this frame's, when visible
    float rotation;  // this frame's world rotation
  };
  void refresh();
  void sortUi();
  /// A showing Image marked `blocksTaps`: a modal layer.
  static bool isModalLayer(const UiCache& u);
  Rect clipOf(const UiCache& u) const;

  Engine& engine_;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<UiEntry> ui_;
  bool dirty_ = true;
  uint64_t seenVersion_ = 0;
  // Caches built by refresh().
  std::vector<Camera*> camerasInOrder_;
  std::vector<MeshKey> meshOrder_;  // kept sorted far to near between frames
  std::vector<UiCache> uiOrder_;    // sorted by (layer, hierarchy order)
  DrawList list_;
};

}  // namespace engine
