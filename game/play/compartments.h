// The eight compartments of the fridge: what differs between them, and where each one sits.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

/// The compartments in the order the close-all buttons close them.
enum class CompartmentId : uint8_t {
  topbox,
  topbox2,
  midbox1,
  midbox2,
  midbox3,
  bottombox1,
  bottombox2,
  bottombox3
};
inline constexpr int kCompartmentCount = 8;

constexpr uint8_t bit(CompartmentId c) {
  return static_cast<uint8_t>(1u << static_cast<unsigned>(c));
}

/// One compartment's names, its blocking list and the shelf it closes, in world units.
struct CompartmentTraits {
  CompartmentId id;
  std::string_view className;            ///< also its object's name
  std::string_view openField;            ///< its open flag ("istopbox")
  std::string_view openFlag, closeFlag;  ///< its animator's flags
  std::string_view closeOp;              ///< its close operation
  bool pressLog;                         ///< logs the destroy-after-click line on a press
  uint8_t blockedBy;  ///< opening is refused while any of these is open (bits of CompartmentId)
  float x, y, width, height;  ///< the shelf: centre and size in world units (z = 0)
};

namespace detail {
using C = CompartmentId;
constexpr uint8_t all() {
  return 0xFF;
}
constexpr uint8_t allBut(uint8_t m) {
  return static_cast<uint8_t>(all() & ~m);
}
}  // namespace detail

// Shelves: two in the top row, three each in the middle and bottom rows. The blocking lists are
// not symmetric: only the two top compartments are blocked by topbox2, and bottombox3 is not
// blocked by bottombox2 while bottombox2 is blocked by bottombox3.
inline constexpr std::array<CompartmentTraits, kCompartmentCount> kCompartments{{
    {detail::C::topbox, "topbox", "istopbox", "topboxOpen", "topboxClose", "TopboxAnimDisAble",
     false, detail::allBut(bit(detail::C::topbox)), -1.95f, 4.55f, 3.7f, 2.7f},
    {detail::C::topbox2, "topbox2", "istopbox2", "topboxOpen", "topboxClose", "Topbox2AnimDisAble",
     false, detail::allBut(bit(detail::C::topbox2)), 1.95f, 4.55f, 3.7f, 2.7f},
    {detail::C::midbox1, "midbox1", "ismidbox1", "midboxOpen1", "midboxClose1",
     "midbox1AnimDisAble", false, detail::allBut(bit(detail::C::midbox1) | bit(detail::C::topbox2)),
     -2.6f, 1.6f, 2.4f, 2.7f},
    {detail::C::midbox2, "midbox2", "ismidbox2", "midboxOpen2", "midboxClose2",
     "midbox2AnimDisAble", false, detail::allBut(bit(detail::C::midbox2) | bit(detail::C::topbox2)),
     0.0f, 1.6f, 2.4f, 2.7f},
    {detail::C::midbox3, "midbox3", "ismidbox3", "midboxOpen3", "midboxClose3",
     "midbox3AnimDisAble", false, detail::allBut(bit(detail::C::midbox3) | bit(detail::C::topbox2)),
     2.6f, 1.6f, 2.4f, 2.7f},
    {detail::C::bottombox1, "bottombox1", "isbottombox1", "bottomboxOpen1", "bottomboxClose1",
     "bottombox1AnimDisAble", true,
     detail::allBut(bit(detail::C::bottombox1) | bit(detail::C::topbox2)), -2.6f, -1.35f, 2.4f,
     2.7f},
    {detail::C::bottombox2, "bottombox2", "isbottombox2", "bottomboxOpen2", "bottomboxClose2",
     "bottombox2AnimDisAble", true,
     detail::allBut(bit(detail::C::bottombox2) | bit(detail::C::topbox2)), 0.0f, -1.35f, 2.4f,
     2.7f},
    {detail::C::bottombox3, "bottombox3", "isbottombox3", "bottomboxOpen2", "bottomboxClose2",
     "bottombox3AnimDisAble", true,
     detail::allBut(bit(detail::C::bottombox3) | bit(detail::C::topbox2) |
                    bit(detail::C::bottombox2)),
     2.6f, -1.35f, 2.4f, 2.7f},
}};

constexpr const CompartmentTraits& traits(CompartmentId c) {
  return kCompartments[static_cast<size_t>(c)];
}

/// The compartment of that class name, or nullptr.
constexpr const CompartmentTraits* compartmentByName(std::string_view name) {
  for (const CompartmentTraits& t : kCompartments)
    if (t.className == name) return &t;
  return nullptr;
}

}  // namespace game
