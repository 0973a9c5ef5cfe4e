// Component base: enable state, sequences and delayed calls route to the engine.
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Component::~Component() {
  instances_.fetch_sub(1, std::memory_order_relaxed);
  // With no current engine there are no lists to leave; otherwise the engine drops this component
  // from its update lists and scheduler.
  if (Engine* e = Engine::currentOrNull()) e->unregisterComponent(*this);
}

Transform& Component::transform() const {
  return owner_->transform();
}
const std::string& Component::name() const {
  return owner_->name;
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // `ownerActive_` starts null, so a component that has no owner yet can't become live.
  live_ = on && ownerActive_ && *ownerActive_;
  if (!on)
    if (Engine* e = Engine::currentOrNull()) e->componentStopped();
  // Before Awake, or under an inactive object, only the flags change; `Engine::activateSubtree`
  // reads `enabled_` and calls OnEnable when the object wakes.
  if (!awoken_ || !owner_ || !owner_->activeInHierarchy()) return;
  if (on) {
    Engine::current().queueStart(*this);
    OnEnable();
  } else {
    OnDisable();
  }
}

void Component::StartCoroutine(Routine routine) {
  Engine::current().startRoutine(*this, std::move(routine));
}
void Component::Invoke(std::string_view method, float seconds) {
  Engine::current().invoke(*this, method, seconds);
}
void Component::CancelInvoke() {
  Engine::current().cancelInvokes(*this);
}

}  // namespace engine
