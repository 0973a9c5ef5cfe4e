// A family of thin classes over one behaviour: the classes in table order, their registry slots
// and the adder, written once for the baskets, the slots and the compartments.
#pragma once

#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/common/add_one_of.h"

namespace game {

/// `Classes` are the thin classes of `Base`, the `i`-th standing for table row `i` (each says
/// so in `kIndex`). A class with a registry slot points at it from `kSlot`; a class without one
/// has no `kSlot`.
template <class Base, class... Classes>
class ThinFamily {
 public:
  static constexpr std::size_t kCount = sizeof...(Classes);

  /// The registry slot of row `i`, or nullptr (a class without a slot, or past the end).
  static engine::Ref<Base>* slot(std::size_t i) {
    static constexpr engine::Ref<Base>* kSlots[] = {slotOf<Classes>()...};
    return i < kCount ? kSlots[i] : nullptr;
  }
  /// The live object of row `i` (its class's registry slot), or nullptr.
  static Base* live(std::size_t i) {
    engine::Ref<Base>* s = slot(i);
    return s ? s->get() : nullptr;
  }
  /// Row `i`'s object wakes: it takes its class's registry slot, if the class has one.
  static void enrol(std::size_t i, Base* self) {
    if (engine::Ref<Base>* s = slot(i)) *s = self;
  }
  /// Adds the class of row `i` to `o`; an index past the end adds the last one.
  static Base& add(engine::GameObject& o, std::size_t i) {
    return addOneOf<Base, Classes...>(o, i);
  }

 private:
  template <class T>
  static constexpr engine::Ref<Base>* slotOf() {
    if constexpr (requires { T::kSlot; })
      return T::kSlot;
    else
      return nullptr;
  }
  static constexpr bool inOrder() {
    std::size_t i = 0;
    return ((static_cast<std::size_t>(Classes::kIndex) == i++) && ...);
  }
  static_assert(inOrder(), "each class stands at its row");
};

}  // namespace game
