// Small helpers the scene builders share: shapes, cameras and UI elements.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace scenes {

/// An object with a mesh renderer of `shape`, `size` and `color` at local position `pos`.
engine::GameObject& shape(engine::GameObject& parent, std::string name, engine::Shape shape,
                          engine::Vector3 pos, engine::Vector3 size, engine::Color color);
engine::GameObject& shape(engine::Scene& scene, std::string name, engine::Shape shape,
                          engine::Vector3 pos, engine::Vector3 size, engine::Color color);
/// Gives `o`'s mesh renderer the art `name` ("art/door1"), painted by a window in its place.
engine::GameObject& art(engine::GameObject& o, std::string_view name);
/// An image on `o` showing the art `name`, untinted.
engine::Image& artImage(engine::GameObject& o, std::string_view name);
/// A UI image of the art `name` at pixel position (x, y) from the parent's centre.
engine::GameObject& artRect(engine::GameObject& parent, std::string name, float x, float y, float w,
                            float h, std::string_view art);
/// An empty object at local position `pos`.
engine::GameObject& marker(engine::GameObject& parent, std::string name, engine::Vector3 pos);
/// The scene's orthographic camera looking at the fridge front.
engine::GameObject& camera(engine::Scene& scene, float orthographicSize);
/// A screen-space canvas root.
engine::GameObject& canvas(engine::Scene& scene, std::string name, int sortingOrder = 0);
/// A UI rectangle at pixel position (x, y) from the screen centre.
engine::GameObject& uiRect(engine::GameObject& parent, std::string name, float x, float y, float w,
                           float h);
/// A text label.
engine::GameObject& label(engine::GameObject& parent, std::string name, float x, float y, float w,
                          float h, std::string text, int fontSize = 28);

/// A text label showing the language table's text for `key` in the language in force.
engine::GameObject& caption(engine::GameObject& parent, std::string name, float x, float y, float w,
                            float h, std::string key, int fontSize = 28);

/// Text on the dark screens and dimmed panels (labels are dark by default, for light buttons).
inline constexpr engine::Color kLightText{1, 1, 1, 1};
/// The game's name and the gold of the coin counter.
inline constexpr engine::Color kGoldText{1, 0.84f, 0.31f, 1};
/// Gives `o`'s text the colour `color`.
engine::GameObject& tint(engine::GameObject& o, engine::Color color);
/// Moves `o` along x (or y) within its parent, the other coordinates kept.
engine::GameObject& atX(engine::GameObject& o, float x);
engine::GameObject& atY(engine::GameObject& o, float y);

}  // namespace scenes
