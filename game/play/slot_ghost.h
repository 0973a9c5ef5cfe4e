// The outline a free slot shows while the selected basket's kind can be placed in it.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/render.h"

namespace game {

class ItemSlot;

/// On a child of a slot: shows the object's own mesh renderer exactly while the slot is a free
/// place for the selected kind, that is while the slot's collider is on (its kind's basket
/// alone is selected), no item stands in it and no other kind has blocked it. It reads the
/// slot every frame and keeps no state of its own; it takes no taps (it has no collider).
class SlotGhost final : public engine::Component {
 public:
  /// True when `slot`, whose collider is `collider`, takes a placement now.
  static bool freePlace(const ItemSlot& slot, const engine::BoxCollider* collider);

  void Awake() override;
  void Update() override;
  std::string_view className() const override { return "SlotGhost"; }

 private:
  engine::Ref<ItemSlot> slot_;                  // the parent's
  engine::Ref<engine::BoxCollider> collider_;   // the parent's
  engine::Ref<engine::MeshRenderer> renderer_;  // its own object's
};

}  // namespace game
