// The engine instance: it owns the scene loader, the scheduler, the input resolver and the
// component passes, the clocks, the host message queue and the run's services, and runs frames
// (frame.cpp). Components reach it through the facades (facades.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame.h"
#include "engine/core/game_object.h"
#include "engine/core/input_resolver.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scheduler.h"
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
class AudioOutput;
class AudioSystem;
class DrawList;

/// A callback the engine runs every frame after its own systems (tests hang probes here).
using FrameSystem = std::function<void()>;

/// One engine instance (one per run; tests may create their own). The static facades
/// (Time, SceneManager, Input, Application, Screen in facades.h) reach the current instance.
class Engine final : public InputSink {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The live instance; the program stops with a message when there is none.
  static Engine& current() { return current_ ? *current_ : noEngine(); }
  static Engine* currentOrNull() { return current_; }

  // ---- scenes (scene_loader.h) ----
  using SceneBuilder = SceneLoader::SceneBuilder;
  /// Registers a scene; build indices follow registration order.
  void registerScene(std::string name, SceneBuilder builder) {
    scenes_.registerScene(std::move(name), std::move(builder));
  }
  bool hasScene(std::string_view name) const { return scenes_.hasScene(name); }
  /// Requests a load. During a frame it takes effect after that frame; between frames at once.
  /// Returns false (and logs an error) for an unknown scene.
  bool loadScene(std::string_view name) { return scenes_.loadScene(name); }
  bool loadScene(int buildIndex) { return scenes_.loadScene(buildIndex); }
  /// Runs once after the first scene has loaded; a scene load it asks for takes effect after the
  /// first frame.
  void setStartupHook(std::function<void()> hook) { scenes_.setStartupHook(std::move(hook)); }
  /// Loads the first scene at once, then runs the start-up hook.
  bool start(std::string_view firstScene) { return scenes_.start(firstScene); }
  Scene* activeScene() const { return scenes_.activeScene(); }
  /// The root that objects surviving scene loads move to. Objects created in it are live at
  /// once (the boot builds the objects that last the whole run there, before any scene).
  Scene& persistentScene() { return scenes_.persistentScene(); }
  /// Builds objects straight into the survive-load root with `build`, then wakes them in
  /// order, as a scene load would: their fields are set before any of them wakes. Every button
  /// binding is checked first, as after a scene's builder.
  void buildRunObjects(const SceneBuilder& build) { scenes_.buildRunObjects(build); }
  /// Scenes in hierarchy order: the survive-load root first, then the active scene.
  std::vector<Scene*> scenes() const { return scenes_.scenes(); }
  /// Visits every object depth-first in hierarchy order; `fn` returns false to stop.
  void forEachObject(const std::function<bool(GameObject&)>& fn) const {
    scenes_.forEachObject(fn);
  }

  // ---- frame loop (frame.h) ----
  /// Runs one frame of `realDt` seconds. See frame.cpp for the order of the calls.
  void frame(double realDt);
  long frameCount() const { return frameCount_; }
  /// Extra per-frame callbacks, run after the engine's own systems in registration order.
  void addFrameSystem(FrameSystem system) { systems_.push_back(std::move(system)); }
  /// Counts changes of the hierarchy's shape (objects made, moved, destroyed; components
  /// added or removed), so systems rebuild their caches only when it moved.
  uint64_t structureVersion() const { return structureVersion_; }
  void structureChanged() { ++structureVersion_; }
  /// How many components the next frame's Update pass calls.
  size_t updatingComponents() const { return updateLists_.updating(); }

  // ---- time ----
  float timeScale = 1.0f;
  float deltaTime() const { return inFixed_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }

  // ---- input (input_resolver.h) ----
  /// What the game polls (keys, touches).
  const InputState& inputState() const { return input_.state(); }
  /// Queues an event for the next frame's input step.
  void queueInput(InputEvent event) override { input_.queue(std::move(event)); }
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
  void setInputObserver(InputObserver* observer) { input_.setObserver(observer); }

  // ---- host messages ----
  /// Queues a host message; it is delivered at the start of the next frame.
  void postMessage(HostMessage message) { messages_.push_back(std::move(message)); }
  /// Host messages queued and not yet delivered.
  size_t pendingMessages() const { return messages_.size(); }

  // ---- screen, rendering and audio ----
  const ScreenSize& screen() const { return screen_; }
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

  // ---- used by components (scheduler.h, frame.h) ----
  /// Timed sequences running now (started, not ended).
  size_t routineCount() const { return scheduler_.routineCount(); }
  /// Delayed calls (`Invoke`) waiting to run.
  size_t invokeCount() const { return scheduler_.invokeCount(); }
  void startRoutine(Component& owner, Routine routine) {
    scheduler_.startRoutine(owner, std::move(routine));
  }
  void invoke(Component& owner, std::string_view method, float seconds) {
    scheduler_.invoke(owner, method, gameTime_ + seconds);
  }
  void cancelInvokes(const Component& owner) { scheduler_.cancelInvokes(owner); }
  void registerComponent(Component& c) { updateLists_.add(c); }
  void unregisterComponent(Component& c);
  /// Puts an active, enabled component that has not started on the list to start next.
  void queueStart(Component& c) { updateLists_.queueStart(c); }
  /// Some component may have stopped running (been disabled or deactivated).
  void componentStopped() { updateLists_.stopped(); }
  void queueDestroy(GameObject& obj);
  void queueDestroy(Component& c);
  /// Makes `obj` active or inactive in the hierarchy as its flags and parents say, running
  /// Awake/OnEnable/OnDisable down the subtree.
  void refreshActive(GameObject& obj);

 private:
  friend class SceneLoader;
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

  [[noreturn]] static Engine& noEngine();
  void deliverMessages();
  void fixedSteps();
  bool hasPendingDestroys() const {
    return !destroyComponents_.empty() || !destroyObjects_.empty();
  }
  void flushDestroys();
  void activateSubtree(GameObject& obj, bool active);
  void destroyNow(GameObject& obj);
  static void markDestroying(GameObject& o);
  static void callOnDestroy(GameObject& o);

  static inline Engine* current_ = nullptr;
  Engine* previous_ = nullptr;

  SceneLoader scenes_{*this};
  Scheduler scheduler_;
  InputResolver input_;
  UpdateLists updateLists_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::deque<HostMessage> messages_;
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
};

}  // namespace engine
