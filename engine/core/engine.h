// The engine instance: scenes, the frame loop, time, input, sequences, delayed calls, messages.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/platform/host_activity.h"
#include "engine/ports/draw_list.h"
#include "engine/ports/input.h"

namespace engine {

class PrefStore;
class PhysicsWorld;
class HostActivity;
class AdsService;
class Renderer;
class Button;
enum class ButtonCue : uint8_t;
class AudioOutput;
class AudioSystem;
class DrawList;

/// Input state the game polls; the frame's input step writes it from the queued events.
struct InputState {
  bool keys[3] = {false, false, false};
  int touchCount = 0;
  float touchDeltaX = 0, touchDeltaY = 0;  ///< first touch movement since the last frame, pixels
  float pointerX = 0, pointerY = 0;        ///< last pointer position, screen pixels
};

/// What one input event reached when the frame resolved it.
struct InputOutcome {
  GameObject* pressed = nullptr;   ///< the collider's object it pressed
  GameObject* released = nullptr;  ///< the collider's object it released
  Button* clicked = nullptr;       ///< the button it clicked
};

/// Watches input as the frame resolves it (the session recorder). It is told before the
/// outcome's handlers run, so every object it names is still there.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void resolved(const InputEvent& event, const InputOutcome& outcome) = 0;
  /// The frame that resolved the events just ran (called at the end of every frame).
  virtual void frameDone() {}
};

/// A callback the engine runs every frame after its own systems (tests hang probes here).
using FrameSystem = std::function<void()>;

/// One engine instance (one per run; tests may create their own). The static facades below
/// (Time, SceneManager, Input, Application, Screen) reach the current instance.
class Engine final : public InputSink {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;
  static constexpr int kMaxPointers = engine::kMaxPointers;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The live instance; the program stops with a message when there is none.
  static Engine& current();
  static Engine* currentOrNull();

  // ---- scenes ----
  using SceneBuilder = std::function<void(Scene&)>;
  /// Registers a scene; build indices follow registration order.
  void registerScene(std::string name, SceneBuilder builder);
  int sceneCount() const { return static_cast<int>(registry_.size()); }
  /// Name of the scene with that build index, or "".
  std::string sceneNameAt(int buildIndex) const;
  bool hasScene(std::string_view name) const;
  /// Requests a load. During a frame it takes effect after that frame; between frames at once.
  /// Returns false (and logs an error) for an unknown scene.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  /// Runs once after the first scene has loaded; a scene load it asks for takes effect after the
  /// first frame.
  void setStartupHook(std::function<void()> hook) { startupHook_ = std::move(hook); }
  /// Loads the first scene at once, then runs the start-up hook.
  bool start(std::string_view firstScene);
  Scene* activeScene() const { return active_.get(); }
  /// The root that objects surviving scene loads move to. Objects created in it are live at
  /// once (the boot builds the objects that last the whole run there, before any scene).
  Scene& persistentScene() { return *persistent_; }
  /// Builds objects straight into the survive-load root with `build`, then wakes them in
  /// order, as a scene load would: their fields are set before any of them wakes.
  void buildRunObjects(const SceneBuilder& build);
  /// Scenes in hierarchy order: the survive-load root first, then the active scene.
  std::vector<Scene*> scenes() const;
  /// Visits every object depth-first in hierarchy order; `fn` returns false to stop.
  void forEachObject(const std::function<bool(GameObject&)>& fn) const;
  /// Checks that every button of `scene` is bound to operations that exist; each binding that
  /// is not is one [error] naming the scene, the object and the operation. Returns the count.
  int checkBindings(const Scene& scene) const;

  // ---- frame loop ----
  /// Runs one frame of `realDt` seconds. See engine.cpp for the order of the calls.
  void frame(double realDt);
  bool inFrame() const { return inFrame_; }
  long frameCount() const { return frameCount_; }
  /// Extra per-frame callbacks, run after the engine's own systems in registration order.
  void addFrameSystem(FrameSystem system) { systems_.push_back(std::move(system)); }
  /// Counts changes of the hierarchy's shape (objects made, moved, destroyed; components
  /// added or removed), so systems rebuild their caches only when it moved.
  uint64_t structureVersion() const { return structureVersion_; }
  void structureChanged() { ++structureVersion_; }

  // ---- time ----
  float timeScale = 1.0f;
  float deltaTime() const { return inFixed_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }

  // ---- input ----
  /// What the game polls (keys, touches, pointer position).
  InputState input;
  /// Queues an event for the next frame's input step.
  void queueInput(InputEvent event) override { inputQueue_.push_back(std::move(event)); }
  void pointerDown(float x, float y, int pointer = 0);
  void pointerUp(float x, float y, int pointer = 0);
  /// Queues a press (OnMouseDown) on `obj`'s collider for the next frame's input step.
  void queuePress(GameObject& obj);
  /// Queues a release (OnMouseUp) on `obj`'s collider for the next frame's input step.
  void queueRelease(GameObject& obj);
  /// Queues a click of `button` (its bound handlers run in the next frame).
  void queueClick(Button& button);
  /// Queues operation `method` of `target` (with `argument` for one that takes one).
  void queueCall(Component& target, std::string method, std::string argument = {});
  void queueKey(Key key, bool down);
  void queueTouchMove(float dx, float dy);
  /// Queues a change of the window's focus. Losing it clicks the topmost showing button that
  /// answers a lost focus (the pause button in play).
  void queueFocus(bool focused);
  /// Watches every input event as frames resolve it; nullptr stops. Not owned.
  void setInputObserver(InputObserver* observer) { inputObserver_ = observer; }

  // ---- host messages ----
  /// Queues a host message; it is delivered at the start of the next frame.
  void postMessage(HostMessage message) { messages_.push_back(std::move(message)); }
  /// Host messages queued and not yet delivered.
  size_t pendingMessages() const { return messages_.size(); }

  // ---- screen, rendering and audio ----
  const ScreenSize& screen() const { return screen_; }
  void setScreenSize(int width, int height);
  Renderer& renderer() { return *renderer_; }
  /// What the last frame drew, in paint order; a backend paints it.
  const DrawList& drawList() const;
  /// Plays through `output` from now on (the backend's device); every start of a source is
  /// printed as "[audio] play CLIP".
  void setAudioOutput(std::unique_ptr<AudioOutput> output);
  /// The run's audio, or null before an output was set.
  AudioSystem* audio() { return audio_.get(); }

  // ---- services ----
  PhysicsWorld& physics() { return *physics_; }
  /// The preference store; the engine starts with a memory-only one.
  PrefStore& prefs() { return *prefs_; }
  void setPrefs(std::unique_ptr<PrefStore> store);
  /// The host activity; the engine starts with none (not Android). Fetch it anew for each call.
  HostActivity& host() { return *host_; }
  /// Installs `host`: its reports go to this engine's message queue, and `isAndroid` follows it.
  void setHost(std::unique_ptr<HostActivity> host);
  /// The advertising service; the engine starts with the desktop stand-in (fills when cached).
  AdsService& ads() { return *ads_; }
  void setAds(std::unique_ptr<AdsService> ads);

  /// A place for one object of type T that lives as long as this engine (the run): made by
  /// whoever first needs it, gone with the engine, after the scenes.
  template <class T>
  std::unique_ptr<T>& runSlot() {
    static const char tag = 0;
    for (auto& s : runSlots_)
      if (s->tag == &tag) return static_cast<TypedSlot<T>*>(s.get())->value;
    runSlots_.push_back(std::make_unique<TypedSlot<T>>(&tag));
    return static_cast<TypedSlot<T>*>(runSlots_.back().get())->value;
  }

  // ---- application ----
  /// Quit requested (by the game or a script).
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }
  bool isAndroid = false;

  // ---- used by components ----
  /// Timed sequences running now (started, not ended).
  size_t routineCount() const { return routines_.size(); }
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);
  void invoke(Component& owner, std::string_view method, float seconds);
  void cancelInvokes(const Component& owner);
  void registerComponent(Component& c);
  void unregisterComponent(Component& c);
  /// Puts an active, enabled component that has not started on the list to start next.
  void queueStart(Component& c);
  void queueDestroy(GameObject& obj);
  void queueDestroy(Component& c);
  /// Makes `obj` active or inactive in the hierarchy as its flags and parents say, running
  /// Awake/OnEnable/OnDisable down the subtree.
  void refreshActive(GameObject& obj);

 private:
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct RoutineEntry {
    Ref<Component> owner;
    const Component* ownerKey;
    Routine::Handle handle;
    bool stopped = false;
  };
  struct InvokeEntry {
    Ref<Component> owner;
    const Component* ownerKey;
    std::string method;
    double due;
  };
  struct SlotBase {
    explicit SlotBase(const void* t) : tag(t) {}
    virtual ~SlotBase() = default;
    const void* tag;
  };
  template <class T>
  struct TypedSlot final : SlotBase {
    using SlotBase::SlotBase;
    std::unique_ptr<T> value;
  };
  /// What each pointer pressed, so its release goes there wherever the pointer is then.
  struct PointerCapture {
    Ref<Button> button;
    Ref<GameObject> object;
  };

  void applyLoad(int buildIndex);
  void deliverMessages();
  void fixedSteps();
  void resolveInput();
  void pointerEvent(const InputEvent& ev);
  void observe(const InputEvent& ev, const InputOutcome& outcome) {
    if (inputObserver_) inputObserver_->resolved(ev, outcome);
  }
  /// Clicks the topmost showing button answering `cue`, if any.
  void clickForCue(const InputEvent& ev, ButtonCue cue);
  void updatePass();
  void invokePass();
  void routinePass();
  void sweepRoutines();
  void flushDestroys();
  void compactLists();
  void activateSubtree(GameObject& obj, bool active);
  void destroyNow(GameObject& obj);
  static void markDestroying(GameObject& o);
  static void callOnDestroy(GameObject& o);
  static void sendPress(GameObject& o, bool press);

  std::vector<SceneEntry> registry_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  int pendingLoad_ = -1;
  std::function<void()> startupHook_;
  bool started_ = false;
  bool holdLoads_ = false;

  // Components by the hooks they override, in registration order; removed ones are null until
  // the end of the frame compacts the lists.
  std::vector<Component*> updateList_;
  std::vector<Component*> fixedList_;
  std::vector<Component*> pendingStart_;
  bool listsDirty_ = false;
  std::vector<RoutineEntry> routines_;
  bool resuming_ = false;
  bool routinesStopped_ = false;
  std::vector<InvokeEntry> invokes_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::deque<HostMessage> messages_;
  std::vector<InputEvent> inputQueue_;
  InputObserver* inputObserver_ = nullptr;
  std::vector<InputEvent> inputWork_;
  std::array<PointerCapture, kMaxPointers> captures_{};
  uint32_t heldPointers_ = 0;  ///< one bit per pointer that is down
  int heldCount() const { return __builtin_popcount(heldPointers_); }
  std::vector<FrameSystem> systems_;
  std::vector<std::unique_ptr<SlotBase>> runSlots_;

  ScreenSize screen_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<HostActivity> host_;
  std::unique_ptr<AdsService> ads_;

  bool inFrame_ = false;
  bool inFixed_ = false;
  bool quitRequested_ = false;
  long frameCount_ = 0;
  uint64_t structureVersion_ = 1;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double gameTime_ = 0, realTime_ = 0;
  double fixedAccumulator_ = 0;
  Engine* previous_ = nullptr;
};

/// Game-facing time queries of the current engine.
struct Time {
  static float deltaTime() { return Engine::current().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
  static float timeScale() { return Engine::current().timeScale; }
  static void setTimeScale(float s) { Engine::current().timeScale = s; }
  static double time() { return Engine::current().gameTime(); }
  static double realtimeSinceStartup() { return Engine::current().realTime(); }
};

/// Game-facing scene queries and loads of the current engine.
struct SceneManager {
  static void LoadScene(std::string_view name) { Engine::current().loadScene(name); }
  static void LoadScene(int buildIndex) { Engine::current().loadScene(buildIndex); }
  static std::string activeSceneName();
  static int activeSceneBuildIndex();
};

/// Game-facing input queries of the current engine.
struct Input {
  static bool GetKey(Key k) { return Engine::current().input.keys[static_cast<int>(k)]; }
  static int touchCount() { return Engine::current().input.touchCount; }
  static float touchDeltaX() { return Engine::current().input.touchDeltaX; }
  static float touchDeltaY() { return Engine::current().input.touchDeltaY; }
};

/// The current engine's screen size in pixels.
struct Screen {
  static int width() { return Engine::current().screen().width; }
  static int height() { return Engine::current().screen().height; }
};

/// Game-facing application services.
struct Application {
  /// Asks the application to stop after the frame; prints "[app] quit".
  static void Quit();
  static bool isAndroid() { return Engine::current().isAndroid; }
};

}  // namespace engine
