// TEMPORARY stub until the level reader lands.
#include "game/play/level_data.h"
#include <nlohmann/json.hpp>
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
namespace game {
LevelData loadLevel(int layoutIndex) {
  LevelData d;
  d.file = "levels/level" + std::to_string(layoutIndex + 1) + ".json";
  auto text = engine::Resources::loadText(d.file);
  if (!text) {
    engine::Log::error(d.file + ": missing");
    return d;
  }
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.contains("slots")) {
    engine::Log::error(d.file + ": bad");
    return d;
  }
  for (auto& s : j["slots"]) {
    const ItemKindTraits* k = kindByTag(s.value("kind", ""));
    const CompartmentTraits* c = compartmentByName(s.value("compartment", ""));
    if (!k || !c) continue;
    d.slots.push_back(
        {k->kind, c->id, s["position"][0], s["position"][1], s["size"][0], s["size"][1]});
  }
  return d;
}
}  // namespace game
