// The six item baskets: one behaviour over the item kind table, the class names as thin classes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/common/item_kind.h"
#include "game/common/thin_family.h"

namespace game {

/// A basket of one kind: a press selects it (when its object carries the kind's tag) and lifts
/// it while the others drop back; while it is selected it hides one stock child per placed
/// item, the topmost first (so the stock empties from the top), and shakes ("isEmpty") while it
/// is empty. The inspector shows the fields under the kind's
/// names (`isCoke`, `countCoke`, `totalCoke`).
///
/// A press (tag or not) lifts the basket by `kLift` unless its latch is set, and drops each
/// sibling that is not at rest by as much, back to exactly `kRestY`; the release clears the
/// latch. The stock order is taken on the first frame: children 1.. by local height, highest
/// first, those level in child order. While it is selected and `count == total` it starts the
/// 2 s "isEmpty" sequence, at most once per instant of game time.
class Basket : public engine::Component {
 public:
  /// World y of a basket at rest; a selected one stands 0.5 higher.
  static constexpr float kRestY = -7.19f;
  static constexpr float kLift = 0.5f;

  bool isUp = false;      ///< press latch
  bool selected = false;  ///< the kind's selected flag
  int count = 0;          ///< items of the kind placed in this level
  int total = 0;          ///< capacity: children but child 0

  void Awake() override;
  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void Update() override;
  /// Closes the basket's door animation; nothing in the game calls it.
  void Door1AnimDisAble();
  /// One more item of the kind placed (never past the largest count).
  void addPlaced();

  const ItemKindTraits& kind() const { return traits(kind_); }
  /// The live basket of a kind (its class's registry slot), or nullptr.
  static Basket* of(ItemKind kind);

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return kind().basketClass; }

 protected:
  explicit Basket(ItemKind kind) : kind_(kind) {}

 private:
  engine::Routine AnimPlay();
  ItemKind kind_;
  std::vector<engine::Ref<engine::GameObject>> stock_;  // children but child 0, topmost first
  size_t hidden_ = 0;                                   // how many of stock_ have been hidden
  double lastEmptyStart_ = -1;  // game time of the last empty-animation start
};

/// The thin class of one kind's basket.
template <ItemKind K>
class BasketOf : public Basket {
 public:
  static constexpr ItemKind kIndex = K;
  BasketOf() : Basket(K) {}
};
class basketCoke final : public BasketOf<ItemKind::Coke> {
 public:
  static inline engine::Ref<Basket> _basketCoke;
  static constexpr engine::Ref<Basket>* kSlot = &_basketCoke;
};
class basketEnergyDrink final : public BasketOf<ItemKind::EnergyDrink> {
 public:
  static inline engine::Ref<Basket> _basketEnergyDrink;
  static constexpr engine::Ref<Basket>* kSlot = &_basketEnergyDrink;
};
class basketIceCream final : public BasketOf<ItemKind::IceCream> {
 public:
  static inline engine::Ref<Basket> _basketIceCream;
  static constexpr engine::Ref<Basket>* kSlot = &_basketIceCream;
};
class basketSandwich final : public BasketOf<ItemKind::Sandwich> {
 public:
  static inline engine::Ref<Basket> _basketSandwich;
  static constexpr engine::Ref<Basket>* kSlot = &_basketSandwich;
};
class basketStrawbery final : public BasketOf<ItemKind::Strawbery> {
 public:
  static inline engine::Ref<Basket> _basketStrawbery;
  static constexpr engine::Ref<Basket>* kSlot = &_basketStrawbery;
};
class basketCocoCream final : public BasketOf<ItemKind::CocoCream> {
 public:
  static inline engine::Ref<Basket> _basketCocoCream;
  static constexpr engine::Ref<Basket>* kSlot = &_basketCocoCream;
};

/// The baskets in kind order.
using BasketFamily = ThinFamily<Basket, basketCoke, basketEnergyDrink, basketIceCream,
                                basketSandwich, basketStrawbery, basketCocoCream>;
static_assert(BasketFamily::kCount == kItemKindCount, "a basket class for every kind");

/// Adds the basket component of `kind` to `o`.
Basket& addBasket(engine::GameObject& o, ItemKind kind);

}  // namespace game
