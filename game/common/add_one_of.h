// Adds one of a family's thin classes to an object, chosen by the family's index.
#pragma once

#include <cstddef>

#include "engine/core/game_object.h"

namespace game {

/// Adds the `index`-th class of `Ts` (all deriving from `Base`) to `o`; an index past the end
/// adds the last one.
template <class Base, class... Ts>
Base& addOneOf(engine::GameObject& o, std::size_t index) {
  using Adder = Base& (*)(engine::GameObject&);
  static constexpr Adder kAdders[] = {
      +[](engine::GameObject& g) -> Base& { return g.AddComponent<Ts>(); }...};
  constexpr std::size_t kCount = sizeof...(Ts);
  return kAdders[index < kCount ? index : kCount - 1](o);
}

}  // namespace game
