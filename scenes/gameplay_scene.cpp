// The play scene: the fridge, its three level layouts, the item boxes and their positions.
#include "game/play/game_manger.h"
#include "scenes/build_helpers.h"
#include "scenes/scenes.h"

namespace scenes {
using engine::Color;
using engine::Shape;
using engine::Vector3;

namespace {
// World layout (camera half-height 5): the fridge fills the upper screen, the boxes sit below.
constexpr float kBoxRowY = -3.9f;
constexpr float kBoxSpacing = 0.9f;
const Color kStoredFridgeColour{0.8f, 0.8f, 0.8f, 1};  // replaced on the first frame
}  // namespace

void buildGamePlay(engine::Scene& scene) {
  camera(scene, 5);

  engine::GameObject& fridge = scene.create("Fridge");
  fridge.transform().localPosition = {0, 0.6f, 0};
  std::vector<engine::Ref<engine::GameObject>> body = {
      &shape(fridge, "FridgeBack", Shape::RoundedBox, {0, 0, 0.5f}, {4.4f, 7.6f, 0.2f},
             kStoredFridgeColour),
      &shape(fridge, "FridgeSideLeft", Shape::Box, {-2.15f, 0, 0}, {0.1f, 7.6f, 1},
             kStoredFridgeColour),
      &shape(fridge, "FridgeSideRight", Shape::Box, {2.15f, 0, 0}, {0.1f, 7.6f, 1},
             kStoredFridgeColour),
      &shape(fridge, "FridgeTop", Shape::Box, {0, 3.75f, 0}, {4.4f, 0.1f, 1}, kStoredFridgeColour),
  };

  // Three level layouts, stored hidden; set-up shows the one of the saved level.
  engine::GameObject& levels = scene.create("Levels");
  levels.transform().localPosition = {0, 0.6f, 0};
  std::vector<engine::Ref<engine::GameObject>> layouts;
  for (int i = 1; i <= 3; ++i) {
    engine::GameObject& layout = levels.addChild("Level" + std::to_string(i));
    layout.SetActive(false);
    layouts.emplace_back(&layout);
  }

  // Six item boxes in a row under the fridge and the six positions they are dealt onto.
  engine::GameObject& boxes = scene.create("ItemBoxes");
  engine::GameObject& positions = scene.create("ItemBoxPositions");
  std::vector<engine::Ref<engine::GameObject>> itemBoxes, itemBoxPos;
  for (int i = 0; i < 6; ++i) {
    float x = (static_cast<float>(i) - 2.5f) * kBoxSpacing;
    itemBoxes.emplace_back(&shape(boxes, "ItemBox" + std::to_string(i + 1), Shape::RoundedBox,
                                  {x, kBoxRowY, 0}, {0.8f, 0.8f, 0.8f},
                                  Color{0.93f, 0.86f, 0.7f, 1}));
    itemBoxPos.emplace_back(
        &marker(positions, "ItemBoxPos" + std::to_string(i + 1), {x, kBoxRowY, 0}));
  }

  engine::GameObject& manager = scene.create("GameManger");
  auto& gm = manager.AddComponent<game::GameManger>();
  gm.Levels = layouts;
  gm.FridgeColor = body;
  gm.ItemBox = itemBoxes;
  gm.ItemBoxPos = itemBoxPos;
}

}  // namespace scenes
