// Scene-building helpers.
#include "scenes/build_helpers.h"

#include "game/services/localization.h"

namespace scenes {
using namespace engine;

namespace {
// Common last step of both shape() overloads. It adds a MeshRenderer without looking for an
// existing one, so it expects a newly made object; `pos` is relative to the parent, if there is
// one.
GameObject& dress(GameObject& o, Shape s, Vector3 pos, Vector3 size, Color color) {
  o.transform().setLocalPosition(pos);
  auto& mr = o.AddComponent<MeshRenderer>();
  mr.shape = s;
  mr.size = size;
  mr.color = color;
  return o;
}
}  // namespace

GameObject& shape(GameObject& parent, std::string name, Shape s, Vector3 pos, Vector3 size,
                  Color color) {
  return dress(parent.addChild(std::move(name)), s, pos, size, color);
}

GameObject& shape(Scene& scene, std::string name, Shape s, Vector3 pos, Vector3 size, Color color) {
  return dress(scene.create(std::move(name)), s, pos, size, color);
}

// Needs the MeshRenderer that shape() adds, so call it afterwards; an object without one comes
// back unchanged and no error is raised. Shape, size and color stay as they were.
GameObject& art(GameObject& o, std::string_view name) {
  if (auto* mr = o.GetComponent<MeshRenderer>()) mr->art = Resources::artSprite(name);
  return o;
}

// Returns the new component, not the object, so the caller can go on setting the Image; artRect()
// is the variant that hands back the object.
Image& artImage(GameObject& o, std::string_view name) {
  auto& image = o.AddComponent<Image>();
  image.sprite = Resources::artSprite(name);
  return image;
}

GameObject& artRect(GameObject& parent, std::string name, float x, float y, float w, float h,
                    std::string_view art) {
  GameObject& o = uiRect(parent, std::move(name), x, y, w, h);
  artImage(o, art);
  return o;
}

GameObject& marker(GameObject& parent, std::string name, Vector3 pos) {
  GameObject& o = parent.addChild(std::move(name));
  o.transform().setLocalPosition(pos);
  return o;
}

GameObject& camera(Scene& scene, float orthographicSize) {
  GameObject& o = scene.create("MainCamera");
  o.tag = "MainCamera";
  o.transform().setLocalPosition({0, 0, -10});
  o.AddComponent<Camera>().orthographicSize = orthographicSize;
  return o;
}

GameObject& canvas(Scene& scene, std::string name, int sortingOrder) {
  GameObject& o = scene.create(std::move(name));
  o.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return o;
}

// Base of artRect(), label() and caption(): the position goes into the transform with z fixed at
// 0, the size into the RectTransform.
GameObject& uiRect(GameObject& parent, std::string name, float x, float y, float w, float h) {
  GameObject& o = parent.addChild(std::move(name));
  o.transform().setLocalPosition({x, y, 0});
  auto& rt = o.AddComponent<RectTransform>();
  rt.width = w;
  rt.height = h;
  return o;
}

GameObject& label(GameObject& parent, std::string name, float x, float y, float w, float h,
                  std::string text, int fontSize) {
  GameObject& o = uiRect(parent, std::move(name), x, y, w, h);
  auto& t = o.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  return o;
}

// The Text starts empty and `key` is stored on a CaptionText beside it, so wording to be shown as
// given belongs in label().
GameObject& caption(GameObject& parent, std::string name, float x, float y, float w, float h,
                    std::string key, int fontSize) {
  GameObject& o = label(parent, std::move(name), x, y, w, h, "", fontSize);
  o.AddComponent<game::CaptionText>().key = std::move(key);
  return o;
}

// Recolors a Text only; the color of a MeshRenderer or Image on the object is left alone.
GameObject& tint(GameObject& o, Color color) {
  if (auto* t = o.GetComponent<Text>()) t->color = color;
  return o;
}

// Reads the whole local position and writes it back, so y and z survive: x = 5 turns (1, 2, 0)
// into (5, 2, 0).
engine::GameObject& atX(engine::GameObject& o, float x) {
  engine::Vector3 at = o.transform().localPosition();
  at.x = x;
  o.transform().setLocalPosition(at);
  return o;
}

engine::GameObject& atY(engine::GameObject& o, float y) {
  engine::Vector3 at = o.transform().localPosition();
  at.y = y;
  o.transform().setLocalPosition(at);
  return o;
}

}  // namespace scenes
