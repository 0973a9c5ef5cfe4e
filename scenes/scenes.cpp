// Scene registration in build order.
#include "scenes/scenes.h"

namespace scenes {

void registerScenes(engine::Engine& engine) {
  engine.registerScene("health", buildHealth);
  engine.registerScene("MainMenu", buildMainMenu);
  engine.registerScene("GamePlay", buildGamePlay);
}

}  // namespace scenes
