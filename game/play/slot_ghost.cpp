// The free-place outline of a slot, derived from the slot's state each frame.
#include "game/play/slot_ghost.h"

#include "engine/core/game_object.h"
#include "game/play/item_slot.h"

namespace game {

bool SlotGhost::freePlace(const ItemSlot& slot, const engine::BoxCollider* collider) {
  return collider && collider->enabled() && !slot.isShow && slot.isSpace;
}

void SlotGhost::Awake() {
  renderer_ = gameObject().GetComponent<engine::MeshRenderer>();
  if (engine::GameObject* parent = gameObject().parent()) {
    slot_ = parent->GetComponent<ItemSlot>();
    collider_ = parent->GetComponent<engine::BoxCollider>();
  }
}

// Added after its slot, so it runs after the slot's own collider rule of the same frame.
void SlotGhost::Update() {
  engine::MeshRenderer* r = renderer_.get();
  if (!r) return;
  const ItemSlot* slot = slot_.get();
  const bool show = slot && freePlace(*slot, collider_.get());
  if (r->enabled() != show) r->setEnabled(show);
}

}  // namespace game
