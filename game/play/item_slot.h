// The placement slots: one behaviour over the item kind table, the class names as thin classes.
#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/item_kind.h"
#include "game/common/thin_family.h"

#include "engine/physics/collider.h"
#include "engine/render/render.h"

namespace game {

/// A ghost item of one kind in a compartment. Its collider is on while its kind's basket alone
/// is selected (or while it shows a placed item); a press places the item; an item of another
/// kind overlapping it blocks it for the rest of the level.
///
/// Every frame it applies the collider rule; trigger-stay applies the overlap rule. When the
/// overlap rule takes a free place (no item in it) and the other kind's item is a placed one,
/// that item flashes once (`flash()`), presentation only.
class ItemSlot : public engine::Component {
 public:
  bool isCol = false;   ///< cleared on the first frame; nothing reads it (not in the coke slot)
  bool isShow = false;  ///< an item was counted for this slot
  bool isSpace = true;  ///< free: no item of another kind has overlapped it

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnTriggerStay(engine::Collider& other) override;

  /// Flashes the item once (the child "Flash"): it has just taken a free place of another kind.
  void flash();

  const ItemKindTraits& kind() const { return traits(kind_); }
  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return kind().slotClass; }

 protected:
  explicit ItemSlot(ItemKind kind) : kind_(kind) {}

 private:
  engine::BoxCollider* collider() const { return collider_.get(); }
  engine::MeshRenderer* renderer() const { return renderer_.get(); }
  ItemKind kind_;
  engine::Ref<engine::BoxCollider> collider_;  // its own object's, found when it wakes
  engine::Ref<engine::MeshRenderer> renderer_;
  // The outline on the child "Ghost", shown while this slot is a free place for the selected
  // basket: collider on, no item in it, not blocked, and the basket has items left to place.
  engine::Ref<engine::MeshRenderer> ghost_;
  engine::Ref<engine::Animator> flash_;  // on the child "Flash"
};

/// The thin class of one kind's slot.
template <ItemKind K>
class ItemSlotOf : public ItemSlot {
 public:
  static constexpr ItemKind kIndex = K;
  ItemSlotOf() : ItemSlot(K) {}
};
class itemShowCoke final : public ItemSlotOf<ItemKind::Coke> {};
class itemShowEnergyDrink final : public ItemSlotOf<ItemKind::EnergyDrink> {
 public:
  static inline engine::Ref<ItemSlot> _itemShowEnergyDrink;
  static constexpr engine::Ref<ItemSlot>* kSlot = &_itemShowEnergyDrink;
};
class itemShowIceCream final : public ItemSlotOf<ItemKind::IceCream> {
 public:
  static inline engine::Ref<ItemSlot> _itemShowIceCream;
  static constexpr engine::Ref<ItemSlot>* kSlot = &_itemShowIceCream;
};
class itemShowSandwich final : public ItemSlotOf<ItemKind::Sandwich> {
 public:
  static inline engine::Ref<ItemSlot> _itemShowSandwich;
  static constexpr engine::Ref<ItemSlot>* kSlot = &_itemShowSandwich;
};
class itemShowStrawbery final : public ItemSlotOf<ItemKind::Strawbery> {
 public:
  static inline engine::Ref<ItemSlot> _itemShowStrawbery;
  static constexpr engine::Ref<ItemSlot>* kSlot = &_itemShowStrawbery;
};
class itemShowCocoCream final : public ItemSlotOf<ItemKind::CocoCream> {
 public:
  static inline engine::Ref<ItemSlot> _itemShowCocoCream;
  static constexpr engine::Ref<ItemSlot>* kSlot = &_itemShowCocoCream;
};

/// The slots in kind order; the coke slot has no registry slot.
using ItemSlotFamily = ThinFamily<ItemSlot, itemShowCoke, itemShowEnergyDrink, itemShowIceCream,
                                  itemShowSandwich, itemShowStrawbery, itemShowCocoCream>;
static_assert(ItemSlotFamily::kCount == kItemKindCount, "a slot class for every kind");

/// Adds the slot component of `kind` to `o`.
ItemSlot& addItemSlot(engine::GameObject& o, ItemKind kind);

}  // namespace game
