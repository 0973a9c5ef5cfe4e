// Input events resolved inside the frame: picking (UI first, then the nearest collider), press
// capture, clicks that load scenes, keys and touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/support/line_log.h"

namespace {
using namespace engine;

std::vector<std::string>* g_calls = nullptr;
void record(const std::string& s) {
  if (g_calls) g_calls->push_back(s);
}

/// Records presses and releases on its object and offers operations for buttons and calls.
class Target final : public Component {
 public:
  int touched = 0;
  void OnMouseDown() override { record(name() + ".down"); }
  void OnMouseUp() override { record(name() + ".up"); }
  void Touch() {
    ++touched;  // writes into this component: it must still be alive
    record(name() + ".Touch");
  }
  void Load() {
    record(name() + ".Load");
    SceneManager::LoadScene("B");
  }
  void describe(Inspector& in) override {
    in.field("touched", touched);
    in.method("Touch", &Target::Touch);
    in.method("Load", &Target::Load);
  }
  std::string_view className() const override { return "Target"; }
};

/// Reads the polled input state in Update.
class InputProbe final : public Component {
 public:
  void Update() override {
    record("touches " + std::to_string(Input::touchCount()) + " dx " +
           std::to_string(static_cast<int>(Input::touchDeltaX())) + " left " +
           (Input::GetKey(Key::Left) ? "1" : "0"));
  }
  std::string_view className() const override { return "InputProbe"; }
};

// Camera at the origin, half-height 5 over the default 720x1280 screen: 128 pixels a unit.
constexpr float kPixelsPerUnit = 128;
float screenX(float worldX) {
  return 360 + worldX * kPixelsPerUnit;
}
float screenY(float worldY) {
  return 640 - worldY * kPixelsPerUnit;
}

GameObject& crate(Scene& s, std::string name, Vector3 at) {
  GameObject& o = s.create(std::move(name));
  o.transform().setLocalPosition(at);
  o.AddComponent<BoxCollider>();
  o.AddComponent<Target>();
  return o;
}

GameObject& button(GameObject& canvas, std::string name, float x, float y, float w, float h) {
  GameObject& o = canvas.addChild(std::move(name));
  o.transform().setLocalPosition({x, y, 0});
  auto& rt = o.AddComponent<RectTransform>();
  rt.width = w;
  rt.height = h;
  o.AddComponent<Button>();
  return o;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  void frame() { engine.frame(1.0 / 60.0); }
  void tap(float x, float y) {
    engine.pointerDown(x, y);
    frame();
    engine.pointerUp(x, y);
    frame();
  }
  GameObject& find(std::string_view path) { return *engine.activeScene()->findPath(path); }

  testing_support::CapturedLog log;
  std::vector<std::string> calls;
  Engine engine;
};

TEST_F(InputTest, AClickThatLoadsASceneRunsItsOtherHandlersOnTheLiveScene) {
  // The first handler asks for a load, the second writes into a component of the scene the
  // load will end: both run inside the frame, and the load takes effect after it.
  engine.registerScene("A", [](Scene& s) {
    s.create("cam").AddComponent<Camera>();
    GameObject& ui = s.create("ui");
    ui.AddComponent<Canvas>();
    GameObject& b = button(ui, "go", 0, 0, 200, 100);
    Target& t = b.AddComponent<Target>();
    b.GetComponent<Button>()->bind(t, "Load");
    b.GetComponent<Button>()->bind(t, "Touch");
  });
  engine.registerScene("B", [](Scene& s) { s.create("other"); });
  engine.start("A");
  Ref<Target> target(find("ui/go").GetComponent<Target>());
  engine.queueClick(*find("ui/go").GetComponent<Button>());
  EXPECT_EQ(engine.activeScene()->name(), "A");  // nothing runs before the frame
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"go.Load", "go.Touch"}));
  EXPECT_EQ(engine.activeScene()->name(), "B");
  EXPECT_FALSE(target);

  // The same through a tap on the button: the click comes with the release.
  engine.loadScene("A");
  calls.clear();
  tap(360, 640);
  EXPECT_EQ(calls, (std::vector<std::string>{"go.Load", "go.Touch"}));
  EXPECT_EQ(engine.activeScene()->name(), "B");
}

TEST_F(InputTest, APointGoesToTheButtonOverTheFridgeElseToTheNearestCollider) {
  engine.registerScene("A", [](Scene& s) {
    GameObject& cam = s.create("cam");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    crate(s, "back", {1, 2, 0.5f});
    crate(s, "front", {1, 2, -0.5f});  // nearer to the camera
    crate(s, "low", {-1, -2, 0});
    GameObject& ui = s.create("ui");
    ui.AddComponent<Canvas>();
    // Over "low", in pixels from the screen centre (y up).
    GameObject& b = button(ui, "close", -kPixelsPerUnit, -2 * kPixelsPerUnit, 100, 100);
    b.GetComponent<Button>()->bind(b.AddComponent<Target>(), "Touch");
  });
  engine.start("A");

  tap(screenX(1), screenY(2));
  EXPECT_EQ(calls, (std::vector<std::string>{"front.down", "front.up"}));
  calls.clear();
  tap(screenX(-1), screenY(-2));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"close.Touch"}));  // the collider under it hears nothing

  // A release reaches the collider that took the press, wherever the pointer is then.
  calls.clear();
  engine.pointerDown(screenX(1), screenY(2));
  frame();
  engine.pointerUp(5, 5);
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"front.down", "front.up"}));

  // A press that slides off a button is no click; nor is a tap on empty space anything.
  calls.clear();
  engine.pointerDown(screenX(-1), screenY(-2));
  frame();
  engine.pointerUp(screenX(1), screenY(2));
  frame();
  tap(700, 20);
  EXPECT_TRUE(calls.empty()) << calls.front();

  // With "front"'s collider off, the point falls through to the one behind.
  find("front").GetComponent<BoxCollider>()->setEnabled(false);
  tap(screenX(1), screenY(2));
  EXPECT_EQ(calls, (std::vector<std::string>{"back.down", "back.up"}));
}

TEST_F(InputTest, TheTopmostButtonIsTheOneOfTheHigherCanvas) {
  engine.registerScene("A", [](Scene& s) {
    s.create("cam").AddComponent<Camera>();
    for (auto [name, order] : {std::pair{"high", 100}, std::pair{"low", 0}}) {
      GameObject& ui = s.create(std::string(name) + "Canvas");
      ui.AddComponent<Canvas>().sortingOrder = order;
      GameObject& b = button(ui, name, 0, 0, 300, 300);
      b.GetComponent<Button>()->bind(b.AddComponent<Target>(), "Touch");
    }
  });
  engine.start("A");
  // "low" comes later in the hierarchy, but "high"'s canvas sorts above it.
  tap(360, 640);
  EXPECT_EQ(calls, (std::vector<std::string>{"high.Touch"}));
  find("highCanvas").GetComponent<Canvas>()->sortingOrder = -1;
  frame();
  calls.clear();
  tap(360, 640);
  EXPECT_EQ(calls, (std::vector<std::string>{"low.Touch"}));
  // A button that is not interactable lets the tap through to the one below.
  find("lowCanvas/low").GetComponent<Button>()->interactable = false;
  calls.clear();
  tap(360, 640);
  EXPECT_EQ(calls, (std::vector<std::string>{"high.Touch"}));
}

TEST_F(InputTest, AModalBackdropKeepsTapsFromWhatLiesBeneathButNotFromButtonsAboveIt) {
  engine.registerScene("A", [](Scene& s) {
    GameObject& cam = s.create("cam");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    crate(s, "shelf", {0, 0, 0});
    GameObject& ui = s.create("ui");
    ui.AddComponent<Canvas>();
    GameObject& under = button(ui, "under", 0, -3 * kPixelsPerUnit, 100, 100);
    under.GetComponent<Button>()->bind(under.AddComponent<Target>(), "Touch");
    // A full-screen backdrop, then a panel button above it in hierarchy order.
    GameObject& backdrop = ui.addChild("backdrop");
    auto& rt = backdrop.AddComponent<RectTransform>();
    rt.width = 720;
    rt.height = 1280;
    backdrop.AddComponent<Image>();
    GameObject& close = button(ui, "close", 0, 3 * kPixelsPerUnit, 100, 100);
    close.GetComponent<Button>()->bind(close.AddComponent<Target>(), "Touch");
  });
  engine.start("A");
  Image& backdrop = *find("ui/backdrop").GetComponent<Image>();
  struct Case {
    bool blocks, shown;
    std::vector<std::string> calls;  // tapping the shelf, the button under, the button above
  };
  for (const Case& c :
       {Case{false, true, {"shelf.down", "shelf.up", "under.Touch", "close.Touch"}},
        Case{true, true, {"close.Touch"}},
        Case{true, false, {"shelf.down", "shelf.up", "under.Touch", "close.Touch"}}}) {
    backdrop.blocksTaps = c.blocks;
    find("ui/backdrop").SetActive(c.shown);
    frame();
    calls.clear();
    tap(screenX(0), screenY(0));
    tap(screenX(0), screenY(-3));
    tap(screenX(0), screenY(3));
    EXPECT_EQ(calls, c.calls) << "blocks " << c.blocks << ", shown " << c.shown;
  }
}

/// A canvas with a back-key and lost-focus button `under`, a modal panel smaller than the
/// screen (an image marked `blocksTaps`) with its own button `close` inside, and a crate in
/// the world.
void modalScene(Scene& s) {
  GameObject& cam = s.create("cam");
  cam.transform().setLocalPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  crate(s, "shelf", {0, 3, 0});
  GameObject& ui = s.create("ui");
  ui.AddComponent<Canvas>();
  GameObject& under = button(ui, "under", 0, 0, 100, 100);
  Button& underButton = *under.GetComponent<Button>();
  underButton.bind(under.AddComponent<Target>(), "Touch");
  underButton.backKey = true;
  underButton.onFocusLost = true;
  GameObject& panel = ui.addChild("panel");
  auto& rt = panel.AddComponent<RectTransform>();
  rt.width = 300;
  rt.height = 300;
  panel.AddComponent<Image>().blocksTaps = true;
  GameObject& close = button(panel, "close", 0, 0, 100, 100);
  close.GetComponent<Button>()->bind(close.AddComponent<Target>(), "Touch");
}

TEST_F(InputTest, AShownModalLayerKeepsEveryTapFromWhatLiesBeneathIt) {
  engine.registerScene("A", modalScene);
  engine.start("A");
  GameObject& close = find("ui/panel/close");
  struct Case {
    bool panel, close;
    std::vector<std::string> calls;  // tapping the button under, the shelf outside the panel
  };
  for (const Case& c : {Case{true, true, {"close.Touch"}}, Case{true, false, {}},
                        Case{false, true, {"under.Touch", "shelf.down", "shelf.up"}}}) {
    find("ui/panel").SetActive(c.panel);
    close.SetActive(c.close);
    frame();
    calls.clear();
    tap(360, 640);
    tap(screenX(0), screenY(3));  // outside the panel's rectangle: still under the layer
    EXPECT_EQ(calls, c.calls) << "panel " << c.panel << ", close " << c.close;
  }
  // A press taken before the layer shows is no click once the layer covers the button.
  find("ui/panel").SetActive(false);
  frame();
  calls.clear();
  engine.pointerDown(360, 640);
  frame();
  find("ui/panel").SetActive(true);
  close.SetActive(false);
  engine.pointerUp(360, 640);
  frame();
  EXPECT_TRUE(calls.empty()) << calls.front();
}

TEST_F(InputTest, TheBackKeyAndALostFocusAnswerOnlyTheTopmostModalLayer) {
  engine.registerScene("A", modalScene);
  engine.start("A");
  Button& close = *find("ui/panel/close").GetComponent<Button>();
  auto cues = [&] {
    calls.clear();
    engine.queueKey(Key::Escape, true);
    engine.queueKey(Key::Escape, false);
    engine.queueFocus(false);
    engine.queueFocus(true);
    frame();
    return calls;
  };
  // The layer's own button answers neither cue: beneath the layer, nothing does.
  EXPECT_EQ(cues(), std::vector<std::string>{});
  close.backKey = true;
  EXPECT_EQ(cues(), std::vector<std::string>{"close.Touch"});
  close.onFocusLost = true;
  EXPECT_EQ(cues(), (std::vector<std::string>{"close.Touch", "close.Touch"}));
  // Hidden, the layer leaves the cues to what lay beneath it.
  find("ui/panel").SetActive(false);
  EXPECT_EQ(cues(), (std::vector<std::string>{"under.Touch", "under.Touch"}));
}

TEST_F(InputTest, KeysTouchesAndCallsReachTheFrameTheyAreQueuedFor) {
  engine.registerScene("A", [](Scene& s) {
    s.create("cam").AddComponent<Camera>();
    s.create("probe").AddComponent<InputProbe>();
    s.create("t").AddComponent<Target>();
  });
  engine.start("A");
  frame();
  calls.clear();
  engine.queueKey(Key::Left, true);
  engine.queueTouchMove(12, 3);
  engine.queueTouchMove(5, 0);  // two moves in one frame add up
  engine.queueCall(*find("t").GetComponent<Target>(), "Touch");
  EXPECT_TRUE(calls.empty());
  frame();
  frame();
  engine.pointerDown(10, 10);  // a finger that stays down counts as a touch
  frame();
  frame();
  engine.pointerUp(10, 10);
  engine.queueKey(Key::Left, false);
  frame();
  // The call runs at the input step, before Update; a finger lifted this frame still counts
  // in it, as a touch that ends does.
  EXPECT_EQ(calls, (std::vector<std::string>{"t.Touch", "touches 1 dx 17 left 1",
                                             "touches 0 dx 0 left 1", "touches 1 dx 0 left 1",
                                             "touches 1 dx 0 left 1", "touches 1 dx 0 left 0"}));
  frame();
  EXPECT_EQ(calls.back(), "touches 0 dx 0 left 0");
}

/// Has only a Start, or only an Update: each is called, and only what it has.
class OnlyStart final : public Component {
 public:
  void Start() override { record(name() + ".Start"); }
  std::string_view className() const override { return "OnlyStart"; }
};
class OnlyUpdate final : public Component {
 public:
  void Update() override { record(name() + ".Update"); }
  std::string_view className() const override { return "OnlyUpdate"; }
};

TEST_F(InputTest, HooksRunOnlyForTheClassesThatHaveThemAndAfterALateActivation) {
  static_assert(hooksOf<OnlyStart>().start && !hooksOf<OnlyStart>().update);
  static_assert(!hooksOf<OnlyUpdate>().start && hooksOf<OnlyUpdate>().update);
  static_assert(!hooksOf<Target>().start && !hooksOf<Target>().update &&
                !hooksOf<Target>().fixedUpdate);
  engine.registerScene("A", [](Scene& s) {
    s.create("s").AddComponent<OnlyStart>();
    GameObject& late = s.create("u");
    late.AddComponent<OnlyUpdate>();
    late.SetActive(false);
  });
  engine.start("A");
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"s.Start"}));
  calls.clear();
  find("u").SetActive(true);
  frame();
  find("u").GetComponent<OnlyUpdate>()->setEnabled(false);
  frame();
  find("u").GetComponent<OnlyUpdate>()->setEnabled(true);
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"u.Update", "u.Update"}));
}

TEST_F(InputTest, BindingsAndDelayedCallsNameOperationsThatExist) {
  engine.registerScene("A", [](Scene& s) {
    GameObject& ui = s.create("ui");
    GameObject& b = button(ui, "broken", 0, 0, 10, 10);
    Target& t = b.AddComponent<Target>();
    b.GetComponent<Button>()->bind(t, "Touch");
    b.GetComponent<Button>()->bind(t, "Tuoch");
    b.GetComponent<Button>()->bind(t, "Load", 3);
  });
  engine.start("A");
  EXPECT_EQ(log.linesWith("[error]"),
            (std::vector<std::string>{
                "[error] scene A: broken: click handler Target.Tuoch is not an operation of broken",
                "[error] scene A: broken: click handler Target.Load takes no argument, but the "
                "button passes '3'"}));
  find("ui/broken").GetComponent<Target>()->Invoke("Lod", 1);
  EXPECT_EQ(log.linesWith("[error]").back(),
            "[error] Trying to Invoke method: Target.Lod couldn't be called.");
}

}  // namespace
