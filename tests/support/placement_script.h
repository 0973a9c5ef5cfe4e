// Script lines that play a list of placements through the play scene, as a player would.
#pragma once

#include <string>
#include <vector>

#include "game/common/item_kind.h"
#include "game/play/compartments.h"
#include "game/play/level_data.h"

namespace testing_support {

/// Sets the placed counts in basket order (coke, drink, ice cream, sandwich, strawberry, coconut
/// cream; fewer leave the rest as they are) and runs a frame, in which scoring reads them.
inline std::string countsScript(const std::vector<int>& n) {
  std::string s;
  for (size_t i = 0; i < n.size(); ++i) {
    const game::ItemKindTraits& k = game::kItemKinds[i];
    s += "set " + std::string(k.basketClass) + " " + std::string(k.countField) + " " +
         std::to_string(n[i]) + "\n";
  }
  return s + "frames 1\n";
}

/// Presses each placement's compartment (closing the open one first with the close button)
/// and basket when they change, then its slot, for layout `layout` (0..2) of the play scene.
/// Slot objects carry the names game::slotNames gives them ("coke3").
inline std::string placementScript(const game::LevelData& data, const std::vector<int>& placement,
                                   int layout) {
  const std::vector<std::string> names = game::slotNames(data);
  const std::string level = "Levels/Level" + std::to_string(layout + 1) + "/";
  std::string script;
  int open = -1, kind = -1;
  for (int i : placement) {
    const game::SlotSpec& s = data.slots[static_cast<size_t>(i)];
    if (static_cast<int>(s.compartment) != open) {
      if (open >= 0) script += "click BoxOffBtn\n";
      script += "press " + std::string(game::traits(s.compartment).className) + "\n";
      open = static_cast<int>(s.compartment);
    }
    if (static_cast<int>(s.kind) != kind) {
      script += "press " + std::string(game::traits(s.kind).basketClass) + "\n";
      kind = static_cast<int>(s.kind);
    }
    script += "press " + level + names[static_cast<size_t>(i)] + "\n";
  }
  return script;
}

}  // namespace testing_support
