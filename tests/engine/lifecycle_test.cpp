// The order of component calls, fixed steps, timed sequences, loads, slots and messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"

namespace {
using namespace engine;

// Where hooks write their records. The fixture points it at its own vector for the length of one
// test and sets it back to null in TearDown. The engine is a fixture member and is destroyed after
// TearDown, so hooks that run during its destruction find null here and record nothing.
std::vector<std::string>* g_calls = nullptr;
void record(const std::string& s) {
  if (g_calls) g_calls->push_back(s);
}

/// Records every hook it receives as "NAME.Hook".
class Probe final : public Component {
 public:
  Probe() = default;
  explicit Probe(std::string name) : id(std::move(name)) {}
  std::string id;
  int updates = 0, fixed = 0;
  void Awake() override { record(id + ".Awake"); }
  void OnEnable() override { record(id + ".OnEnable"); }
  void OnDisable() override { record(id + ".OnDisable"); }
  void Start() override { record(id + ".Start"); }
  // Counts every call but records just the first, so a test can run many frames and still compare
  // the whole list: after two frames `updates` is 2 and the list holds one "ID.Update".
  void Update() override {
    if (updates++ == 0) record(id + ".Update");
  }
  // Counted and not recorded, as fixed steps do not match frames one to one and would clutter the
  // exact lists the tests compare.
  void FixedUpdate() override { ++fixed; }
  void OnDestroy() override { record(id + ".OnDestroy"); }
  void OnMouseDown() override { record(id + ".OnMouseDown"); }
  void OnTriggerStay(Collider& other) override { record(id + ".Stay:" + other.name()); }
  void OnCollisionEnter(Collider& other) override { record(id + ".Enter:" + other.name()); }
  void Ping() { record(id + ".Ping"); }
  void Echo(std::string text) { record(id + ".Echo:" + text); }
  // Messages and delayed calls find their target by these strings. A name not listed here, such as
  // "Missing" in the message test, ends in an error line instead of a call.
  void describe(Inspector& in) override {
    in.method("Ping", &Probe::Ping);
    in.method("Echo", &Probe::Echo);
  }
  std::string_view className() const override { return "Probe"; }
};

// The id is set after AddComponent returns, so this suits scene builders, where the object wakes
// later. A hook that ran inside AddComponent would be recorded with an empty id; for that case,
// pass the name to Probe's constructor as Spawner does.
Probe& probe(GameObject& o, std::string id) {
  Probe& p = o.AddComponent<Probe>();
  p.id = std::move(id);
  return p;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  // Each frame lasts 1/60 s of real time, so 30 frames make half a second and 60 make one. The
  // counts in the tests below rest on this.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }
  // Declared before the engine, so it is destroyed after it.
  std::vector<std::string> calls;
  Engine engine;
};

// Hooks go object by object on load: a parent gets Awake and OnEnable before its child gets
// either. Starts and Updates go in passes instead, with both Starts done before the first Update.
// The hidden object records nothing in either step.
TEST_F(EngineTest, SceneLoadAwakensParentsFirstAndStartsBeforeTheFirstUpdate) {
  engine.registerScene("A", [](Scene& s) {
    GameObject& root = s.create("root");
    probe(root, "root");
    GameObject& child = root.addChild("child");
    probe(child, "child");
    GameObject& hidden = s.create("hidden");
    hidden.SetActive(false);
    probe(hidden, "hidden");
  });
  ASSERT_TRUE(engine.start("A"));
  EXPECT_EQ(calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                             "child.OnEnable"}));
  calls.clear();
  frames(2);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"root.Start", "child.Start", "root.Update", "child.Update"}));
  // An inactive object's components wake when it is first activated, then start next frame.
  calls.clear();
  GameObject* hidden = engine.activeScene()->findPath("hidden");
  hidden->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
  // Switching off and on again before the next frame gives another OnDisable and OnEnable pair,
  // but Awake is not repeated and Start still comes once, in the frame that follows.
  hidden->SetActive(false);
  hidden->SetActive(true);
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable", "hidden.OnDisable",
                                             "hidden.OnEnable", "hidden.Start", "hidden.Update"}));
}

/// Adds a probe to its own object while it wakes.
class Spawner final : public Component {
 public:
  void Awake() override { gameObject().AddComponent<Probe>("spawned"); }
  std::string_view className() const override { return "Spawner"; }
};

// The added probe could be enabled twice, once by being added and once by the waking of its
// object. Comparing the whole list makes a second OnEnable fail the test.
TEST_F(EngineTest, AComponentAddedWhileItsObjectWakesIsEnabledOnce) {
  engine.registerScene("A", [](Scene& s) { s.create("host").AddComponent<Spawner>(); });
  engine.start("A");
  EXPECT_EQ(calls, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesSlots) {
  engine.registerScene("A", [](Scene& s) { probe(s.create("doomed"), "doomed"); });
  engine.start("A");
  GameObject* doomed = engine.activeScene()->findPath("doomed");
  Ref<Probe> slot(doomed->GetComponent<Probe>());
  Ref<GameObject> objSlot(doomed);
  // Only marks the object: it still gets its Start and first Update in the coming frame, and
  // OnDisable and OnDestroy follow at that frame's end. The raw pointer `doomed` must not be used
  // after that frame; the two slots may be, since they turn empty.
  GameObject::Destroy(*doomed);
  EXPECT_TRUE(slot);  // still there until the frame ends
  calls.clear();
  frames(1);
  EXPECT_FALSE(slot);
  EXPECT_FALSE(objSlot);
  EXPECT_EQ(slot.get(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"doomed.Start", "doomed.Update", "doomed.OnDisable",
                                             "doomed.OnDestroy"}));
}

// Expected steps are frames / 60 * timeScale / 0.02. For example, 120 frames at scale 0.5 are 2 s
// of real time and 1 s of game time, which gives 50 steps.
struct FixedCase {
  float timeScale;
  int frames;
  int expectedSteps;
};

class FixedStepTest : public EngineTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, FixedStepsFollowScaledGameTime) {
  engine.registerScene("A", [](Scene& s) { probe(s.create("p"), "p"); });
  engine.start("A");
  engine.timeScale = GetParam().timeScale;
  frames(GetParam().frames);
  EXPECT_EQ(engine.activeScene()->findPath("p")->GetComponent<Probe>()->fixed,
            GetParam().expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FixedStepTest,
                         ::testing::Values(FixedCase{1.0f, 60, 50}, FixedCase{0.0f, 600, 0},
                                           FixedCase{0.5f, 120, 50}, FixedCase{2.0f, 60, 100}),
                         [](const ::testing::TestParamInfo<FixedCase>& info) {
                           // Test names must be unique and may not hold a decimal point, so the
                           // scale is multiplied by ten: 0.5 becomes "Scale5" and 2.0 becomes
                           // "Scale20".
                           return "Scale" +
                                  std::to_string(static_cast<int>(info.param.timeScale * 10));
                         });

TEST_F(EngineTest, FixedStepsAreCappedPerFrame) {
  engine.registerScene("A", [](Scene& s) { probe(s.create("p"), "p"); });
  engine.start("A");
  // One second would hold 50 steps of 0.02 s. Had the other 42 been kept, the short frame that
  // follows would run more of them and the count would pass 8.
  engine.frame(1.0);  // a long stall: at most 8 steps, and the backlog is dropped
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(engine.activeScene()->findPath("p")->GetComponent<Probe>()->fixed, 8);
}

/// Runs a game-time and a real-time wait side by side and counts the resumes.
class Waiter final : public Component {
 public:
  int gameDone = 0, realDone = 0, ticks = 0;
  Routine GameWait() {
    co_await WaitForSeconds{0.5f};
    ++gameDone;
  }
  Routine RealWait() {
    co_await WaitForSecondsRealtime{0.5f};
    ++realDone;
  }
  // Has no end of its own, so it stops only when something outside ends it. It adds one tick when
  // started and one for each frame it is resumed in.
  Routine Ticker() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  std::string_view className() const override { return "Waiter"; }
};

// Half a second is 30 frames, so each wait is checked at frame 29 and again at frame 30. The 150
// paused frames count nothing towards the game-time wait, which still needs its full 30 once the
// scale is back to 1.
TEST_F(EngineTest, GameTimeWaitsStandStillWhilePausedAndRealTimeWaitsGoOn) {
  engine.registerScene("A", [](Scene& s) { s.create("w").AddComponent<Waiter>(); });
  engine.start("A");
  Waiter* w = engine.activeScene()->findPath("w")->GetComponent<Waiter>();
  engine.timeScale = 0;
  w->StartCoroutine(w->GameWait());
  w->StartCoroutine(w->RealWait());
  frames(29);
  EXPECT_EQ(w->realDone, 0);
  frames(1);  // 30 frames of 1/60 s: the real-time wait is over
  EXPECT_EQ(w->realDone, 1);
  frames(120);
  EXPECT_EQ(w->gameDone, 0);
  engine.timeScale = 1;
  frames(29);
  EXPECT_EQ(w->gameDone, 0);
  frames(1);
  EXPECT_EQ(w->gameDone, 1);
}

TEST_F(EngineTest, SequencesEndWithTheirObject) {
  engine.registerScene("A", [](Scene& s) {
    s.create("a").AddComponent<Waiter>();
    s.create("b").AddComponent<Waiter>();
  });
  engine.registerScene("B", nullptr);
  engine.start("A");
  Waiter* a = engine.activeScene()->findPath("a")->GetComponent<Waiter>();
  a->StartCoroutine(a->Ticker());
  EXPECT_EQ(a->ticks, 1);  // runs to its first wait at once
  frames(3);
  EXPECT_EQ(a->ticks, 4);
  a->gameObject().SetActive(false);
  frames(3);
  a->gameObject().SetActive(true);
  frames(3);
  EXPECT_EQ(a->ticks, 4);  // deactivation ended it for good
  // Disabling only the component does not stop a sequence.
  a->StartCoroutine(a->Ticker());
  a->setEnabled(false);
  frames(2);
  // 4 ticks from before, 1 at the start and 2 from the frames.
  EXPECT_EQ(a->ticks, 7);
  // A sequence cannot start on an inactive object.
  Waiter* b = engine.activeScene()->findPath("b")->GetComponent<Waiter>();
  b->gameObject().SetActive(false);
  b->StartCoroutine(b->Ticker());
  // Zero shows that the body was never entered, since Ticker counts before its first wait.
  EXPECT_EQ(b->ticks, 0);
  // Unloading the scene ends what is left, with no access to the freed components.
  b->gameObject().SetActive(true);
  b->StartCoroutine(b->Ticker());
  // Called between frames, the load happens at once. `a` and `b` point to freed components from
  // here on and must not be read.
  engine.loadScene("B");
  frames(3);
  EXPECT_EQ(engine.activeScene()->name(), "B");
}

/// Asks for a scene load during its Update and records which scene the rest of the frame sees.
class Loader final : public Component {
 public:
  std::string seenAfterRequest;
  bool done = false;
  void Update() override {
    // Keeps the request to one, however many Updates run.
    if (done) return;
    done = true;
    SceneManager::LoadScene("B");
    seenAfterRequest = SceneManager::activeSceneName();
  }
  std::string_view className() const override { return "Loader"; }
};

TEST_F(EngineTest, LoadsRequestedDuringAFrameTakeEffectAfterIt) {
  Ref<Loader> loader;
  engine.registerScene("A", [&](Scene& s) {
    loader = &s.create("l").AddComponent<Loader>();
    probe(s.create("late"), "late");
  });
  engine.registerScene("B", [](Scene& s) { probe(s.create("b"), "b"); });
  std::vector<std::string> scenes;
  // Set up before start() so that the line for the first scene, "A", is caught as well.
  ScopedLogSink sink([&](std::string_view ch, std::string_view text) {
    if (ch == "scene") scenes.emplace_back(text);
  });
  engine.start("A");
  calls.clear();
  frames(1);
  // The later component still ran its Update in the old scene; the new scene woke afterwards.
  EXPECT_EQ(calls, (std::vector<std::string>{"late.Start", "late.Update", "late.OnDisable",
                                             "late.OnDestroy", "b.Awake", "b.OnEnable"}));
  EXPECT_EQ(scenes, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(loader);
  EXPECT_EQ(engine.activeScene()->name(), "B");
  // Neither an unknown name nor an index beyond the two registered scenes loads anything; both
  // calls return false.
  EXPECT_FALSE(engine.loadScene("Nope"));
  EXPECT_FALSE(engine.loadScene(7));
}

TEST_F(EngineTest, SurvivorsOutliveLoadsAndStartupHookRunsOnce) {
  int hookRuns = 0;
  engine.setStartupHook([&] { ++hookRuns; });
  engine.registerScene("A", [](Scene& s) {
    GameObject& keep = s.create("keeper");
    probe(keep, "keeper");
    GameObject::DontDestroyOnLoad(keep);
  });
  engine.registerScene("B", nullptr);
  engine.start("A");
  engine.loadScene("B");
  engine.loadScene("A");
  EXPECT_EQ(hookRuns, 1);
  int keepers = 0;
  // The comma operator adds 1 for a match and then returns true, which keeps the walk going past
  // the first keeper.
  engine.forEachObject([&](GameObject& o) { return keepers += o.name == "keeper", true; });
  EXPECT_EQ(keepers, 2);  // one survivor plus the fresh copy of scene A
  // Scene A was built twice and each build moved its keeper to the persistent scene. Nothing
  // merges objects of the same name, so both are roots there.
  EXPECT_EQ(engine.persistentScene().roots().size(), 2u);
}

TEST_F(EngineTest, HostMessagesAndDelayedCallsReachOperationsByName) {
  engine.registerScene("A", [](Scene& s) { probe(s.create("node"), "node"); });
  engine.start("A");
  std::vector<std::string> errors;
  ScopedLogSink sink([&](std::string_view ch, std::string_view text) {
    if (ch == "error") errors.emplace_back(text);
  });
  engine.postMessage({"node", "Echo", "42"});
  engine.postMessage({"node", "Ping", "ignored"});
  // This message has no receiver and the next names no operation of its receiver; these are the
  // two errors counted below. The "ignored" text sent to Ping is no error, though Ping takes no
  // argument.
  engine.postMessage({"nobody", "Ping", ""});
  engine.postMessage({"node", "Missing", ""});
  EXPECT_TRUE(calls.empty() || calls.back() != "node.Echo:42");  // nothing before the frame
  // Drops the hooks recorded on waking, so that index 0 is the first thing in the frame. The
  // node's Start and Update follow the two messages, which is why the size is checked as at least
  // 2.
  calls.clear();
  frames(1);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "node.Echo:42");  // delivered first thing in the frame
  EXPECT_EQ(calls[1], "node.Ping");
  EXPECT_EQ(errors.size(), 2u);

  Probe* p = engine.activeScene()->findPath("node")->GetComponent<Probe>();
  calls.clear();
  p->Invoke("Ping", 0.5f);
  engine.timeScale = 0;
  frames(60);
  EXPECT_TRUE(calls.empty());  // delayed calls wait in game time
  engine.timeScale = 1;
  frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"node.Ping"}));
  // A delay of 0.1 s would run out after 6 frames, well within the 30 below, so the unchanged
  // count comes from the cancel.
  p->Invoke("Ping", 0.1f);
  p->CancelInvoke();
  frames(30);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EngineTest, PhysicsReportsTriggerStayOnBothSidesAndContactBeginOnce) {
  engine.registerScene("A", [](Scene& s) {
    GameObject& trig = s.create("trig");
    trig.AddComponent<BoxCollider>().isTrigger = true;
    probe(trig, "trig");
    GameObject& solid = s.create("solid");
    solid.transform().setLocalPosition({0.5f, 0, 0});
    solid.AddComponent<BoxCollider>();
    probe(solid, "solid");
    GameObject& other = s.create("other");
    other.transform().setLocalPosition({0.9f, 0.5f, 0});
    other.AddComponent<BoxCollider>();
    probe(other, "other");
    GameObject& far = s.create("far");
    far.transform().setLocalPosition({10, 0, 0});
    far.AddComponent<BoxCollider>();
  });
  engine.start("A");
  calls.clear();
  // Six frames are 0.1 s, or five steps of 0.02 s. Stay is reported at each step to both the
  // trigger and the solid box, while Enter comes once for a contact that lasts through all five.
  frames(6);  // 5 fixed steps
  auto n = [&](const std::string& s) { return std::count(calls.begin(), calls.end(), s); };
  EXPECT_EQ(n("trig.Stay:solid"), 5);
  EXPECT_EQ(n("solid.Stay:trig"), 5);
  EXPECT_EQ(n("solid.Enter:other"), 1);
  EXPECT_EQ(n("other.Enter:solid"), 1);
  EXPECT_EQ(engine.physics().pick(10, 0)->name(), "far");
  EXPECT_EQ(engine.physics().pick(50, 50), nullptr);
  // A switched-off collider takes no part.
  engine.activeScene()->findPath("trig")->GetComponent<BoxCollider>()->setEnabled(false);
  calls.clear();
  frames(6);
  EXPECT_EQ(n("solid.Stay:trig"), 0);
}

}  // namespace
