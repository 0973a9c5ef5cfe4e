// Scene registration in build order.
#include "scenes/scenes.h"

namespace scenes {

namespace {
// One table feeds both registration, in its order, and the name check, so the two cannot disagree.
struct SceneInfo {
  std::string_view name;
  void (*build)(engine::Scene&);
};
constexpr SceneInfo kBuild[] = {
    {"health", buildHealth}, {"MainMenu", buildMainMenu}, {"GamePlay", buildGamePlay}};
}  // namespace

void registerScenes(engine::Engine& engine) {
  for (const SceneInfo& s : kBuild) engine.registerScene(std::string(s.name), s.build);
}

bool isScene(std::string_view name) {
  // The match is exact, including case: "mainmenu" is not found.
  for (const SceneInfo& s : kBuild)
    if (s.name == name) return true;
  return false;
}

}  // namespace scenes
