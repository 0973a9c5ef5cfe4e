// Camera, mesh renderers, visibility and the draw list a backend paints (draw_list.h).
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/platform/resources.h"
#include "engine/ports/draw_list.h"

namespace engine {

class Engine;
struct WorldPose;
class Button;
class Canvas;
class RectTransform;
class RectMask;
enum class ButtonCue : uint8_t;

std::span<const std::string_view> enumNames(Shape);

std::span<const std::string_view> enumNames(TextAnchor);

std::span<const std::string_view> enumNames(FillMethod);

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
  /// Puts it on the renderer's list of what may show.
  void OnEnable() override;
  void describe(Inspector& in) override;
  std::string_view className() const override { return "MeshRenderer"; }

 private:
  friend class Renderer;
  bool visible_ = false;
  bool listed_ = false;  // on the renderer's list of what may show
  MoveFlag move_;        // raised when its object or one above moves
  uint32_t slot_ = UINT32_MAX;
};

/// Computes visibility for the last frame, the draw list and UI picking. It keeps every camera,
/// mesh renderer and UI element in lists of its own and caches their hierarchy order, rebuilt
/// only when the hierarchy changed shape.
///
/// "Visible" is enabled, active in the hierarchy and overlapping the main camera's view. The
/// lists are numbered and sorted again only when `Engine::structureVersion` moved. A frame
/// visits only the mesh renderers that may show: each joins that list when it is enabled on an
/// active object (OnEnable) and leaves it on the first frame that finds it inactive or disabled,
/// so a scene's hidden meshes cost a frame nothing. The list stays sorted far to near (ties in
/// hierarchy order, then in order of creation) from frame to frame, so a frame's sort is one
/// pass unless something moved in depth, joined or was re-parented. A mesh is placed again
/// only when its `MoveFlag` is up (its object or one above moved), its look (shape, colour,
/// size, art) changed or the view did; the others keep last frame's bounds without their objects
/// being read. While no mesh joins, leaves, shows, hides or moves in the order, the draw list
/// keeps the meshes' items from the frame before and only the changed are written. A label's font
/// size follows its rectangle's drawn scale (`fontSize` times the drawn height over the declared
/// one), so a panel's grow-in grows its texts. The draw list's screen and clear colour are set
/// every frame: the engine's screen and the main camera's background (black without a camera).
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
  /// Puts `m` on the list of what may show (it is enabled on an active object).
  void enlist(MeshRenderer& m);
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
    uint32_t order;  // the object's hierarchy order
    uint32_t slot;   // the renderer's place in meshes_ (order of creation)
    float depth;
    Aabb bounds;          // this frame's, when visible
    float rotation;       // this frame's world rotation
    Vector3 size;         // the renderer's size the bounds were worked out with
    uint32_t item = 0;    // its place in the draw list, when visible
    bool changed = true;  // placed again this frame: its draw item is written again
    // This frame's look, kept beside the order so the draw list is written from this list alone.
    bool visible = false;
    Shape shape = Shape::Box;
    uint32_t sprite = 0;
    Color color;
  };
  /// Far to near, equal depths in hierarchy order, then in order of creation.
  static bool paintsBefore(const MeshKey& a, const MeshKey& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order != b.order ? a.order < b.order : a.slot < b.slot;
  }
  void refresh();
  /// Updates the bounds and visibility of the showing meshes that moved or changed (all of them
  /// when the view did), drops those gone, and sorts the rest.
  void placeMeshes(const Camera* cam);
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
  // The view the mesh keys were placed in: when it changes, every key is placed again.
  const Camera* placedBy_ = nullptr;
  Aabb placedIn_{};
  ScreenSize placedOn_{};
  // The draw list starts with the meshes' items; while no mesh joins, leaves, shows, hides or
  // moves in the order (and the view stays), those items stay and only the changed are written.
  bool meshOrderChanged_ = true;
  size_t meshItems_ = 0;
  // Caches built by refresh().
  std::vector<Camera*> camerasInOrder_;
  std::vector<MeshKey> meshOrder_;  // the meshes that may show, kept sorted far to near
  std::vector<UiCache> uiOrder_;    // sorted by (layer, hierarchy order)
  DrawList list_;
};

}  // namespace engine
