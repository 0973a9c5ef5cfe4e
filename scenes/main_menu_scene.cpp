// The main menu scene "MainMenu".
#include "game/services/localization.h"
#include "game/services/music_manager.h"
#include "scenes/build_helpers.h"
#include "scenes/scenes.h"
#include "scenes/service_buttons.h"

namespace scenes {
namespace {

engine::GameObject& localized(engine::GameObject& parent, std::string name, float y,
                              std::string key, int fontSize) {
  engine::GameObject& o = label(parent, std::move(name), 0, y, 560, 80, "", fontSize);
  o.AddComponent<game::LocalizationText>().key = std::move(key);
  return o;
}

engine::GameObject& icon(engine::GameObject& parent, std::string name, float x,
                         engine::Color color) {
  engine::GameObject& o = uiRect(parent, std::move(name), x, 0, 96, 96);
  o.AddComponent<engine::Image>().color = color;
  o.AddComponent<engine::Button>();
  return o;
}

// The settings panel stays hidden until the main menu's settings button opens it. The music
// switch sits in it; its manager is on an object outside the panel, so the stored switch
// reaches the master volume from the menu's first frame, not only once the panel is opened.
void addSettings(engine::GameObject& ui) {
  engine::GameObject& panel = uiRect(ui, "SettingsPanel", 0, 0, 640, 720);
  panel.SetActive(false);
  localized(panel, "SettingsTitle", 280, "settings", 48);
  engine::GameObject& row = uiRect(panel, "MusicSwitch", 0, 80, 560, 120);
  localized(row, "MusicLabel", 0, "music", 36).transform().localPosition.x = -140;
  engine::GameObject& on = icon(row, "music_on", 160, {0.3f, 0.8f, 0.4f, 1});
  engine::GameObject& off = icon(row, "music_off", 160, {0.6f, 0.6f, 0.6f, 1});
  auto& music = ui.addChild("MusicManager").AddComponent<game::MusicManager>();
  music.music_on = &on;
  music.music_off = &off;
  // The shown icon is the state; pressing it switches to the other.
  on.GetComponent<engine::Button>()->bind(music, "setMusic", 0);
  off.GetComponent<engine::Button>()->bind(music, "setMusic", 1);
}

}  // namespace

void buildMainMenu(engine::Scene& scene) {
  camera(scene, 5);
  engine::GameObject& ui = canvas(scene, "Canvas");
  label(ui, "Title", 0, 400, 640, 120, "Fridge Fill", 64);
  addSettings(ui);
  addServiceButtons(ui);
}

}  // namespace scenes
