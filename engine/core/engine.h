// The engine instance: scenes, the frame loop, time, input, sequences, delayed calls, messages.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace engine {

class PrefStore;
class PhysicsWorld;
class HostActivity;
class AdsService;

/// A message from the host activity: call `method` on the object named `object` with `text`.
struct HostMessage {
  std::string object;
  std::string method;
  std::string text;
};

/// Keys the game reads.
enum class Key { Left, Right, Escape };

/// Input state the backends feed and the game polls.
struct InputState {
  bool keys[3] = {false, false, false};
  int touchCount = 0;
  float touchDeltaX = 0, touchDeltaY = 0;  ///< first touch movement since the last frame, pixels
  float pointerX = 0, pointerY = 0;        ///< last pointer position, screen pixels
};

/// A callback the engine runs every frame after the sequences (animation, audio, rendering).
using FrameSystem = std::function<void()>;

/// One engine instance (one per process in the game; tests may create their own). The static
/// facades below (Time, SceneManager, Input, Application) reach the current instance.
class Engine {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;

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
  /// Runs once after the first scene has loaded.
  void setStartupHook(std::function<void()> hook) { startupHook_ = std::move(hook); }
  /// Loads the first scene at once, then runs the start-up hook.
  bool start(std::string_view firstScene);
  Scene* activeScene() const { return active_.get(); }
  /// The root that objects surviving scene loads move to.
  Scene& persistentScene() { return *persistent_; }
  /// Scenes in hierarchy order: the survive-load root first, then the active scene.
  std::vector<Scene*> scenes() const;
  /// Visits every object depth-first in hierarchy order; `fn` returns false to stop.
  void forEachObject(const std::function<bool(GameObject&)>& fn) const;

  // ---- frame loop ----
  /// Runs one frame of `realDt` seconds. See engine.cpp for the order of the calls.
  void frame(double realDt);
  bool inFrame() const { return inFrame_; }
  long frameCount() const { return frameCount_; }
  /// Subsystems (animation, audio, rendering) run after the sequences, in registration order.
  void addFrameSystem(FrameSystem system) { systems_.push_back(std::move(system)); }

  // ---- time ----
  float timeScale = 1.0f;
  float deltaTime() const { return inFixed_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }

  // ---- input ----
  InputState input;
  /// Queues a press (OnMouseDown) on `obj` for the next frame's input pass.
  void queuePress(GameObject& obj);
  /// Queues a release (OnMouseUp) on `obj` for the next frame's input pass.
  void queueRelease(GameObject& obj);

  // ---- host messages ----
  /// Queues a host message; it is delivered at the start of the next frame.
  void postMessage(HostMessage message) { messages_.push_back(std::move(message)); }
  /// Host messages queued and not yet delivered.
  size_t pendingMessages() const { return messages_.size(); }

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

  // ---- application ----
  /// Quit requested (by the game or a script).
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }
  bool isAndroid = false;

  // ---- used by components ----
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);
  void invoke(Component& owner, std::string_view method, float seconds);
  void cancelInvokes(const Component& owner);
  void registerComponent(Component& c);
  void unregisterComponent(Component& c);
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
  struct PointerEvent {
    Ref<GameObject> target;
    bool press;
  };

  void applyLoad(int buildIndex);
  void deliverMessages();
  void fixedSteps();
  void dispatchPointer();
  void updatePass();
  void invokePass();
  void routinePass();
  void sweepRoutines();
  void flushDestroys();
  void compactComponents();
  void resume(RoutineEntry& e);
  void activateSubtree(GameObject& obj, bool active);
  void destroyNow(GameObject& obj);
  static void markDestroying(GameObject& o);
  static void callOnDestroy(GameObject& o);

  std::vector<SceneEntry> registry_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  int pendingLoad_ = -1;
  std::function<void()> startupHook_;
  bool started_ = false;

  std::vector<Component*> components_;
  std::vector<Component*> pendingStart_;
  bool componentsDirty_ = false;
  std::vector<RoutineEntry> routines_;
  bool resuming_ = false;
  std::vector<InvokeEntry> invokes_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::deque<HostMessage> messages_;
  std::vector<PointerEvent> pointer_;
  std::vector<FrameSystem> systems_;

  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<HostActivity> host_;
  std::unique_ptr<AdsService> ads_;

  bool inFrame_ = false;
  bool inFixed_ = false;
  bool quitRequested_ = false;
  long frameCount_ = 0;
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

/// Game-facing application services.
struct Application {
  /// Asks the application to stop after the frame; prints "[app] quit".
  static void Quit();
  static bool isAndroid() { return Engine::current().isAndroid; }
};

}  // namespace engine
