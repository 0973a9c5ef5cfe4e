// The component base: the engine calls these hooks; the inspector describes public members.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/inspector.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class Collider;

/// Which per-frame hooks a component class overrides. The engine calls `Start`, `Update` and
/// `FixedUpdate` only on components whose class overrides them, so a component without them
/// costs nothing per frame.
struct ComponentHooks {
  bool start = false;
  bool update = false;
  bool fixedUpdate = false;
};

/// Base of every component. Hooks follow the familiar component-engine order: `Awake` and
/// `OnEnable` when the object first becomes active (parent first), `Start` once before the first
/// `Update`, `FixedUpdate` every 0.02 s of scaled game time, press/release on the object's
/// collider, trigger-stay and contact-begin from the physics step.
///
/// A scene load builds every object first, checks the button bindings, prints `[scene] NAME`,
/// then activates the roots in order: Awake then OnEnable for each component, parent before
/// children, active objects only. Components of inactive objects wake when their object is first
/// activated. Every component due to start in a frame starts before any Update of that frame.
class Component : public Object {
 public:
  Component() { instances_.fetch_add(1, std::memory_order_relaxed); }
  ~Component() override;

  /// Components alive in the process now (made and not yet destroyed), for soak checks.
  static std::size_t liveCount() { return instances_.load(std::memory_order_relaxed); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}
  virtual void OnDestroy() {}

  /// Lists public fields and operations; the default lists nothing.
  virtual void describe(Inspector& /*in*/) {}
  /// The class name as scenes, selectors and logs know it.
  virtual std::string_view className() const = 0;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  /// Enabling or disabling calls OnEnable/OnDisable when the object is active.
  void setEnabled(bool on);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  /// Destroyed, to be removed at the end of the frame (GetComponent no longer finds it).
  bool destroying() const { return destroying_; }

  /// Runs `routine` until its first wait; it is resumed once per frame after Update and ends
  /// when this component's object is deactivated or destroyed.
  void StartCoroutine(Routine routine);
  /// Calls operation `method` (by name, from the inspector) after `seconds` of game time. A
  /// name this component does not describe is an error at once, not when the call falls due.
  void Invoke(std::string_view method, float seconds);
  /// Drops every pending delayed call of this component.
  void CancelInvoke();

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scheduler;
  friend class UpdateLists;
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  GameObject* owner_ = nullptr;
  const bool* ownerActive_ = nullptr;  ///< the owner's active-in-hierarchy flag
  ComponentHooks hooks_{};
  bool enabled_ = true;
  // enabled_ and the owner active in the hierarchy: kept where either changes (setEnabled, the
  // owner's (de)activation, attaching), so the per-frame passes read it without the owner.
  bool live_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool startQueued_ = false;
  bool hadRoutines_ = false;  ///< ever started a sequence (stopping needs a scan only then)
  bool hadInvokes_ = false;   ///< ever queued a delayed call
  // Places in the engine's hook lists, kept by the engine.
  uint32_t updateSlot_ = kNoSlot;
  uint32_t fixedSlot_ = kNoSlot;
  uint32_t startSlot_ = kNoSlot;
  uint64_t updateSeq_ = 0;  ///< registration number on the Update list (0: not on it)
  bool running_ = false;    ///< on the Update pass's list of those that may be running
  static inline std::atomic<std::size_t> instances_{0};
};

/// The hooks class T overrides, found at compile time: `&T::Update` names the base's function
/// unless T (or a base between) declares its own.
template <class T>
constexpr ComponentHooks hooksOf() {
  return {!std::is_same_v<decltype(&T::Start), void (Component::*)()>,
          !std::is_same_v<decltype(&T::Update), void (Component::*)()>,
          !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>};
}

}  // namespace engine
