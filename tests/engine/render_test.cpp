// Visibility and the draw list: meshes far to near inside the camera view, then UI by canvas
// order, with what a painter needs; a row layout of UI; and the overlap step along either axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {
using namespace engine;

MeshRenderer& mesh(Scene& s, std::string name, Vector3 at, Shape shape = Shape::Box) {
  GameObject& o = s.create(std::move(name));
  o.transform().setLocalPosition(at);
  auto& m = o.AddComponent<MeshRenderer>();
  m.shape = shape;
  return m;
}

/// Sets one coordinate ('x', 'y' or 'z') of `o`'s local position.
void moveTo(GameObject& o, char axis, float value) {
  Vector3 at = o.transform().localPosition();
  (axis == 'x' ? at.x : axis == 'y' ? at.y : at.z) = value;
  o.transform().setLocalPosition(at);
}

std::vector<std::string> paintOrder(const Engine& engine) {
  std::vector<std::string> out;
  for (const DrawItem& d : engine.drawList()) out.push_back(d.source->gameObject().name);
  return out;
}

class RenderTest : public ::testing::Test {
 protected:
  void frame() { engine.frame(1.0 / 60.0); }
  GameObject& find(std::string_view path) { return *engine.activeScene()->findPath(path); }
  ScopedLogSink quiet{[](std::string_view, std::string_view) {}};
  Engine engine;
};

TEST_F(RenderTest, MeshesInViewPaintFarToNearAndReportVisible) {
  engine.registerScene("A", [](Scene& s) {
    GameObject& cam = s.create("cam");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 5;
    mesh(s, "near", {0, 0, -1}, Shape::Can);
    mesh(s, "far", {1, 1, 2});
    mesh(s, "mid", {-1, 0, 0.5f});
    mesh(s, "outside", {40, 0, 0});  // beyond the view's right edge (2.8 units)
    mesh(s, "hidden", {0, 0, 0}).gameObject().SetActive(false);
  });
  engine.start("A");
  frame();
  EXPECT_EQ(paintOrder(engine), (std::vector<std::string>{"far", "mid", "near"}));
  EXPECT_TRUE(find("near").GetComponent<MeshRenderer>()->isVisible());
  EXPECT_FALSE(find("outside").GetComponent<MeshRenderer>()->isVisible());
  EXPECT_FALSE(find("hidden").GetComponent<MeshRenderer>()->isVisible());

  // What a painter gets: a 1x1 box at (0, 0) is 128 pixels square at the screen centre.
  const DrawItem& near = engine.drawList()[2];
  EXPECT_EQ(near.kind, DrawItem::Kind::Mesh);
  EXPECT_EQ(near.shape, Shape::Can);
  EXPECT_FLOAT_EQ(near.rect.x, 360 - 64);
  EXPECT_FLOAT_EQ(near.rect.y, 640 - 64);
  EXPECT_FLOAT_EQ(near.rect.w, 128);
  EXPECT_FLOAT_EQ(near.rect.h, 128);

  // Moving a mesh moves it in the order; a disabled renderer stops showing.
  find("near").transform().setLocalPosition({0, 0, 5});
  find("mid").GetComponent<MeshRenderer>()->setEnabled(false);
  frame();
  EXPECT_EQ(paintOrder(engine), (std::vector<std::string>{"near", "far"}));
  EXPECT_FALSE(find("mid").GetComponent<MeshRenderer>()->isVisible());
  find("cam").GetComponent<Camera>()->setEnabled(false);  // nothing is seen without a camera
  frame();
  EXPECT_TRUE(engine.drawList().empty());
  EXPECT_FALSE(find("far").GetComponent<MeshRenderer>()->isVisible());
}

// The order a fresh sort gives: every mesh renderer in hierarchy order (an object's own in the
// order they were added), those that show, stably sorted far to near.
/// The world pose worked out from the local values up the parents, as if nothing were kept.
WorldPose poseByHand(const GameObject& o) {
  const Transform& t = o.transform();
  if (!o.parent()) return {t.localPosition(), t.localRotationZ(), t.localScale()};
  const WorldPose up = poseByHand(*o.parent());
  return {up.position + rotateZ(Vector3::scale(up.scale, t.localPosition()), up.rotationZ),
          t.localRotationZ() + up.rotationZ, Vector3::scale(up.scale, t.localScale())};
}

Aabb boundsByHand(const MeshRenderer& m) {
  return m.boundsAt(poseByHand(m.gameObject()));
}

std::vector<const Component*> freshMeshOrder(const Engine& engine) {
  std::vector<const MeshRenderer*> all;
  engine.forEachObject([&](GameObject& o) {
    for (const auto& c : o.components())
      if (const auto* m = dynamic_cast<const MeshRenderer*>(c.get())) all.push_back(m);
    return true;
  });
  const Aabb view = Camera::main()->viewBounds();
  std::erase_if(all, [&](const MeshRenderer* m) {
    return !m->isActiveAndEnabled() || !boundsByHand(*m).overlaps(view);
  });
  std::stable_sort(all.begin(), all.end(), [](const MeshRenderer* a, const MeshRenderer* b) {
    return boundsByHand(*a).min.z > boundsByHand(*b).min.z;
  });
  return {all.begin(), all.end()};
}

TEST_F(RenderTest, TheDrawListFollowsChangesAsAFreshSortWould) {
  // Objects under a few parents, some with two renderers, many at equal depths; each step
  // (de)activates, disables, moves in depth or out of view, scales a parent, re-parents,
  // recolours, destroys or adds some. Each drawn mesh stands where its pose worked out afresh
  // puts it, in its colour.
  constexpr int kObjects = 40;
  engine.registerScene("A", [](Scene& s) {
    GameObject& cam = s.create("cam");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    for (int i = 0; i < kObjects; ++i) {
      GameObject& o = i < 4 ? s.create("p" + std::to_string(i))
                            : s.findPath("p" + std::to_string(i % 4))->addChild("o");
      o.transform().setLocalPosition({static_cast<float>(i % 3) - 1, 0, static_cast<float>(i % 4)});
      o.AddComponent<MeshRenderer>();
      if (i % 5 == 0) o.AddComponent<MeshRenderer>();
    }
  });
  engine.start("A");
  std::vector<GameObject*> objects;
  auto collect = [&] {
    objects.clear();
    engine.forEachObject([&](GameObject& o) {
      if (!o.GetComponent<Camera>()) objects.push_back(&o);
      return true;
    });
  };
  // Compared right after the renderer, before the frame's destroys take their objects away.
  std::vector<const Component*> painted, fresh;
  std::vector<std::string> misplaced;
  std::vector<std::pair<const MeshRenderer*, bool>> visible;
  engine.addFrameSystem([&] {
    painted.clear();
    misplaced.clear();
    for (const DrawItem& d : engine.drawList()) {
      painted.push_back(d.source);
      const auto* m = dynamic_cast<const MeshRenderer*>(d.source);
      if (!m) continue;
      const Aabb b = boundsByHand(*m);
      const Vector3 tl = Camera::main()->worldToScreen({b.min.x, b.max.y, b.min.z});
      const Vector3 br = Camera::main()->worldToScreen({b.max.x, b.min.y, b.min.z});
      if (d.color != m->color || std::abs(d.rect.x - tl.x) > 1e-3f ||
          std::abs(d.rect.y - tl.y) > 1e-3f || std::abs(d.rect.w - (br.x - tl.x)) > 1e-3f ||
          std::abs(d.rect.h - (br.y - tl.y)) > 1e-3f)
        misplaced.push_back(m->gameObject().name);
    }
    fresh = freshMeshOrder(engine);
    visible.clear();
    engine.forEachObject([&](GameObject& o) {
      for (const auto& c : o.components())
        if (const auto* m = dynamic_cast<const MeshRenderer*>(c.get()))
          visible.emplace_back(m, m->isVisible());
      return true;
    });
  });
  std::mt19937 rng(19);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  int drawn = 0;
  for (int step = 0; step < 300; ++step) {
    collect();
    for (int change = 0; change < 3 && !objects.empty(); ++change) {
      GameObject& o = *objects[pick(objects.size())];
      switch (pick(9)) {
        case 0:
          o.SetActive(!o.activeSelf());
          break;
        case 1: {
          auto* m = o.GetComponent<MeshRenderer>();
          if (m) m->setEnabled(!m->enabled());
          break;
        }
        case 2:
          moveTo(o, 'z', static_cast<float>(pick(4)) - 1);
          break;
        case 3:
          moveTo(o, 'x', pick(4) == 0 ? 40.0f : 0.5f);
          break;
        case 4: {
          GameObject* to = pick(4) == 0 ? nullptr : objects[pick(objects.size())];
          bool cycle = false;
          for (GameObject* p = to; p; p = p->parent()) cycle |= p == &o;
          if (!cycle) o.setParent(to);
          break;
        }
        case 5:
          GameObject::Destroy(o);
          break;
        case 7:
          if (auto* m = o.GetComponent<MeshRenderer>())
            m->color = m->color.g == 1 ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
          break;
        case 6:
          o.transform().setLocalScale(o.transform().localScale().x == 1 ? Vector3{0.5f, 2, 1}
                                                                        : Vector3{1, 1, 1});
          break;
        default: {
          GameObject& n = o.addChild("n");
          moveTo(n, 'z', static_cast<float>(pick(4)) - 1);
          n.AddComponent<MeshRenderer>();
        }
      }
    }
    frame();
    ASSERT_EQ(painted, fresh) << "step " << step;
    EXPECT_TRUE(misplaced.empty()) << "step " << step << ": " << misplaced.front();
    for (const auto& [m, shows] : visible)
      EXPECT_EQ(shows, std::find(painted.begin(), painted.end(), m) != painted.end())
          << "step " << step;
    drawn += static_cast<int>(painted.size());
  }
  EXPECT_GT(drawn, 300);  // the scene kept showing things
}

TEST_F(RenderTest, UiPaintsOverMeshesByCanvasOrderWithTextImageFillAndClip) {
  engine.registerScene("A", [](Scene& s) {
    s.create("cam").AddComponent<Camera>();
    mesh(s, "box", {0, 0, 0});
    GameObject& top = s.create("top");
    top.AddComponent<Canvas>().sortingOrder = 10;
    GameObject& label = top.addChild("label");
    label.AddComponent<RectTransform>();
    Text& t = label.AddComponent<Text>();
    t.text = "冰箱 Fridge";
    t.fontSize = 40;
    t.alignment = TextAnchor::UpperLeft;
    GameObject& base = s.create("base");
    base.AddComponent<Canvas>();
    GameObject& window = base.addChild("window");
    window.transform().setLocalPosition({100, 0, 0});
    auto& wr = window.AddComponent<RectTransform>();
    wr.width = 200;
    wr.height = 100;
    window.AddComponent<RectMask>();
    GameObject& bar = window.addChild("bar");
    auto& br = bar.AddComponent<RectTransform>();
    br.width = 400;
    br.height = 50;
    Image& img = bar.AddComponent<Image>();
    img.fillAmount = 0.25f;
    img.fillMethod = FillMethod::Vertical;
    img.sprite = Sprite{"My/Textrues/8", 0, 0, Resources::spriteHandle("My/Textrues/8")};
  });
  engine.start("A");
  frame();
  // The later canvas in the hierarchy paints below the one with the higher sorting order.
  ASSERT_EQ(paintOrder(engine), (std::vector<std::string>{"box", "bar", "label"}));
  const DrawItem& bar = engine.drawList()[1];
  EXPECT_EQ(bar.kind, DrawItem::Kind::Image);
  EXPECT_EQ(Resources::spritePath(bar.sprite), "My/Textrues/8");
  EXPECT_FLOAT_EQ(bar.fill, 0.25f);
  EXPECT_EQ(bar.fillMethod, FillMethod::Vertical);
  EXPECT_EQ(bar.layer, 0);
  // The bar sticks out of its masked parent, which clips it to 200x100 around x = 460.
  EXPECT_FLOAT_EQ(bar.rect.w, 400);
  EXPECT_FLOAT_EQ(bar.clip.x, 360);
  EXPECT_FLOAT_EQ(bar.clip.w, 200);
  EXPECT_FLOAT_EQ(bar.clip.h, 100);
  const DrawItem& label = engine.drawList()[2];
  EXPECT_EQ(label.kind, DrawItem::Kind::Text);
  EXPECT_EQ(label.text, "冰箱 Fridge");
  EXPECT_EQ(label.fontSize, 40);
  EXPECT_EQ(label.alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(label.layer, 10);
  EXPECT_FLOAT_EQ(label.clip.w, 720);  // no mask above it: the screen

  // A changed text shows in the next frame; a hidden element leaves the list.
  find("top/label").GetComponent<Text>()->text = "空";
  find("base").SetActive(false);
  frame();
  ASSERT_EQ(paintOrder(engine), (std::vector<std::string>{"box", "label"}));
  EXPECT_EQ(engine.drawList()[1].text, "空");
  // A label at half its size (a panel growing in) draws its text at half the size too.
  find("top").transform().setLocalScale({0.5f, 0.5f, 1});
  frame();
  EXPECT_EQ(engine.drawList()[1].fontSize, 20);
}

/// Counts the overlaps it is told of.
TEST_F(RenderTest, ARowLayoutClosesItsShownChildrenUpCentredEveryFrame) {
  engine.registerScene("A", [](Scene& s) {
    GameObject& row = s.create("row");
    row.AddComponent<Canvas>();
    row.transform().setLocalPosition({0, -500, 0});
    for (float w : {60.0f, 100.0f, 40.0f, 80.0f}) {
      GameObject& c = row.addChild("c" + std::to_string(static_cast<int>(w)));
      c.AddComponent<RectTransform>().width = w;
      c.transform().setLocalPosition({999, 7, 0});
    }
    row.addChild("plain");  // no rectangle: not laid out
    row.AddComponent<RowLayout>().spacing = 10;
  });
  engine.start("A");
  struct Case {
    std::vector<std::string> hidden;
    std::vector<float> xs;  // c60, c100, c40, c80; a hidden one keeps its last place
  };
  const Case cases[] = {
      // 60 + 100 + 40 + 80 + 3 x 10 = 310 wide, from -155.
      {{}, {-125, -35, 45, 115}},
      // 60 + 40 + 80 + 2 x 10 = 200 wide, from -100.
      {{"c100"}, {-70, -35, -10, 60}},
      // 40 + 80 + 10 = 130 wide, from -65.
      {{"c60", "c100"}, {-70, -35, -45, 25}},
  };
  const char* const names[] = {"c60", "c100", "c40", "c80"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hidden.size());
    for (const char* n : names)
      find(std::string("row/") + n)
          .SetActive(std::find(c.hidden.begin(), c.hidden.end(), n) == c.hidden.end());
    frame();
    for (size_t i = 0; i < 4; ++i) {
      const Vector3 p = find(std::string("row/") + names[i]).transform().localPosition();
      EXPECT_FLOAT_EQ(p.x, c.xs[i]) << names[i];
      EXPECT_EQ(p.y, 7) << names[i];
    }
  }
  EXPECT_EQ(find("row/plain").transform().localPosition().x, 0);
}

class Overlaps final : public Component {
 public:
  int stays = 0;
  void OnTriggerStay(Collider&) override { ++stays; }
  std::string_view className() const override { return "Overlaps"; }
};

struct LineCase {
  const char* name;
  Vector3 step;  // from one collider to the next
};

class OverlapLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(OverlapLine, FindsEveryNeighbourPairWhicheverAxisTheyRunAlong) {
  // Ten triggers in a line, each overlapping the next (unit boxes 0.8 apart), plus one far off.
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  const Vector3 step = GetParam().step;
  engine.registerScene("A", [step](Scene& s) {
    for (int i = 0; i < 10; ++i) {
      GameObject& o = s.create("c" + std::to_string(i));
      o.transform().setLocalPosition(step * static_cast<float>(i));
      o.AddComponent<BoxCollider>().isTrigger = true;
      o.AddComponent<Overlaps>();
    }
    GameObject& lone = s.create("lone");
    lone.transform().setLocalPosition({50, 50, 0});
    lone.AddComponent<BoxCollider>().isTrigger = true;
    lone.AddComponent<Overlaps>();
  });
  engine.start("A");
  engine.physics().step();
  auto stays = [&](const std::string& n) {
    return engine.activeScene()->findPath(n)->GetComponent<Overlaps>()->stays;
  };
  EXPECT_EQ(stays("c0"), 1);
  EXPECT_EQ(stays("c5"), 2);
  EXPECT_EQ(stays("c9"), 1);
  EXPECT_EQ(stays("lone"), 0);

  // Removing colliders (an object destroyed mid-line) leaves the others' pairs intact.
  GameObject::Destroy(*engine.activeScene()->findPath("c5"));
  engine.frame(1.0 / 60.0);
  for (int i = 0; i < 10; ++i)
    if (i != 5)
      engine.activeScene()->findPath("c" + std::to_string(i))->GetComponent<Overlaps>()->stays = 0;
  engine.physics().step();
  EXPECT_EQ(stays("c4"), 1);
  EXPECT_EQ(stays("c6"), 1);
  EXPECT_EQ(stays("c3"), 2);
  Vector3 at = step * 6.0f;
  Collider* hit = engine.physics().pick(at.x, at.y);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name, "c6");
}

INSTANTIATE_TEST_SUITE_P(Axes, OverlapLine,
                         ::testing::Values(LineCase{"AlongX", {0.8f, 0, 0}},
                                           LineCase{"AlongY", {0, 0.8f, 0}},
                                           LineCase{"Diagonal", {0.5f, 0.6f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
