// Level layouts: the slots of each play layout, read from a JSON resource ("levels/level1.json").
//
// The three packaged layouts, written by tools/make_levels.py: "Pairs" (twelve two-slot overlaps;
// all six kinds can be filled), "Chains" (rows in which each slot overlaps the next; one kind has
// to stop short of nine) and "Clusters" (three kinds on one spot; 100 points at best even before
// the cap, nothing to spare). Every slot stands on something: its bottom is on its compartment's
// floor or on one of the compartment's racks (within kRestTolerance), and every rack holds a
// slot. "Pairs" and "Chains" have three rows a compartment (the floor and racks at -0.45 and
// 0.45), "Clusters" two (the floor and a rack at 0). The tests check that each reaches 100, that
// careless play stays below and that nothing stands on nothing; `make_levels.py --check` reports
// the same figures and warns about a slot standing on nothing or a rack holding nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "game/common/item_kind.h"
#include "game/play/compartments.h"

namespace game {

/// The play scene's layouts, indexed 0, 1, 2; layout i is the resource "levels/level<i+1>.json".
inline constexpr int kLayoutCount = 3;

/// Depth of every slot's world box: z runs from -kSlotBoxDepth / 2 to +kSlotBoxDepth / 2 for all
/// slots alike, so two slots overlap exactly when their x and y ranges do.
inline constexpr float kSlotBoxDepth = 0.5f;

/// How far a slot may reach past its shelf's edge and still count as inside (world units), so
/// that hand-written decimals which meet the edge exactly are not refused for their rounding.
inline constexpr float kShelfTolerance = 1e-4f;

/// How far a slot's bottom may be from the floor or rack it stands on (world units): the tool
/// writes centres with four decimals, so a bottom meets its surface to within float rounding.
inline constexpr float kRestTolerance = 1e-4f;

/// One ghost item position of a layout.
struct SlotSpec {
  ItemKind kind;
  CompartmentId compartment;
  float x, y;  ///< the slot's centre, offset from its compartment shelf's centre (world units)
  float w, h;  ///< its size (world units)
};

/// A rack of a layout: a thin shelf across a compartment, drawn by the play scene, that slots
/// stand on (the lowest ones stand on the compartment's floor, its bottom edge). Presentation
/// only: nothing collides with it.
struct RackSpec {
  CompartmentId compartment;
  float height;  ///< its top, where slots rest, offset from the shelf's centre (world units)
};

/// The slot's centre in the world (z = 0).
engine::Vector3 worldCenter(const SlotSpec& slot);
/// The slot's box in the world: centre ± size / 2 in x and y, depth kSlotBoxDepth.
engine::Aabb worldBox(const SlotSpec& slot);

/// What a layout resource held: the slots that could be read and what was wrong with the rest.
struct LevelData {
  std::string file;                 ///< the resource path or file name the data came from
  std::vector<SlotSpec> slots;      ///< in file order; faulty slots are left out
  std::vector<RackSpec> racks;      ///< in file order; faulty racks are left out
  std::vector<std::string> faults;  ///< one line each: "FILE: slot N: what (left out)",
                                    ///< "FILE: rack N: what (left out)", "FILE: what (nothing
                                    ///< read)" or "FILE: \"racks\" is not a list (no racks read)"
};

/// The scene's name of each slot, in file order: its kind's tag and its place among the slots of
/// that kind, from 1 ("coke3").
std::vector<std::string> slotNames(const LevelData& level);

/// Reads a layout. The text is one JSON object whose "slots" member is a list of slot objects:
///   {"kind": "coke", "compartment": "midbox1", "position": [-0.6, 0.5], "size": [0.5, 0.8]}
/// with a kind tag, a compartment class name, the centre's offset from the shelf's centre and the
/// width and height, in world units. Other members, at the top or in a slot, are ignored (room for
/// a "name" or notes). Slots are numbered from 1 in the faults. A slot that is not an object, has
/// a member missing or of the wrong type, an unknown kind or compartment, a non-finite number, a
/// size that is not positive, or a box reaching outside its shelf (beyond kShelfTolerance) is
/// left out with one fault (the first thing found wrong with it); the others are kept. Text that
/// holds a NUL byte anywhere or is not JSON (both with line and column), a top level that is not
/// an object, and "slots" missing or not a list give one fault and no slots. A leading UTF-8 byte
/// order mark and CRLF line ends read as plain JSON. An optional "racks" member lists the racks:
///   {"compartment": "midbox1", "height": -0.45}
/// with a compartment class name and the height of the rack's top from the shelf's centre. A rack
/// that is not an object, has a member missing or of the wrong type, an unknown compartment, a
/// height that is not finite or not strictly between the compartment's floor and top is left out
/// with one fault ("rack N: ..."); "racks" that is not a list is one fault and no racks. Never
/// throws on any input.
LevelData parseLevel(std::string_view text, std::string_view fileName);

/// The resource path of a layout: 0 → "levels/level1.json".
std::string layoutResource(int layoutIndex);

/// Reads a packaged layout resource (engine::Resources) and logs each fault as one [error] line;
/// a missing resource is one [error] and no slots.
LevelData loadLevelResource(std::string_view resourcePath);

/// The layout of that index (0 to kLayoutCount - 1), as loadLevelResource reads it; an index
/// outside the range is one [error] and no slots.
LevelData loadLevel(int layoutIndex);

}  // namespace game
