// Level set-up on the first frame of the play scene.
#include "game/play/game_manger.h"

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/render.h"
#include "game/play/level_data.h"
#include "game/services/saved_state.h"

namespace game {

engine::Ref<GameManger> GameManger::_GameManger;

// Light grey, cyan, violet, orange, dark grey and white.
const std::array<FridgeLook, 6> kFridgeLooks = {{
    {engine::Color::from8(204, 204, 204), "art/fridge_back_grey", {5, 3, 4, 1, 2, 0}},
    {engine::Color::from8(0, 204, 204), "art/fridge_back_cyan", {5, 3, 4, 1, 2, 0}},
    {engine::Color::from8(204, 80, 204), "art/fridge_back_violet", {2, 3, 4, 1, 5, 0}},
    {engine::Color::from8(204, 80, 20), "art/fridge_back_orange", {1, 0, 4, 2, 5, 3}},
    {engine::Color::from8(80, 80, 80), "art/fridge_back_dark", {4, 1, 2, 3, 5, 0}},
    {engine::Color::from8(255, 255, 255), "art/fridge_back_white", {2, 5, 0, 3, 4, 1}},
}};

int layoutForLevel(int level, int sceneValue) {
  // Truncating: the remainder has the sign of the level, and a negative one keeps the scene's
  // value. Remainder 1 shows the first layout, 2 the second, ... and 0 the last.
  const int r = level % kLayoutCount;
  if (r < 0) return sceneValue;
  return (r + kLayoutCount - 1) % kLayoutCount;
}

void GameManger::Awake() {
  _GameManger = this;
}

namespace {
// A missing entry is a scene fault; say which one once and leave that entry alone.
engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& list, size_t i,
                          const char* what) {
  engine::GameObject* o = i < list.size() ? list[i].get() : nullptr;
  if (!o)
    engine::Log::error(std::string("GameManger: ") + what + " entry " + std::to_string(i) +
                       " is missing");
  return o;
}
}  // namespace

void GameManger::Start() {
  LevelNumber = layoutForLevel(saved::currentLevel(), LevelNumber);
  if (LevelNumber >= 0)
    if (engine::GameObject* layout = entry(Levels, static_cast<size_t>(LevelNumber), "Levels"))
      layout->SetActive(true);

  RandNum = engine::Random::Range(0, static_cast<int>(kFridgeLooks.size()));
  const FridgeLook& look = kFridgeLooks[static_cast<size_t>(RandNum)];
  for (size_t i = 0; i < 4; ++i) {
    engine::GameObject* part = entry(FridgeColor, i, "FridgeColor");
    if (!part) continue;
    if (auto* mr = part->GetComponent<engine::MeshRenderer>()) {
      mr->color = look.color;
      // A part the scene gave a picture shows the picture drawn in the look's colour.
      if (mr->art) mr->art = engine::Resources::artSprite(look.art);
    } else {
      engine::Log::error("GameManger: FridgeColor entry " + std::to_string(i) +
                         " has no mesh renderer");
    }
  }
  for (size_t p = 0; p < look.boxAtPosition.size(); ++p) {
    engine::GameObject* box = entry(ItemBox, static_cast<size_t>(look.boxAtPosition[p]), "ItemBox");
    engine::GameObject* pos = entry(ItemBoxPos, p, "ItemBoxPos");
    if (box && pos) box->transform().setPosition(pos->transform().position());
  }
}

void GameManger::describe(engine::Inspector& in) {
  in.field("Levels", Levels);
  in.field("RandNum", RandNum);
  in.field("LevelNumber", LevelNumber);
  in.field("FridgeColor", FridgeColor);
  in.field("ItemBox", ItemBox);
  in.field("ItemBoxPos", ItemBoxPos);
}

}  // namespace game
