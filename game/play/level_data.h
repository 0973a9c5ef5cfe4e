// TEMPORARY stub until the level reader lands.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "game/common/item_kind.h"
#include "game/play/compartments.h"
namespace game {
struct SlotSpec {
  ItemKind kind;
  CompartmentId compartment;
  float x, y, w, h;
};
struct LevelData {
  std::string file;
  std::vector<SlotSpec> slots;
  std::vector<std::string> faults;
};
LevelData loadLevel(int layoutIndex);
}  // namespace game
