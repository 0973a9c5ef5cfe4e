// Camera, mesh renderers, visibility and the draw list the window backend paints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

/// Shapes a mesh renderer can draw.
enum class Shape { Box, RoundedBox, Can, Circle, Quad };
std::span<const std::string_view> enumNames(Shape);

/// Screen size in pixels (portrait phone by default) that cameras and canvases map onto.
struct Screen {
  static int width();
  static int height();
  static void setSize(int w, int h);
};

/// An orthographic camera looking along +z at the fridge front.
class Camera final : public Component {
 public:
  float orthographicSize = 5;  ///< half the view height in world units
  Color backgroundColor{0.18f, 0.2f, 0.25f, 1};
  /// The first enabled camera of active objects, or nullptr.
  static Camera* main();
  /// World rectangle seen by the camera.
  Aabb viewBounds() const;
  /// Screen pixel (origin top-left, y down) to world point on the z = 0 plane.
  Vector3 screenToWorld(float px, float py) const;
  /// World point to screen pixel.
  Vector3 worldToScreen(Vector3 world) const;
  void describe(Inspector& in) override;
  std::string_view className() const override { return "Camera"; }
};

/// A coloured shape. `color` is this renderer's own material colour: changing it changes no
/// other renderer. `isVisible` tells whether the last rendered frame showed it.
class MeshRenderer final : public Component {
 public:
  Shape shape = Shape::Box;
  Color color{1, 1, 1, 1};
  Vector3 size{1, 1, 1};  ///< local extent before the transform's scale
  bool isVisible() const { return visible_; }
  Aabb worldBounds() const;
  void describe(Inspector& in) override;
  std::string_view className() const override { return "MeshRenderer"; }

 private:
  friend class Renderer;
  bool visible_ = false;
};

/// One thing to paint, in paint order.
struct DrawItem {
  enum class Kind { Mesh, Image, Text } kind;
  float x, y, w, h;  ///< screen pixels, top-left corner
  float depth;
  Shape shape;
  Color color;
  std::string text;  ///< label text or sprite path
  float fill = 1;    ///< image fill fraction 0..1
  int fontSize = 0;
};

/// Computes visibility for the last frame and the draw list (meshes far to near, then UI).
class Renderer {
 public:
  /// Marks every mesh renderer visible or not and rebuilds the draw list.
  static void render();
  static const std::vector<DrawItem>& drawList();
};

}  // namespace engine
