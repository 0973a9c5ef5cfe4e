// The start-up notice and main menu scenes (their content grows with the front end).
#include "scenes/build_helpers.h"
#include "scenes/publisher_objects.h"
#include "scenes/scenes.h"

namespace scenes {

void buildHealth(engine::Scene& scene) {
  addPublisherObjects(scene);
  camera(scene, 5);
  engine::GameObject& ui = canvas(scene, "Canvas");
  label(ui, "Notice", 0, 0, 640, 400, "");
}

void buildMainMenu(engine::Scene& scene) {
  addPublisherObjects(scene);
  camera(scene, 5);
  engine::GameObject& ui = canvas(scene, "Canvas");
  label(ui, "Title", 0, 400, 640, 120, "Fridge Fill", 64);
}

}  // namespace scenes
