// Level set-up: shows the saved level's layout, colours the fridge, arranges the item boxes.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/common/item_kind.h"

namespace game {

/// One row of the colour table: the fridge colour, the picture of a body part that shows one in
/// that colour, and which box goes on each position.
struct FridgeLook {
  engine::Color color;
  std::string_view art;
  std::array<int, kItemKindCount> boxAtPosition;  ///< ItemBox index placed on ItemBoxPos p
};

/// The six looks, indexed by the drawn arrangement number.
extern const std::array<FridgeLook, 6> kFridgeLooks;

/// The layout index for a saved level: remainder 0 → 2, 1 → 0, 2 → 1; negative levels give a
/// negative remainder and keep `sceneValue`.
int layoutForLevel(int level, int sceneValue);

/// The play scene's set-up component. Everything happens on its first frame.
///
/// The first frame: the layout from "Current_Level" (`layoutForLevel`), a draw of 0..5 from the
/// shared generator choosing the look, the look's colour on the four body parts (a part the scene
/// gave art gets the look's picture, `art/fridge_back_<look>`) and its box arrangement; the item
/// boxes it deals onto the six positions are the six baskets. A missing array entry is one
/// `[error]` and skipped.
class GameManger final : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> Levels;
  int RandNum = 0;
  int LevelNumber = 0;
  std::vector<engine::Ref<engine::GameObject>> FridgeColor;
  std::vector<engine::Ref<engine::GameObject>> ItemBox;
  std::vector<engine::Ref<engine::GameObject>> ItemBoxPos;

  static engine::Ref<GameManger> _GameManger;

  void Awake() override;
  void Start() override;
  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "GameManger"; }
};

}  // namespace game
