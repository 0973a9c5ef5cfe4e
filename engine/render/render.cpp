// Visibility against the camera view and the paint-ordered draw list.
#include "engine/render/render.h"

#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {
int g_width = 720, g_height = 1280;
std::vector<DrawItem> g_drawList;
constexpr std::array<std::string_view, 5> kShapeNames{"Box", "RoundedBox", "Can", "Circle", "Quad"};
}  // namespace

std::span<const std::string_view> enumNames(Shape) {
  return kShapeNames;
}

int Screen::width() {
  return g_width;
}
int Screen::height() {
  return g_height;
}
void Screen::setSize(int w, int h) {
  g_width = w > 0 ? w : 1;
  g_height = h > 0 ? h : 1;
}

Camera* Camera::main() {
  Camera* found = nullptr;
  Engine::current().forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    if (auto* c = o.GetComponent<Camera>(); c && c->enabled()) {
      found = c;
      return false;
    }
    return true;
  });
  return found;
}

Aabb Camera::viewBounds() const {
  Vector3 p = transform().position();
  float halfH = orthographicSize;
  float halfW = halfH * static_cast<float>(g_width) / static_cast<float>(g_height);
  return {{p.x - halfW, p.y - halfH, -1e9f}, {p.x + halfW, p.y + halfH, 1e9f}};
}

Vector3 Camera::screenToWorld(float px, float py) const {
  Vector3 p = transform().position();
  float unit = orthographicSize / (static_cast<float>(g_height) * 0.5f);
  return {p.x + (px - static_cast<float>(g_width) * 0.5f) * unit,
          p.y - (py - static_cast<float>(g_height) * 0.5f) * unit, 0};
}

Vector3 Camera::worldToScreen(Vector3 w) const {
  Vector3 p = transform().position();
  float perUnit = (static_cast<float>(g_height) * 0.5f) / orthographicSize;
  return {static_cast<float>(g_width) * 0.5f + (w.x - p.x) * perUnit,
          static_cast<float>(g_height) * 0.5f - (w.y - p.y) * perUnit, w.z};
}

void Camera::describe(Inspector& in) {
  in.field("orthographicSize", orthographicSize);
  in.field("backgroundColor", backgroundColor);
}

Aabb MeshRenderer::worldBounds() const {
  Vector3 c = transform().position();
  Vector3 s = Vector3::scale(size, transform().lossyScale()) * 0.5f;
  s = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
  return {c - s, c + s};
}

void MeshRenderer::describe(Inspector& in) {
  in.field("shape", shape);
  in.field("color", color);
  in.field("size", size);
  bool visible = visible_;
  in.field("isVisible", visible);  // read-only: written by the renderer
}

void Renderer::render() {
  g_drawList.clear();
  Camera* cam = Camera::main();
  Aabb view = cam ? cam->viewBounds() : Aabb{};
  std::vector<DrawItem> ui;
  Engine::current().forEachObject([&](GameObject& o) {
    for (const auto& comp : o.components()) {
      if (auto* mr = dynamic_cast<MeshRenderer*>(comp.get())) {
        Aabb b = mr->worldBounds();
        mr->visible_ = cam && mr->isActiveAndEnabled() && b.overlaps(view);
        if (!mr->visible_) continue;
        Vector3 tl = cam->worldToScreen({b.min.x, b.max.y, b.min.z});
        Vector3 br = cam->worldToScreen({b.max.x, b.min.y, b.min.z});
        g_drawList.push_back({DrawItem::Kind::Mesh,
                              tl.x,
                              tl.y,
                              br.x - tl.x,
                              br.y - tl.y,
                              b.min.z,
                              mr->shape,
                              mr->color,
                              {},
                              1,
                              0});
      } else if (!o.activeInHierarchy()) {
        continue;
      } else if (auto* img = dynamic_cast<Image*>(comp.get()); img && img->enabled()) {
        if (auto* rt = o.GetComponent<RectTransform>()) {
          DrawItem d{
              DrawItem::Kind::Image, 0, 0, 0, 0, 0, Shape::Quad, img->color, img->shown().path,
              img->fillAmount,       0};
          rt->screenRect(d.x, d.y, d.w, d.h);
          ui.push_back(std::move(d));
        }
      } else if (auto* txt = dynamic_cast<Text*>(comp.get()); txt && txt->enabled()) {
        if (auto* rt = o.GetComponent<RectTransform>()) {
          DrawItem d{DrawItem::Kind::Text, 0, 0, 0, 0, 0, Shape::Quad, txt->color, txt->text, 1,
                     txt->fontSize};
          rt->screenRect(d.x, d.y, d.w, d.h);
          ui.push_back(std::move(d));
        }
      }
    }
    return true;
  });
  // Far to near, so nearer shapes paint over farther ones; UI last in hierarchy order.
  std::stable_sort(g_drawList.begin(), g_drawList.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  g_drawList.insert(g_drawList.end(), std::make_move_iterator(ui.begin()),
                    std::make_move_iterator(ui.end()));
}

const std::vector<DrawItem>& Renderer::drawList() {
  return g_drawList;
}

}  // namespace engine
