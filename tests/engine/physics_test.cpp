// The physics world against an all-pairs reference: layouts, colliders switched and moved
// between steps, a pan crossing a grid, handlers that remove colliders, the dispatch order and
// picking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"

namespace {
using namespace engine;

/// A call an object received: which object (its recorder's index), the other collider, which
/// hook.
struct Event {
  int self;
  uint32_t other;
  bool stay;
  friend auto operator<=>(const Event&, const Event&) = default;
};
void PrintTo(const Event& e, std::ostream* os) {
  *os << (e.stay ? "stay(" : "begin(") << e.self << " with collider " << e.other << ")";
}

std::vector<Event>* g_events = nullptr;
std::function<void(Component&, Collider&)>* g_hook = nullptr;

/// Records the trigger and contact calls its object receives, then runs the test's hook.
class Recorder final : public Component {
 public:
  int index = -1;
  void OnTriggerStay(Collider& other) override { note(other, true); }
  void OnCollisionEnter(Collider& other) override { note(other, false); }
  std::string_view className() const override { return "Recorder"; }

 private:
  void note(Collider& other, bool stay) {
    if (g_events) g_events->push_back({index, other.colliderId(), stay});
    if (g_hook && *g_hook) (*g_hook)(*this, other);  // may destroy this component: nothing after
  }
};

/// One collider's object: where its box is in the world, its size, whether it is a trigger,
/// and whether the object has a second collider overlapping the first (they never pair).
struct Box {
  Vector3 at;
  Vector3 size{1, 1, 1};
  bool trigger = true;
  bool second = false;
};

constexpr int kPerGroup = 50;  // boxes are children of group objects, fifty to a group
Vector3 groupOrigin(int group) {
  return {-3.0f * static_cast<float>(group), 2.0f * static_cast<float>(group), 0};
}

/// Builds one object per box under group objects and starts the scene.
void build(Engine& engine, const std::vector<Box>& boxes) {
  engine.registerScene("empty", nullptr);
  engine.registerScene("layout", [&boxes](Scene& s) {
    GameObject* group = nullptr;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const int g = static_cast<int>(i) / kPerGroup;
      if (i % kPerGroup == 0) {
        group = &s.create("g" + std::to_string(g));
        group->transform().setLocalPosition(groupOrigin(g));
      }
      const Box& b = boxes[i];
      GameObject& o = group->addChild("b" + std::to_string(i));
      o.transform().setLocalPosition(b.at - groupOrigin(g));
      auto& c = o.AddComponent<BoxCollider>();
      c.size = b.size;
      c.isTrigger = b.trigger;
      if (b.second) {
        auto& d = o.AddComponent<BoxCollider>();
        d.size = b.size;
        d.center = {b.size.x * 0.25f, 0, 0};
        d.isTrigger = b.trigger;
      }
      o.AddComponent<Recorder>().index = static_cast<int>(i);
    }
  });
  ASSERT_TRUE(engine.start("layout"));
}

// ---- layouts ----

uint32_t g_seed = 1;
float rnd() {  // deterministic, in [0, 1)
  g_seed = g_seed * 1664525u + 1013904223u;
  return static_cast<float>(g_seed >> 8) / 16777216.0f;
}

/// Compartments of 10x12 slots one unit apart, 1.04 wide, so neighbours overlap a little.
/// Every third column is solid.
std::vector<Box> compartments(int count, Vector3 origin) {
  std::vector<Box> out;
  for (int c = 0; c < count; ++c)
    for (int i = 0; i < 120; ++i)
      out.push_back(
          {origin + Vector3{static_cast<float>(c % 2) * 11.0f + static_cast<float>(i % 10),
                            static_cast<float>(c / 2) * 13.0f + static_cast<float>(i / 10), 0},
           {1.04f, 1.04f, 1},
           i % 3 != 0});
  return out;
}

std::vector<Box> denseGrid() {
  return compartments(4, {-12, -7, 0});
}

std::vector<Box> line(Vector3 step) {
  std::vector<Box> out;
  for (int i = 0; i < 150; ++i)
    out.push_back({step * static_cast<float>(i - 75), {1, 1, 1}, i % 4 != 0});
  return out;
}
std::vector<Box> row() {
  return line({0.8f, 0, 0});
}
std::vector<Box> column() {
  return line({0, 0.8f, 0});
}

/// Unit edges exactly touching (touching counts), some on cell borders.
std::vector<Box> touching() {
  std::vector<Box> out;
  for (int i = 0; i < 40; ++i)
    out.push_back(
        {{static_cast<float>(i % 8), static_cast<float>(i / 8), 0}, {1, 1, 1}, i % 2 == 0});
  return out;
}

std::vector<Box> sparse() {
  g_seed = 7;
  std::vector<Box> out;
  for (int i = 0; i < 300; ++i) {
    const float s = 0.5f + rnd() * 1.5f;
    out.push_back({{rnd() * 200 - 100, rnd() * 200 - 100, 0}, {s, s, 1}, rnd() < 0.7f});
  }
  return out;
}

/// Small slots, boxes five times their size, a backdrop and a long thin bar far larger than a
/// cell, points, boxes apart in depth, and objects with two colliders.
std::vector<Box> mixedSizes() {
  std::vector<Box> out = compartments(1, {0, 0, 0});
  for (int i = 0; i < 12; ++i)
    out.push_back({{static_cast<float>(i % 4) * 4.0f, static_cast<float>(i / 4) * 5.0f, 0},
                   {5, 5, 1},
                   i % 2 == 0});
  out.push_back({{5, 6, 0}, {400, 400, 1}, true});       // the backdrop
  out.push_back({{5, 3.5f, 0}, {300, 0.2f, 1}, false});  // a shelf edge
  for (int i = 0; i < 10; ++i)
    out.push_back({{static_cast<float>(i) + 0.52f, 0.5f, 0}, {0, 0, 0}, i % 2 == 0});
  for (int i = 0; i < 10; ++i)
    out.push_back({{static_cast<float>(i), 2, 3}, {1, 1, 1}, true});  // behind
  for (int i = 0; i < 10; ++i)
    out.push_back({{static_cast<float>(i) * 1.5f, 8, 0}, {1, 1, 1}, i % 2 == 0, true});
  return out;
}

/// Many boxes in the same place: one crowded cell.
std::vector<Box> stacked() {
  std::vector<Box> out;
  for (int i = 0; i < 40; ++i) out.push_back({{0.25f, 0.25f, 0}, {1, 1, 1}, i % 5 != 0});
  for (int i = 0; i < 10; ++i)
    out.push_back({{1.25f + static_cast<float>(i), 0.25f, 0}, {1, 1, 1}, true});
  return out;
}

// ---- the reference ----

/// What an all-pairs check over the colliders taking part says a step must report.
struct Reference {
  std::vector<Event> stays;                       ///< sorted
  std::set<std::pair<uint32_t, uint32_t>> solid;  ///< touching solid pairs by ids
  std::map<uint32_t, int> objectOf;               ///< collider id -> recorder index
  size_t participants = 0;
};

Reference allPairs(Engine& engine) {
  struct On {
    Collider* c;
    Aabb box;
    int object;
  };
  std::vector<On> on;
  Reference out;
  engine.forEachObject([&](GameObject& o) {
    const Recorder* rec = o.GetComponent<Recorder>();
    for (const auto& comp : o.components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->isActiveAndEnabled()) {
        on.push_back({c, c->worldBounds(), rec ? rec->index : -1});
        out.objectOf[c->colliderId()] = rec ? rec->index : -1;
      }
    return true;
  });
  out.participants = on.size();
  for (size_t i = 0; i < on.size(); ++i)
    for (size_t j = i + 1; j < on.size(); ++j) {
      if (!on[i].box.overlaps(on[j].box) || &on[i].c->gameObject() == &on[j].c->gameObject())
        continue;
      const uint32_t a = on[i].c->colliderId(), b = on[j].c->colliderId();
      if (on[i].c->isTrigger || on[j].c->isTrigger) {
        out.stays.push_back({on[i].object, b, true});
        out.stays.push_back({on[j].object, a, true});
      } else {
        out.solid.insert(std::minmax(a, b));
      }
    }
  std::sort(out.stays.begin(), out.stays.end());
  return out;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  void TearDown() override {
    g_events = nullptr;
    g_hook = nullptr;
  }

  /// One step, checked against the reference: the same stays on both sides of every pair with
  /// a trigger, and a contact begin on both sides of each solid pair that was not touching at
  /// the last checked step.
  void stepAndCheck() {
    Reference ref = allPairs(engine);
    events.clear();
    engine.physics().step();
    std::vector<Event> stays, begins, expectedBegins;
    for (const Event& e : events) (e.stay ? stays : begins).push_back(e);
    for (const auto& [a, b] : ref.solid)
      if (!touching.count({a, b})) {
        expectedBegins.push_back({ref.objectOf[a], b, false});
        expectedBegins.push_back({ref.objectOf[b], a, false});
      }
    std::sort(stays.begin(), stays.end());
    std::sort(begins.begin(), begins.end());
    std::sort(expectedBegins.begin(), expectedBegins.end());
    EXPECT_EQ(stays, ref.stays);
    EXPECT_EQ(begins, expectedBegins);
    EXPECT_EQ(engine.physics().participantCount(), ref.participants);
    touching = ref.solid;
  }

  GameObject& object(int index) {
    GameObject* o = engine.activeScene()->findPath("g" + std::to_string(index / kPerGroup) + "/b" +
                                                   std::to_string(index));
    EXPECT_NE(o, nullptr);
    return *o;
  }
  BoxCollider& collider(int index) { return *object(index).GetComponent<BoxCollider>(); }

  ScopedLogSink quiet{[](std::string_view, std::string_view) {}};
  Engine engine;
  std::vector<Event> events;
  std::set<std::pair<uint32_t, uint32_t>> touching;
};

struct LayoutCase {
  const char* name;
  std::vector<Box> (*make)();
};

class PhysicsLayout : public PhysicsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PhysicsLayout, FindsTheSamePairsAsCheckingEveryPair) {
  const std::vector<Box> boxes = GetParam().make();
  build(engine, boxes);
  for (int i = 0; i < 3; ++i) stepAndCheck();  // begins on the first step only
}

INSTANTIATE_TEST_SUITE_P(Layouts, PhysicsLayout,
                         ::testing::Values(LayoutCase{"DenseGrid", denseGrid},
                                           LayoutCase{"Row", row}, LayoutCase{"Column", column},
                                           LayoutCase{"Touching", touching},
                                           LayoutCase{"Sparse", sparse},
                                           LayoutCase{"MixedSizes", mixedSizes},
                                           LayoutCase{"Stacked", stacked}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SwitchingMovingAndDeactivatingBetweenStepsKeepsMatchingTheReference) {
  std::vector<Box> boxes = compartments(4, {-5, -5, 0});
  for (int i = 0; i < 20; ++i)
    boxes.push_back(
        {{static_cast<float>(i) * 1.1f, 30, 0}, {1.2f, 1.2f, 1}, i % 2 == 0, i % 3 == 0});
  build(engine, boxes);
  const int n = static_cast<int>(boxes.size());
  const int groups = (n + kPerGroup - 1) / kPerGroup;
  auto pick = [](int count) { return static_cast<int>(rnd() * static_cast<float>(count)); };
  g_seed = 99;
  stepAndCheck();
  for (int round = 0; round < 40; ++round) {
    for (int k = 0; k < n / 12; ++k) {  // switch some colliders
      BoxCollider& c = collider(pick(n));
      c.setEnabled(!c.enabled());
    }
    if (rnd() < 0.3f) {  // a whole group goes inactive, or comes back
      GameObject* g = engine.activeScene()->findPath("g" + std::to_string(pick(groups)));
      g->SetActive(!g->activeSelf());
    }
    for (int k = 0; k < 4; ++k) {  // a few move, some a little, some far
      Transform& t = object(pick(n)).transform();
      const float reach = rnd() < 0.5f ? 0.3f : 25.0f;
      t.setLocalPosition(t.localPosition() +
                         Vector3{(rnd() - 0.5f) * reach, (rnd() - 0.5f) * reach, 0});
    }
    if (rnd() < 0.15f) {  // a group grows or shrinks: its boxes change size
      Transform& t =
          engine.activeScene()->findPath("g" + std::to_string(pick(groups)))->transform();
      t.setLocalScale(t.localScale().x == 1 ? Vector3{4, 4, 1} : Vector3{1, 1, 1});
    }
    if (rnd() < 0.1f)  // everything grows or shrinks: the cells no longer fit
      for (int g = 0; g < groups; ++g) {
        Transform& t = engine.activeScene()->findPath("g" + std::to_string(g))->transform();
        t.setLocalScale(t.localScale().x == 1 ? Vector3{4, 4, 1} : Vector3{1, 1, 1});
      }
    if (rnd() < 0.3f) {  // off and on again before the step: no change
      BoxCollider& c = collider(pick(n));
      c.setEnabled(!c.enabled());
      c.setEnabled(!c.enabled());
    }
    if (rnd() < 0.2f) {
      BoxCollider& c = collider(pick(n));
      c.isTrigger = !c.isTrigger;
    }
    stepAndCheck();
  }
}

/// Reactivates its object's parent from its OnDisable, once: a collider after it on the object
/// is then told it is enabled a second time, without having been told it was disabled.
class Reviver final : public Component {
 public:
  bool used = false;
  void OnDisable() override {
    if (used) return;
    used = true;
    gameObject().parent()->SetActive(true);
  }
  std::string_view className() const override { return "Reviver"; }
};

TEST_F(PhysicsTest, AColliderToldTwiceItIsEnabledTakesPartOnce) {
  engine.registerScene("revived", [](Scene& s) {
    GameObject& child = s.create("g0").addChild("b0");
    child.AddComponent<Reviver>();
    child.AddComponent<BoxCollider>().isTrigger = true;
    child.AddComponent<Recorder>().index = 0;
    GameObject& other = s.create("g1").addChild("b1");
    other.transform().setLocalPosition({0.5f, 0, 0});
    other.AddComponent<BoxCollider>();
    other.AddComponent<Recorder>().index = 1;
  });
  ASSERT_TRUE(engine.start("revived"));
  GameObject& group = *engine.activeScene()->findPath("g0");
  group.SetActive(false);  // comes straight back
  ASSERT_TRUE(group.activeInHierarchy());
  stepAndCheck();
  EXPECT_EQ(events.size(), 2u);
}

// Runs the dense grid, switches colliders off and back on out of id order, and returns the
// calls of each step as (object, other object) in the order they came.
std::vector<std::pair<int, int>> orderedRun() {
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  Engine engine;
  std::vector<Event> events;
  g_events = &events;
  const std::vector<Box> boxes = denseGrid();
  build(engine, boxes);
  std::vector<BoxCollider*> colliders;
  std::map<uint32_t, int> objectOf;
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    GameObject* o = engine.activeScene()->findPath("g" + std::to_string(i / kPerGroup) + "/b" +
                                                   std::to_string(i));
    colliders.push_back(o->GetComponent<BoxCollider>());
    objectOf[colliders.back()->colliderId()] = i;
  }
  std::vector<std::pair<int, int>> calls;
  auto step = [&] {
    events.clear();
    engine.physics().step();
    // Both sides of a pair come together, pairs by (lower id, higher id); all stays, then all
    // begins.
    EXPECT_EQ(events.size() % 2, 0u);
    EXPECT_TRUE(
        std::is_partitioned(events.begin(), events.end(), [](const Event& e) { return e.stay; }));
    uint64_t last = 0;
    for (size_t i = 0; i + 1 < events.size(); i += 2) {
      if (i > 0 && events[i].stay != events[i - 1].stay) last = 0;
      const uint32_t a = colliders[static_cast<size_t>(events[i].self)]->colliderId();
      const uint32_t b = events[i].other;
      EXPECT_EQ(events[i + 1].other, a);
      EXPECT_EQ(events[i + 1].self, objectOf[b]);
      EXPECT_LT(a, b);
      const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
      EXPECT_LT(last, key);
      last = key;
    }
    for (const Event& e : events) calls.emplace_back(e.self, objectOf[e.other]);
  };
  step();
  for (size_t i = 0; i < colliders.size(); i += 3) colliders[i]->setEnabled(false);
  step();
  for (size_t i = colliders.size(); i-- > 0;)
    if (i % 3 == 0 && i % 2 == 0) colliders[i]->setEnabled(true);  // back, last first
  step();
  g_events = nullptr;
  return calls;
}

TEST(PhysicsOrder, PairsComeByLowerThenHigherIdAndARunRepeatsExactly) {
  const auto first = orderedRun();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(orderedRun(), first);
}

TEST_F(PhysicsTest, APanCrossingAStaticGridBeginsOncePerNewContact) {
  std::vector<Box> boxes;
  for (int i = 0; i < 12; ++i)
    boxes.push_back({{static_cast<float>(i), 0, 0}, {1.04f, 1.04f, 1}, false});
  for (int i = 0; i < 12; ++i)
    boxes.push_back({{static_cast<float>(i), 1, 0}, {1.04f, 1.04f, 1}, true});
  boxes.push_back({{-2, 0.5f, 0}, {0.5f, 0.5f, 1}, false});  // the pan, last
  build(engine, boxes);
  const int panIndex = static_cast<int>(boxes.size()) - 1;
  const uint32_t pan = collider(panIndex).colliderId();
  Transform& t = object(panIndex).transform();
  std::vector<int> begins(boxes.size(), 0);
  auto pass = [&](float from, float to, float by) {
    for (float x = from; by > 0 ? x <= to : x >= to; x += by) {
      t.setPosition({x, 0.5f, 0});
      stepAndCheck();
      for (const Event& e : events)
        if (!e.stay && e.other == pan) ++begins[static_cast<size_t>(e.self)];
    }
  };
  pass(-2, 13, 0.125f);
  pass(13, -2, -0.125f);
  // Each solid slot began touching the pan once on the way there and once on the way back.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(begins[static_cast<size_t>(i)], 2) << "slot " << i;
  for (int i = 12; i < 24; ++i) EXPECT_EQ(begins[static_cast<size_t>(i)], 0) << "trigger " << i;
}

enum class Handler { SwitchOffOther, SwitchOnAnother, DestroyOtherAtFrameEnd, UnloadEverything };

struct HandlerCase {
  const char* name;
  Handler handler;
};

class PhysicsHandler : public PhysicsTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(PhysicsHandler, ChangesMadeByAHandlerShowFromTheNextStep) {
  // Three overlapping triggers in a row, and a fourth over them, switched off.
  build(engine, {{{0, 0, 0}}, {{0.8f, 0, 0}}, {{1.6f, 0, 0}}, {{0.8f, 0.5f, 0}}});
  BoxCollider& middle = collider(1);  // gone after DestroyOtherAtFrameEnd: not used after it
  BoxCollider& late = collider(3);
  late.setEnabled(false);
  engine.frame(0.02);  // one fixed step, from which nothing is checked
  const Reference before = allPairs(engine);
  bool done = false;
  std::function<void(Component&, Collider&)> hook = [&](Component& self, Collider& other) {
    if (done || &other != &middle) return;
    done = true;
    (void)self;
    switch (GetParam().handler) {
      case Handler::SwitchOffOther:
        middle.setEnabled(false);
        break;
      case Handler::SwitchOnAnother:
        late.setEnabled(true);
        break;
      case Handler::DestroyOtherAtFrameEnd:
        GameObject::Destroy(middle.gameObject());
        break;
      case Handler::UnloadEverything:
        engine.loadScene("empty");
        break;  // at once: not in a frame
    }
  };
  g_hook = &hook;
  events.clear();
  if (GetParam().handler == Handler::DestroyOtherAtFrameEnd)
    engine.frame(0.02);
  else
    engine.physics().step();
  ASSERT_TRUE(done);
  std::sort(events.begin(), events.end());
  if (GetParam().handler == Handler::UnloadEverything) {
    // The handler's own object went with the scene: nothing more is sent, to anyone.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(engine.physics().participantCount(), 0u);
    events.clear();
    engine.physics().step();
    EXPECT_TRUE(events.empty());
    return;
  }
  // The pairs found in the step are all sent, whatever a handler switches meanwhile.
  EXPECT_EQ(events, before.stays);
  g_hook = nullptr;
  stepAndCheck();  // the change shows from the next step on
  auto seen = [&](int index) {
    return std::any_of(events.begin(), events.end(),
                       [&](const Event& e) { return e.self == index; });
  };
  const bool switchedOn = GetParam().handler == Handler::SwitchOnAnother;
  EXPECT_EQ(seen(1), switchedOn);
  EXPECT_EQ(seen(3), switchedOn);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, PhysicsHandler,
    ::testing::Values(HandlerCase{"SwitchOffOther", Handler::SwitchOffOther},
                      HandlerCase{"SwitchOnAnother", Handler::SwitchOnAnother},
                      HandlerCase{"DestroyOtherAtFrameEnd", Handler::DestroyOtherAtFrameEnd},
                      HandlerCase{"UnloadEverything", Handler::UnloadEverything}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- picking ----

struct PickCase {
  const char* name;
  float x, y;
  int expected;  ///< recorder index of the object picked, -1 for none
};

class PhysicsPick : public PhysicsTest, public ::testing::WithParamInterface<PickCase> {
 protected:
  // 0 a backdrop far larger than a cell, behind; 1 a box in front; 2 a smaller box nearer
  // still; 3 and 4 two boxes alike in the same place; 5 a nearer box switched off over the
  // backdrop; 6 one on an inactive object; 7 a box whose edge is tested; 8..27 a row of slots
  // that set the cell size.
  void SetUp() override {
    PhysicsTest::SetUp();
    std::vector<Box> boxes = {
        {{0, 0, 5}, {100, 100, 1}}, {{0, 0, 0}, {2, 2, 1}}, {{0.5f, 0, -1}, {1, 1, 1}},
        {{5, 5, 0}, {1, 1, 1}},     {{5, 5, 0}, {1, 1, 1}}, {{-5, 0, -3}, {1, 1, 1}},
        {{-5, 5, -3}, {1, 1, 1}},   {{8, 0, 0}, {1, 1, 1}},
    };
    for (int i = 0; i < 20; ++i) boxes.push_back({{static_cast<float>(i), -20, 0}, {1, 1, 1}});
    build(engine, boxes);
    collider(5).setEnabled(false);
    object(6).SetActive(false);
    engine.physics().step();
  }
};

TEST_P(PhysicsPick, TakesTheNearestEnabledColliderUnderThePoint) {
  Collider* hit = engine.physics().pick(GetParam().x, GetParam().y);
  if (GetParam().expected < 0) {
    EXPECT_EQ(hit, nullptr);
  } else {
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().GetComponent<Recorder>()->index, GetParam().expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Points, PhysicsPick,
                         ::testing::Values(PickCase{"NearestOfThree", 0.5f, 0, 2},
                                           PickCase{"InFrontOfTheBackdrop", -0.8f, 0.8f, 1},
                                           PickCase{"EqualDepthTakesTheFirstMade", 5, 5, 3},
                                           PickCase{"SwitchedOffIsPassedOver", -5, 0, 0},
                                           PickCase{"InactiveIsPassedOver", -5, 5, 0},
                                           PickCase{"OnTheEdge", 8.5f, 0.5f, 7},
                                           PickCase{"OnlyTheBackdrop", -30, -30, 0},
                                           PickCase{"ASlot", 3.2f, -20.1f, 11},
                                           PickCase{"Nothing", 200, 200, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, PickingSeesChangesMadeSinceTheLastStep) {
  std::vector<Box> boxes;
  for (int i = 0; i < 30; ++i)
    boxes.push_back({{static_cast<float>(i % 6), static_cast<float>(i / 6), 0}});
  boxes.push_back({{20, 20, -1}});   // 30: moves
  boxes.push_back({{-20, 20, -1}});  // 31: starts switched off
  build(engine, boxes);
  collider(31).setEnabled(false);
  engine.physics().step();
  EXPECT_EQ(engine.physics().pick(-20, 20), nullptr);
  object(30).transform().setLocalPosition(object(30).transform().localPosition() +
                                          Vector3{-18, -18, 0});
  collider(31).setEnabled(true);
  collider(0).setEnabled(false);
  ASSERT_NE(engine.physics().pick(2, 2), nullptr);
  EXPECT_EQ(engine.physics().pick(2, 2)->gameObject().GetComponent<Recorder>()->index, 30);
  EXPECT_EQ(engine.physics().pick(20, 20), nullptr);
  ASSERT_NE(engine.physics().pick(-20, 20), nullptr);
  EXPECT_EQ(engine.physics().pick(-20, 20)->gameObject().GetComponent<Recorder>()->index, 31);
  EXPECT_EQ(engine.physics().pick(-0.2f, -0.2f), nullptr);
}

TEST(PhysicsWithoutEngine, CollidersMadeOrOutlivingNoEngineTouchNoWorld) {
  ASSERT_EQ(Engine::currentOrNull(), nullptr);
  {
    BoxCollider loose;
    loose.OnEnable();
    loose.OnDisable();
    EXPECT_GT(loose.colliderId(), 0u);
  }
  auto holder = std::make_unique<GameObject>("holder");
  {
    Engine engine;
    holder->AddComponent<BoxCollider>();
  }  // the engine and its world go first
  holder.reset();
}

}  // namespace

namespace {

TEST(PhysicsUnload, CollidersThatSurviveALoadKeepPairingAndArePicked) {
  // Two triggers that live for the run overlap each other and a scene's grid; unloading the
  // grid (the colliders leave the cells all at once) leaves the survivors' pair and picking whole.
  ScopedLogSink quiet([](std::string_view, std::string_view) {});
  std::vector<Event> events;
  g_events = &events;
  Engine engine;
  engine.buildRunObjects([](Scene& s) {
    for (int i = 0; i < 2; ++i) {
      GameObject& o = s.create("keep" + std::to_string(i));
      o.transform().setLocalPosition({0.5f * static_cast<float>(i), 0, 0});
      o.AddComponent<BoxCollider>().isTrigger = true;
      o.AddComponent<Recorder>().index = i;
    }
  });
  engine.registerScene("grid", [](Scene& s) {
    for (int i = 0; i < 400; ++i) {
      GameObject& o = s.create("c");
      o.transform().setLocalPosition(
          {static_cast<float>(i % 20) * 0.6f - 6, static_cast<float>(i / 20) * 0.6f - 6, 0});
      o.AddComponent<BoxCollider>().isTrigger = true;
    }
  });
  engine.registerScene("empty", nullptr);
  engine.start("grid");
  engine.physics().step();
  EXPECT_GT(events.size(), 2u);
  engine.loadScene("empty");
  EXPECT_EQ(engine.physics().participantCount(), 2u);
  events.clear();
  engine.physics().step();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].self + events[1].self, 1);  // each survivor hears of the other only
  Collider* hit = engine.physics().pick(0.9f, 0);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name, "keep1");
  g_events = nullptr;
}

}  // namespace
