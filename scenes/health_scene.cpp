// The start-up notice scene "health".
#include "scenes/build_helpers.h"
#include "scenes/scenes.h"

namespace scenes {

void buildHealth(engine::Scene& scene) {
  camera(scene, 5);
  engine::GameObject& ui = canvas(scene, "Canvas");
  label(ui, "Notice", 0, 0, 640, 400, "");
}

}  // namespace scenes
