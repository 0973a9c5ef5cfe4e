// One engine frame.
//
// One frame, in this order (Engine::frame):
//   1. clocks advance (real time, and game time scaled by the time scale)
//   2. host messages queued since the last frame are delivered (those other threads made are
//      taken from the host's inbox first)
//   3. fixed steps of 0.02 s of game time (none while the time scale is 0, at most 8):
//      FixedUpdate of the components that have one, then the physics step and its
//      trigger/contact calls
//   4. input: the events drivers queued since the last frame are resolved in order. Keys and
//      touch movement update the polled state; a pointer down at a screen point goes to the
//      topmost clickable button under it, else to the nearest enabled collider under it
//      (OnMouseDown); its release clicks that button if the pointer is still on it, or reaches
//      the collider that took the press wherever the pointer is (OnMouseUp); aimed presses,
//      releases, button clicks and operation calls run here. So every click handler runs inside
//      a frame, and a scene load it asks for takes effect at step 10.
//   5. Start of components that became active and have not started, then Update
//   6. delayed calls that are due
//   7. one resume pass over the timed sequences that existed when the pass began
//   8. the renderer (visibility and the draw list), the audio update, then extra frame systems
//   9. destroyed objects and components are removed; preference changes a busy or full file
//      turned down are tried again (every half second of real time while any wait)
//  10. a scene load requested during the frame takes effect
#include "engine/core/frame.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/host_activity.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render.h"

namespace engine {

void Engine::frame(double realDt) {
  // 1. clocks
  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(realDt);
  deltaTime_ = static_cast<float>(realDt) * timeScale;
  realTime_ += realDt;
  gameTime_ += static_cast<double>(deltaTime_);

  // 2. host messages
  host_->takeForeignReports();
  if (!messages_.empty()) deliverMessages();
  // 3. fixed steps
  fixedSteps();
  // 4. input
  input_.resolve(*renderer_, *physics_);
  // 5. Start and Update
  updateLists_.startAndUpdate();
  // 6. delayed calls
  scheduler_.invokePass(gameTime_);
  // 7. sequences
  if (scheduler_.hasRoutines()) scheduler_.routinePass(gameTime_, realTime_);
  // 8. renderer, audio, extra frame systems
  renderer_->render();
  if (audio_) audio_->update(unscaledDeltaTime_);
  for (auto& s : systems_) s();
  // 9. destroys, preference retries
  if (hasPendingDestroys()) flushDestroys();
  updateLists_.compact();
  prefs_->retryPending(realTime_);

  input_.endFrame();
  inFrame_ = false;
  // 10. the scene load requested during the frame
  scenes_.applyPendingLoad();
  updateLists_.compact();
  input_.frameDone();
}

void Engine::deliverMessages() {
  while (!messages_.empty()) {
    HostMessage m = std::move(messages_.front());
    messages_.pop_front();
    GameObject* target = GameObject::Find(m.object);
    if (!target) {
      Log::error("host message " + m.method + ": no object named \"" + m.object + "\"");
      continue;
    }
    bool received = false;
    for (size_t i = 0; i < target->components().size(); ++i) {
      Component& c = *target->components()[i];
      if (MethodCall call = findMethod(c, m.method)) {
        received = true;
        call.call(m.text);
      }
    }
    if (!received) Log::error("host message " + m.method + " has no receiver on " + m.object);
  }
}

void Engine::fixedSteps() {
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  while (fixedAccumulator_ + kClockEpsilon >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= kFixedStep;
    ++steps;
    inFixed_ = true;
    updateLists_.fixedUpdate();
    physics_->step();
    inFixed_ = false;
  }
  if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kFixedStep) fixedAccumulator_ = 0;
}

// ---- the component passes ----

void UpdateLists::add(Component& c) {
  if (c.hooks_.update) {
    c.updateSlot_ = static_cast<uint32_t>(updateList_.size());
    c.updateSeq_ = nextSeq_++;
    updateList_.push_back(&c);
  }
  if (c.hooks_.fixedUpdate) {
    c.fixedSlot_ = static_cast<uint32_t>(fixedList_.size());
    fixedList_.push_back(&c);
  }
}

void UpdateLists::join(Component& c) {
  if (c.running_ || c.updateSeq_ == 0 || c.updateSlot_ == Component::kNoSlot) return;
  c.running_ = true;
  auto at = std::upper_bound(
      running_.begin(), running_.end(), c.updateSeq_,
      [](uint64_t seq, const Component* other) { return seq < other->updateSeq_; });
  const auto place = static_cast<size_t>(at - running_.begin());
  running_.insert(at, &c);
  if (inPass_ && place < next_) ++next_;  // the pass went by its place already
}

void UpdateLists::queueStart(Component& c) {
  join(c);  // called whenever a component becomes enabled on an active object
  if (c.started_ || c.startQueued_ || !(c.hooks_.start || c.hooks_.update)) return;
  c.startQueued_ = true;
  c.startSlot_ = static_cast<uint32_t>(pendingStart_.size());
  pendingStart_.push_back(&c);
}

namespace {
// Empties `c`'s place in `list` (constant time); the list is compacted at the end of the frame.
bool clearSlot(std::vector<Component*>& list, uint32_t& slot, const Component& c) {
  if (slot == UINT32_MAX) return false;
  if (slot < list.size() && list[slot] == &c) list[slot] = nullptr;
  slot = UINT32_MAX;
  return true;
}
}  // namespace

bool UpdateLists::remove(Component& c) {
  if (c.running_) {
    c.running_ = false;
    auto it = std::find(running_.begin(), running_.end(), &c);
    if (it != running_.end()) {
      if (inPass_ && static_cast<size_t>(it - running_.begin()) < next_) --next_;
      running_.erase(it);
    }
  }
  bool cleared = clearSlot(updateList_, c.updateSlot_, c);
  cleared |= clearSlot(fixedList_, c.fixedSlot_, c);
  clearSlot(pendingStart_, c.startSlot_, c);
  c.startQueued_ = false;
  if (cleared) dirty_ = true;
  return cleared;
}

void UpdateLists::compact() {
  if (!dirty_) return;
  auto compactList = [](std::vector<Component*>& list, uint32_t Component::*slot) {
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<uint32_t>(i);
  };
  compactList(updateList_, &Component::updateSlot_);
  compactList(fixedList_, &Component::fixedSlot_);
  dirty_ = false;
}

void UpdateLists::startAndUpdate() {
  // Every component that is due to start starts before any Update of this frame. A Start may
  // activate more objects: their components join the end of the list and start too.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    pendingStart_[i] = nullptr;
    c->startSlot_ = Component::kNoSlot;
    c->startQueued_ = false;
    // One that went inactive again is queued anew when it comes back.
    if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
  if (prune_) {
    prune_ = false;
    std::erase_if(running_, [](Component* c) {
      if (c->isActiveAndEnabled()) return false;
      c->running_ = false;  // it joins again when it is enabled on an active object
      return true;
    });
  }
  // Those registered during the pass wait for the next frame.
  const uint64_t registered = nextSeq_;
  inPass_ = true;
  for (next_ = 0; next_ < running_.size();) {
    Component* c = running_[next_++];
    if (c->updateSeq_ < registered && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  inPass_ = false;
}

size_t UpdateLists::updating() const {
  size_t n = 0;
  for (const Component* c : running_)
    if (c->started_ && c->isActiveAndEnabled()) ++n;
  return n;
}

void UpdateLists::fixedUpdate() {
  const size_t count = fixedList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = fixedList_[i];
    if (c && c->awoken_ && c->isActiveAndEnabled()) c->FixedUpdate();
  }
}

}  // namespace engine
