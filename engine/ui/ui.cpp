// UI rectangles, button clicks and UI picking.
#include "engine/ui/ui.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"

namespace engine {

void RectTransform::screenRect(float& x, float& y, float& w, float& h) const {
  Vector3 p = transform().position();
  Vector3 s = transform().lossyScale();
  w = width * std::abs(s.x);
  h = height * std::abs(s.y);
  x = static_cast<float>(Screen::width()) * 0.5f + p.x - w * 0.5f;
  y = static_cast<float>(Screen::height()) * 0.5f - p.y - h * 0.5f;
}

bool RectTransform::contains(float px, float py) const {
  float x, y, w, h;
  screenRect(x, y, w, h);
  return px >= x && px <= x + w && py >= y && py <= y + h;
}

void Image::describe(Inspector& in) {
  in.field("fillAmount", fillAmount);
  in.field("color", color);
  in.field("sprite", sprite.path);
  in.field("overrideSprite", overrideSprite.path);
}

void Button::click() {
  if (!clickable()) return;
  // Copy: a handler may rebind or destroy this button.
  std::vector<Binding> handlers = onClick;
  for (const Binding& b : handlers) {
    Component* target = b.target.get();
    if (!target) {
      Log::error("Button " + name() + ": handler " + b.method + " has no target");
      continue;
    }
    if (MethodCall call = findMethod(*target, b.method))
      call.call(b.argument);
    else
      Log::error("Button " + name() + ": " + std::string(target->className()) + " has no " +
                 b.method);
  }
}

bool Button::boundTo(std::string_view method) const {
  for (const Binding& b : onClick)
    if (b.method == method) return true;
  return false;
}

Button* pickButton(float px, float py) {
  Button* top = nullptr;  // the last one in hierarchy order is drawn on top
  Engine::current().forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    if (auto* b = o.GetComponent<Button>(); b && b->clickable())
      if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->contains(px, py)) top = b;
    return true;
  });
  return top;
}

}  // namespace engine
