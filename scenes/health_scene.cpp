// The start-up notice scene "health".
#include "game/frontend/health.h"
#include "game/services/localization.h"
#include "scenes/build_helpers.h"
#include "scenes/scenes.h"

namespace scenes {

void buildHealth(engine::Scene& scene) {
  camera(scene, 5);
  // The notice's component comes before the notice's text, so it stores the launch language
  // before the text first asks for one.
  auto& notice = scene.create("Health").AddComponent<game::Health>();
  engine::GameObject& ui = canvas(scene, "Canvas");
  engine::GameObject& text = tint(label(ui, "Notice", 0, 0, 600, 400, "", 32), kLightText);
  text.AddComponent<game::LocalizationText>().key = "notice";
  notice.health = &text;
}

}  // namespace scenes
