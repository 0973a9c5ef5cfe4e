// Screen-space UI: canvases, rectangles, text labels, images and buttons with bound handlers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/platform/resources.h"
#include "engine/render/render.h"

namespace engine {

/// Root of a screen-space UI tree; UI positions below it are pixels from the screen centre.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  void describe(Inspector& in) override { in.field("sortingOrder", sortingOrder); }
  std::string_view className() const override { return "Canvas"; }
};

/// Size of a UI element in pixels; its centre is the object's world position (x right, y up,
/// from the screen centre), scaled by the transform.
class RectTransform final : public Component {
 public:
  float width = 100, height = 40;
  /// Screen rectangle (top-left x, y, width, height) in pixels.
  void screenRect(float& x, float& y, float& w, float& h) const;
  Rect screenRect() const;
  bool contains(float px, float py) const;
  void describe(Inspector& in) override {
    in.field("width", width);
    in.field("height", height);
  }
  std::string_view className() const override { return "RectTransform"; }
};

/// Lays out its shown children (those with a RectTransform, active themselves) side by side in
/// child order, `spacing` pixels from edge to edge, the row centred on its own centre; a hidden
/// child keeps its place and takes none. It does so every frame, so a child shown or hidden
/// takes its place or gives it up before the frame is painted.
class RowLayout final : public Component {
 public:
  float spacing = 0;
  void Update() override;
  void describe(Inspector& in) override { in.field("spacing", spacing); }
  std::string_view className() const override { return "RowLayout"; }
};

/// Clips the UI below it (its children, not itself) to its own rectangle.
class RectMask final : public Component {
 public:
  std::string_view className() const override { return "RectMask"; }
};

/// A text label (UTF-8).
class Text final : public Component {
 public:
  Text();
  ~Text() override;
  std::string text;
  int fontSize = 28;
  Color color{0, 0, 0, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  void describe(Inspector& in) override {
    in.field("text", text);
    in.field("fontSize", fontSize);
    in.field("color", color);
    in.field("alignment", alignment);
  }
  std::string_view className() const override { return "Text"; }

 private:
  uint32_t slot_ = UINT32_MAX;  ///< place in the renderer's UI list, kept by the renderer
};

/// A picture with an optional override and a fill fraction.
class Image final : public Component {
 public:
  Image();
  ~Image() override;
  Sprite sprite;
  Sprite overrideSprite;
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  Color color{1, 1, 1, 1};
  /// Makes the image a modal layer (a panel over the screen, a dimmed backdrop): while it shows,
  /// a tap anywhere on the screen reaches only the buttons above it in UI order (its children,
  /// what follows it in its canvas, canvases sorted higher), never a button beneath it nor a
  /// collider, and the back key and a lost focus answer only buttons above it.
  bool blocksTaps = false;
  /// What is shown: the override when set, else the sprite.
  const Sprite& shown() const { return overrideSprite ? overrideSprite : sprite; }
  void describe(Inspector& in) override;
  std::string_view className() const override { return "Image"; }

 private:
  uint32_t slot_ = UINT32_MAX;  ///< place in the renderer's UI list, kept by the renderer
};

/// A clickable button. Handlers are (component, operation name) pairs bound in the scene.
/// Cues outside the screen that click a button while it shows, as a tap on it would: the
/// phone's back key (Escape on a desktop) and the window losing focus.
enum class ButtonCue : uint8_t { BackKey = 1, FocusLost = 2 };

class Button final : public Component {
 public:
  struct Binding {
    Ref<Component> target;
    std::string method;
    std::string argument;  ///< passed to an operation that takes one (text or integer)
  };
  Button();
  ~Button() override;
  bool interactable = true;
  std::vector<Binding> onClick;
  bool backKey = false;      ///< the back key clicks the topmost such button that shows
  bool onFocusLost = false;  ///< losing the window's focus clicks the topmost such button
  bool answers(ButtonCue cue) const {
    return cue == ButtonCue::BackKey ? backKey : cue == ButtonCue::FocusLost && onFocusLost;
  }

  /// Adds a handler: `method` of `target`, looked up by name when clicked.
  void bind(Component& target, std::string method) {
    onClick.push_back({&target, std::move(method), {}});
  }
  /// Adds a handler that passes a fixed argument set with the scene (`setMusic` with 1).
  void bind(Component& target, std::string method, std::string argument) {
    onClick.push_back({&target, std::move(method), std::move(argument)});
  }
  void bind(Component& target, std::string method, int argument) {
    bind(target, std::move(method), std::to_string(argument));
  }
  /// True when the button takes clicks (interactable, enabled, object active).
  bool clickable() const { return interactable && isActiveAndEnabled(); }
  /// Runs the handlers in order; a handler whose target is gone logs an error.
  void click();
  bool boundTo(std::string_view method) const;
  void describe(Inspector& in) override {
    in.field("interactable", interactable);
    in.field("backKey", backKey);
    in.field("onFocusLost", onFocusLost);
  }
  std::string_view className() const override { return "Button"; }

 private:
  uint32_t slot_ = UINT32_MAX;  ///< place in the renderer's UI list, kept by the renderer
};

}  // namespace engine
