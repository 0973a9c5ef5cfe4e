// Visibility against the camera view, the paint-ordered draw list and UI picking.
#include "engine/render/render.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/prefetch.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {
// Turns registered cameras, meshes and UI elements into a paint-ordered list, and finds the button
// that a tap or a cue reaches. Components join and leave through slots they hold themselves; a
// change only marks the caches dirty, and refresh() rebuilds them before the next render or pick.
// render() updates mesh bounds and visibility, sorts meshes far to near, then appends the UI by
// layer and hierarchy order. The pickers walk that same UI order backwards, so what is painted
// last is hit first.
constexpr std::array<std::string_view, 5> kShapeNames{"Box", "RoundedBox", "Can", "Circle", "Quad"};
constexpr std::array<std::string_view, 9> kAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<std::string_view, 3> kFillNames{"Horizontal", "Vertical", "Radial360"};

template <class T>
void join(T& member, uint32_t& slot, std::vector<T*>& list) {
  slot = static_cast<uint32_t>(list.size());
  list.push_back(&member);
}
template <class T>
void leave(const T& member, uint32_t& slot, std::vector<T*>& list) {
  // Leaves a hole instead of shifting, so the other members' slots stay right until refresh()
  // compacts the list. The address check keeps a stale slot from clearing another member's place.
  if (slot < list.size() && list[slot] == &member) list[slot] = nullptr;
  slot = UINT32_MAX;
}

float screenW() {
  return static_cast<float>(Engine::current().screen().width);
}
float screenH() {
  return static_cast<float>(Engine::current().screen().height);
}

/// World to screen pixels through one camera, worked out once for a whole frame.
struct ScreenMap {
  ScreenMap(Vector3 eye, float orthographicSize, ScreenSize screen)
      : eye(eye),
        centreX(static_cast<float>(screen.width) * 0.5f),
        centreY(static_cast<float>(screen.height) * 0.5f),
        perUnit(centreY / orthographicSize) {}
  Vector3 operator()(Vector3 w) const {
    return {centreX + (w.x - eye.x) * perUnit, centreY - (w.y - eye.y) * perUnit, w.z};
  }
  Vector3 eye;
  float centreX, centreY, perUnit;
};

/// RectTransform::screenRect for a rectangle whose object stands at `w`.
Rect screenRectAt(const RectTransform& r, const WorldPose& w, ScreenSize screen) {
  Rect out;
  out.w = r.width * std::abs(w.scale.x);
  out.h = r.height * std::abs(w.scale.y);
  out.x = static_cast<float>(screen.width) * 0.5f + w.position.x - out.w * 0.5f;
  out.y = static_cast<float>(screen.height) * 0.5f - w.position.y - out.h * 0.5f;
  return out;
}
}  // namespace

std::span<const std::string_view> enumNames(Shape) {
  return kShapeNames;
}
std::span<const std::string_view> enumNames(TextAnchor) {
  return kAnchorNames;
}
std::span<const std::string_view> enumNames(FillMethod) {
  return kFillNames;
}

// ---- camera and mesh renderer ----

Camera::Camera() {
  // Without a current engine the camera joins no list and slot_ stays UINT32_MAX, which leave()
  // later finds out of range and ignores.
  if (Engine* e = Engine::currentOrNull()) e->renderer().add(*this);
}
Camera::~Camera() {
  if (Engine* e = Engine::currentOrNull()) e->renderer().remove(*this);
}

Camera* Camera::main() {
  return Engine::current().renderer().mainCamera();
}

Aabb Camera::viewBounds() const {
  Vector3 p = transform().position();
  float halfH = orthographicSize;
  // Size 5 on a 720 by 1280 screen gives a half width of 5 * 720 / 1280 = 2.8125.
  float halfW = halfH * screenW() / screenH();
  // The huge z range leaves x and y to decide visibility.
  return {{p.x - halfW, p.y - halfH, -1e9f}, {p.x + halfW, p.y + halfH, 1e9f}};
}

Vector3 Camera::screenToWorld(float px, float py) const {
  Vector3 p = transform().position();
  // World units per pixel: size 5 at height 1280 gives 5 / 640 = 0.0078125, so pixel (720, 0) of a
  // 720-wide screen lies 2.8125 right of the camera and 5 above it.
  float unit = orthographicSize / (screenH() * 0.5f);
  return {p.x + (px - screenW() * 0.5f) * unit, p.y - (py - screenH() * 0.5f) * unit, 0};
}

Vector3 Camera::worldToScreen(Vector3 w) const {
  return ScreenMap(transform().position(), orthographicSize, Engine::current().screen())(w);
}

void Camera::describe(Inspector& in) {
  in.field("orthographicSize", orthographicSize);
  in.field("backgroundColor", backgroundColor);
}

MeshRenderer::MeshRenderer() {
  if (Engine* e = Engine::currentOrNull()) e->renderer().add(*this);
}
MeshRenderer::~MeshRenderer() {
  if (Engine* e = Engine::currentOrNull()) e->renderer().remove(*this);
  if (move_.linked) gameObject().unlinkMoveFlag(move_);
}

void MeshRenderer::OnEnable() {
  gameObject().linkMoveFlag(move_);
  move_.moved = true;  // its place is worked out again whatever happened while it was off
  if (slot_ == UINT32_MAX) return;  // made without an engine
  if (Engine* e = Engine::currentOrNull()) e->renderer().enlist(*this);
}

Aabb MeshRenderer::worldBounds() const {
  return boundsAt(transform().worldPose());
}

Aabb MeshRenderer::boundsAt(const WorldPose& w) const {
  Vector3 c = w.position;
  Vector3 s = Vector3::scale(size, w.scale) * 0.5f;
  // A mirrored object has a negative scale; absolute half extents keep min below max.
  s = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
  return {c - s, c + s};
}

void MeshRenderer::describe(Inspector& in) {
  in.field("shape", shape);
  in.field("color", color);
  in.field("size", size);
  // The inspector edits a copy of the path, so the sprite is replaced only when the path really
  // changed.
  std::string art = this->art.path;
  in.field("art", art);
  if (art != this->art.path) this->art = Resources::artSprite(art);
  bool visible = visible_;
  in.field("isVisible", visible);  // read-only: written by the renderer
}

// ---- draw list ----

// ---- renderer ----

Renderer::Renderer(Engine& engine) : engine_(engine) {}
Renderer::~Renderer() = default;

void Renderer::add(Camera& c) {
  join(c, c.slot_, cameras_);
  dirty_ = true;
}
void Renderer::remove(Camera& c) {
  leave(c, c.slot_, cameras_);
  dirty_ = true;
}
void Renderer::add(MeshRenderer& m) {
  join(m, m.slot_, meshes_);
  dirty_ = true;
}
void Renderer::remove(MeshRenderer& m) {
  leave(m, m.slot_, meshes_);
  if (m.listed_) {
    m.listed_ = false;
    auto it = std::find_if(meshOrder_.begin(), meshOrder_.end(),
                           [&m](const MeshKey& k) { return k.mesh == &m; });
    if (it != meshOrder_.end()) meshOrder_.erase(it);
    meshOrderChanged_ = true;
  }
  dirty_ = true;
}
void Renderer::enlist(MeshRenderer& m) {
  if (m.listed_ || m.slot_ >= meshes_.size() || meshes_[m.slot_] != &m) return;
  m.listed_ = true;
  // The next frame's sort moves it to its place.
  MeshKey k{};
  k.mesh = &m;
  k.order = m.gameObject().hierarchyOrder();
  k.slot = m.slot_;
  meshOrder_.push_back(k);
  meshOrderChanged_ = true;
}
void Renderer::addUi(Component& c, UiKind kind, uint32_t& slot) {
  slot = static_cast<uint32_t>(ui_.size());
  ui_.push_back({&c, kind, &slot});
  dirty_ = true;
}
void Renderer::removeUi(Component& c, uint32_t& slot) {
  if (slot < ui_.size() && ui_[slot].component == &c) ui_[slot].component = nullptr;
  slot = UINT32_MAX;
  dirty_ = true;
}

namespace {
// Numbers a parent before its children and siblings in order, so within a layer children paint
// over their parent.
void numberObjects(GameObject& o, uint32_t& next, auto& setOrder) {
  setOrder(o, next++);
  for (const auto& ch : o.children()) numberObjects(*ch, next, setOrder);
}

template <class C>
const C* above(const GameObject& o, bool includeSelf) {
  for (const GameObject* p = includeSelf ? &o : o.parent(); p; p = p->parent())
    if (const C* c = p->GetComponent<C>()) return c;
  return nullptr;
}
}  // namespace

void Renderer::refresh() {
  if (!dirty_ && seenVersion_ == engine_.structureVersion()) return;
  dirty_ = false;
  seenVersion_ = engine_.structureVersion();

  // Drop the places of removed members and renumber the rest.
  std::erase(cameras_, nullptr);
  for (size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->slot_ = static_cast<uint32_t>(i);
  std::erase(meshes_, nullptr);
  for (size_t i = 0; i < meshes_.size(); ++i) meshes_[i]->slot_ = static_cast<uint32_t>(i);
  std::erase_if(ui_, [](const UiEntry& e) { return e.component == nullptr; });
  for (size_t i = 0; i < ui_.size(); ++i) *ui_[i].slot = static_cast<uint32_t>(i);

  // Hierarchy order: the survive-load root first, then the active scene, depth-first.
  uint32_t next = 0;
  auto setOrder = [](GameObject& o, uint32_t n) { o.hierarchyOrder_ = n; };
  for (Scene* scene : engine_.scenes())
    for (const auto& root : scene->roots()) numberObjects(*root, next, setOrder);

  camerasInOrder_ = cameras_;
  std::sort(camerasInOrder_.begin(), camerasInOrder_.end(), [](Camera* a, Camera* b) {
    uint32_t oa = a->gameObject().hierarchyOrder(), ob = b->gameObject().hierarchyOrder();
    return oa != ob ? oa < ob : a->slot_ < b->slot_;
  });

  // Meshes that may show keep their place; their keys follow the new numbering. One that
  // became active without passing OnEnable (an object moved under an active parent, say)
  // joins here.
  for (MeshKey& k : meshOrder_) {
    k.order = k.mesh->gameObject().hierarchyOrder();
    k.slot = k.mesh->slot_;
  }
  meshOrderChanged_ = true;
  for (MeshRenderer* m : meshes_) {
    if (!m->listed_ && m->isActiveAndEnabled()) {
      m->move_.moved = true;
      enlist(*m);
    }
  }

  uiOrder_.clear();
  for (const UiEntry& e : ui_) {
    const GameObject& o = e.component->gameObject();
    const Canvas* canvas = above<Canvas>(o, true);
    uiOrder_.push_back({e.component, e.kind, o.hierarchyOrder(), o.GetComponent<RectTransform>(),
                        canvas, above<RectMask>(o, false), canvas ? canvas->sortingOrder : 0});
  }
  sortUi();
}

void Renderer::sortUi() {
  std::sort(uiOrder_.begin(), uiOrder_.end(), [](const UiCache& a, const UiCache& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    // Components on one object share its order. Kinds rank Image, Text, Button, so a label paints
    // over an image beside it, and a backward pick meets a button before a modal image on the same
    // object.
    return a.kind < b.kind;
  });
}

Camera* Renderer::mainCamera() {
  refresh();
  for (Camera* c : camerasInOrder_)
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

Rect Renderer::clipOf(const UiCache& u) const {
  Rect clip{0, 0, screenW(), screenH()};
  // Each mask up the chain narrows the clip: masks spanning x 100 to 300 and 200 to 500 leave 200
  // to 300. A mask without a RectTransform cuts nothing.
  for (const RectMask* m = u.mask; m; m = above<RectMask>(m->gameObject(), false))
    if (const auto* rt = m->gameObject().GetComponent<RectTransform>())
      clip = clip.intersect(rt->screenRect());
  return clip;
}

void Renderer::render() {
  refresh();
  // A canvas that changed its sorting order moves its elements.
  bool resort = false;
  for (UiCache& u : uiOrder_) {
    const int layer = u.canvas ? u.canvas->sortingOrder : 0;
    if (layer != u.layer) {
      u.layer = layer;
      resort = true;
    }
  }
  if (resort) sortUi();

  Camera* cam = mainCamera();
  placeMeshes(cam);
  const ScreenSize size = engine_.screen();
  const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
  const ScreenMap toScreen(cam ? cam->transform().position() : Vector3{},
                           cam ? cam->orthographicSize : 1, size);
  const auto writeMesh = [&](DrawItem& d, const MeshKey& k) {
    const Aabb& b = k.bounds;
    const Vector3 tl = toScreen({b.min.x, b.max.y, b.min.z});
    const Vector3 br = toScreen({b.max.x, b.min.y, b.min.z});
    d.kind = DrawItem::Kind::Mesh;
    d.rect = {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    d.rotation = k.rotation;
    d.depth = b.min.z;
    d.layer = INT_MIN;
    d.shape = k.shape;
    d.color = k.color;
    d.sprite = k.sprite;
    d.fill = 1;
    d.fillMethod = FillMethod::Horizontal;
    d.text.clear();
    d.fontSize = 0;
    d.alignment = TextAnchor::MiddleCenter;
    d.clip = screen;
    d.source = k.mesh;
  };
  if (meshOrderChanged_) {
    list_.clear();
    for (MeshKey& k : meshOrder_) {
      k.changed = false;
      if (!k.visible) continue;
      k.item = static_cast<uint32_t>(list_.size());
      writeMesh(list_.push(), k);
    }
    meshItems_ = list_.size();
    meshOrderChanged_ = false;
  } else {
    // The same items in the same order: only those placed again are written.
    list_.truncate(meshItems_);
    for (MeshKey& k : meshOrder_) {
      if (!k.changed) continue;
      k.changed = false;
      if (k.visible) writeMesh(list_.rewrite(k.item), k);
    }
  }
  list_.setFrame(size, cam ? cam->backgroundColor : Color{0, 0, 0, 1});
  // UI over every mesh, by canvas sorting order, then hierarchy order.
  for (const UiCache& u : uiOrder_) {
    if (u.kind == UiKind::Button || !u.rect || !u.component->isActiveAndEnabled()) continue;
    DrawItem& d = list_.push();
    const WorldPose& w = u.component->gameObject().transform().worldPose();
    d.rect = screenRectAt(*u.rect, w, size);
    d.rotation = w.rotationZ;
    d.depth = 0;
    d.layer = u.layer;
    d.shape = Shape::Quad;
    d.clip = u.mask ? clipOf(u) : screen;
    d.source = u.component;
    if (u.kind == UiKind::Image) {
      const auto& img = static_cast<const Image&>(*u.component);
      d.kind = DrawItem::Kind::Image;
      d.color = img.color;
      d.sprite = img.shown().handle;
      d.fill = img.fillAmount;
      d.fillMethod = img.fillMethod;
      d.text.clear();
      d.fontSize = 0;
      d.alignment = TextAnchor::MiddleCenter;
    } else {
      const auto& txt = static_cast<const Text&>(*u.component);
      d.kind = DrawItem::Kind::Text;
      d.color = txt.color;
      d.sprite = 0;
      d.fill = 1;
      d.fillMethod = FillMethod::Horizontal;
      d.text.assign(txt.text);  // reuses the slot's buffer
      // A label grows and shrinks with its panel (a panel's grow-in scales its children).
      const float declared = u.rect->height;
      d.fontSize =
          declared > 0 && d.rect.h != declared
              ? std::max(1, static_cast<int>(std::lround(txt.fontSize * d.rect.h / declared)))
              : txt.fontSize;
      d.alignment = txt.alignment;
    }
  }
}

void Renderer::placeMeshes(const Camera* cam) {
  const Aabb view = cam ? cam->viewBounds() : Aabb{};
  // A new camera, a camera that moved or zoomed, or another screen changes every mesh's place.
  const ScreenSize screen = engine_.screen();
  const bool viewChanged = cam != placedBy_ || view.min != placedIn_.min ||
                           view.max != placedIn_.max || screen.width != placedOn_.width ||
                           screen.height != placedOn_.height;
  placedBy_ = cam;
  placedIn_ = view;
  placedOn_ = screen;
  if (viewChanged) meshOrderChanged_ = true;
  size_t kept = 0;
  const size_t n = meshOrder_.size();
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    // The renderers lie all over the heap: those a few places ahead are fetched while this one
    // is looked at.
    if (i + kAhead < n) prefetch(meshOrder_[i + kAhead].mesh, 3);
    MeshKey& k = meshOrder_[i];
    MeshRenderer& m = *k.mesh;
    if (!m.isActiveAndEnabled()) {  // gone: it joins again when it is enabled
      m.visible_ = false;
      m.listed_ = false;
      meshOrderChanged_ = true;
      continue;
    }
    // One that neither moved nor changed its look keeps last frame's place: its object is not
    // even looked at.
    if (m.move_.moved || viewChanged || k.shape != m.shape || k.sprite != m.art.handle ||
        k.color != m.color || k.size != m.size) {
      m.move_.moved = false;
      k.changed = true;
      const bool wasVisible = k.visible;
      const float wasDepth = k.depth;
      k.visible = false;
      k.shape = m.shape;
      k.sprite = m.art.handle;
      k.color = m.color;
      k.size = m.size;
      if (cam) {
        const WorldPose& w = m.gameObject().transform().worldPose();
        k.bounds = m.boundsAt(w);
        k.rotation = w.rotationZ;
        k.depth = k.bounds.min.z;
        k.visible = k.bounds.overlaps(view);
      }
      m.visible_ = k.visible;
      // Showing or hiding, or a new depth that may move it in the order, lays the list out anew.
      if (k.visible != wasVisible || (k.visible && k.depth != wasDepth)) meshOrderChanged_ = true;
    }
    if (kept != i) meshOrder_[kept] = k;
    ++kept;
  }
  meshOrder_.resize(kept);
  // The order changes little from frame to frame, so an insertion sort over last frame's order
  // is close to one pass.
  for (size_t i = 1; i < meshOrder_.size(); ++i) {
    if (!paintsBefore(meshOrder_[i], meshOrder_[i - 1])) continue;
    meshOrderChanged_ = true;
    MeshKey k = meshOrder_[i];
    size_t j = i;
    for (; j > 0 && paintsBefore(k, meshOrder_[j - 1]); --j) meshOrder_[j] = meshOrder_[j - 1];
    meshOrder_[j] = k;
  }
}

bool Renderer::isModalLayer(const UiCache& u) {
  if (u.kind != UiKind::Image || !u.rect) return false;
  const auto* image = static_cast<const Image*>(u.component);
  return image->blocksTaps && image->isActiveAndEnabled();
}

Button* Renderer::pickButton(float px, float py, bool* blocked) {
  refresh();
  if (blocked) *blocked = false;
  // The last one in paint order is on top; a showing modal layer ends the search wherever the
  // point is.
  for (auto it = uiOrder_.rbegin(); it != uiOrder_.rend(); ++it) {
    if (isModalLayer(*it)) {
      // Lets the caller tell a tap stopped by a modal layer from one that met no button, as both
      // return nullptr.
      if (blocked) *blocked = true;
      return nullptr;
    }
    if (it->kind != UiKind::Button || !it->rect) continue;
    auto* b = static_cast<Button*>(it->component);
    // A button that takes no clicks is passed over, so one beneath it can still answer.
    if (!b->clickable() || !it->rect->contains(px, py)) continue;
    // The part of a button cut off by a mask is not painted, so it must not take the tap either.
    if (it->mask && !clipOf(*it).contains(px, py)) continue;
    return b;
  }
  return nullptr;
}

Button* Renderer::topButtonFor(ButtonCue cue) {
  refresh();
  // Only the topmost showing layer answers: nothing beneath a modal layer does.
  for (auto it = uiOrder_.rbegin(); it != uiOrder_.rend(); ++it) {
    if (isModalLayer(*it)) return nullptr;
    if (it->kind != UiKind::Button || !it->rect) continue;
    auto* b = static_cast<Button*>(it->component);
    // A cue has no screen point, so neither the rectangle's position nor the masks matter here.
    if (b->clickable() && b->answers(cue)) return b;
  }
  return nullptr;
}

}  // namespace engine
