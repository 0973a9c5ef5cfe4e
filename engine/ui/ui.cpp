// UI rectangles, button clicks and UI picking.
#include "engine/ui/ui.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"

namespace engine {

namespace {
// Called from the element's constructor. Passing `slot_` by reference lets the renderer keep the
// element's place in it; with no current engine nothing is registered and the slot keeps its
// UINT32_MAX.
template <class C>
void join(C& c, Renderer::UiKind kind, uint32_t& slot) {
  if (Engine* e = Engine::currentOrNull()) e->renderer().addUi(c, kind, slot);
}
template <class C>
void leave(C& c, uint32_t& slot) {
  if (Engine* e = Engine::currentOrNull()) e->renderer().removeUi(c, slot);
}
}  // namespace

Text::Text() {
  join(*this, Renderer::UiKind::Text, slot_);
}
Text::~Text() {
  leave(*this, slot_);
}
Image::Image() {
  join(*this, Renderer::UiKind::Image, slot_);
}
Image::~Image() {
  leave(*this, slot_);
}
Button::Button() {
  join(*this, Renderer::UiKind::Button, slot_);
}
Button::~Button() {
  leave(*this, slot_);
}

// Turns a centre-based, y-up position into a top-left, y-down rectangle. On a 1000x800 screen, a
// 100x40 element at (50, 100) with scale 1 gets x = 500 + 50 - 50 = 500 and y = 400 - 100 - 20 =
// 280.
void RectTransform::screenRect(float& x, float& y, float& w, float& h) const {
  Vector3 p = transform().position();
  Vector3 s = transform().lossyScale();
  // A mirrored (negative) scale still has to give a positive extent.
  w = width * std::abs(s.x);
  h = height * std::abs(s.y);
  x = static_cast<float>(Screen::width()) * 0.5f + p.x - w * 0.5f;
  y = static_cast<float>(Screen::height()) * 0.5f - p.y - h * 0.5f;
}

Rect RectTransform::screenRect() const {
  Rect r;
  screenRect(r.x, r.y, r.w, r.h);
  return r;
}

bool RectTransform::contains(float px, float py) const {
  return screenRect().contains(px, py);
}

// Two passes: the full width must be known before the first child can be placed.
void RowLayout::Update() {
  const auto& children = gameObject().children();
  float width = 0;
  int shown = 0;
  for (const auto& c : children)
    if (const auto* r = c->activeSelf() ? c->GetComponent<RectTransform>() : nullptr) {
      width += r->width * std::abs(c->transform().localScale().x);
      ++shown;
    }
  if (shown == 0) return;
  // `x` is the left edge of the next child. Widths 100 and 60 with spacing 10 start at -85, so the
  // centres land at -35 and 55.
  float x = -(width + spacing * static_cast<float>(shown - 1)) / 2;
  for (const auto& c : children)
    if (const auto* r = c->activeSelf() ? c->GetComponent<RectTransform>() : nullptr) {
      const float w = r->width * std::abs(c->transform().localScale().x);
      Vector3 at = c->transform().localPosition();
      // Only x is replaced; the child keeps its own y and z.
      at.x = x + w / 2;
      c->transform().setLocalPosition(at);
      x += w + spacing;
    }
}

namespace {
// Shows a sprite as its path; writing a path loads that sprite (a missing file keeps the path).
void spriteField(Inspector& in, std::string_view name, Sprite& sprite) {
  std::string path = sprite.path;
  in.field(name, path);
  // A field that was only read leaves the copy equal, so nothing is loaded again.
  if (path == sprite.path) return;
  sprite = Resources::loadSprite(path);
  if (!sprite && !path.empty()) sprite = Sprite{path, 0, 0, Resources::spriteHandle(path)};
}
}  // namespace

void Image::describe(Inspector& in) {
  in.field("fillAmount", fillAmount);
  in.field("fillMethod", fillMethod);
  in.field("color", color);
  in.field("blocksTaps", blocksTaps);
  spriteField(in, "sprite", sprite);
  spriteField(in, "overrideSprite", overrideSprite);
}

void Button::click() {
  if (!clickable()) return;
  // Copy: a handler may rebind or destroy this button.
  std::vector<Binding> handlers = onClick;
  for (const Binding& b : handlers) {
    // Resolved on each turn, since an earlier handler may have destroyed this target.
    Component* target = b.target.get();
    if (!target) {
      Log::error("Button " + name() + ": handler " + b.method + " has no target");
      continue;
    }
    // A name the target lacks is logged, and the remaining handlers still run.
    if (MethodCall call = findMethod(*target, b.method))
      call.call(b.argument);
    else
      Log::error("Button " + name() + ": " + std::string(target->className()) + " has no " +
                 b.method);
  }
}

// Compares names only, so a binding counts whatever its target or argument.
bool Button::boundTo(std::string_view method) const {
  for (const Binding& b : onClick)
    if (b.method == method) return true;
  return false;
}

}  // namespace engine
