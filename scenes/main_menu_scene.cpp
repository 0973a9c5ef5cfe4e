// The main menu scene "MainMenu".
#include <string>

#include "game/frontend/level_select_btn.h"
#include "game/frontend/main_menu.h"
#include "game/services/localization.h"
#include "game/services/music_manager.h"
#include "scenes/build_helpers.h"
#include "scenes/scenes.h"
#include "scenes/service_buttons.h"

namespace scenes {
using engine::Color;
using engine::GameObject;

namespace {

constexpr int kLevelColumns = 4;
constexpr float kLevelSpacing = 140;

GameObject& localized(GameObject& parent, std::string name, float y, std::string key,
                      int fontSize) {
  GameObject& o = label(parent, std::move(name), 0, y, 560, 80, "", fontSize);
  o.AddComponent<game::LocalizationText>().key = std::move(key);
  return o;
}

GameObject& icon(GameObject& parent, std::string name, float x, std::string_view picture) {
  GameObject& o = artRect(parent, std::move(name), x, 0, 96, 96, picture);
  o.AddComponent<engine::Button>();
  return o;
}

// A button bound to one of the menu's handlers, with a localized caption when `key` is given
// and a small picture at its left end when `symbol` is.
GameObject& menuButton(GameObject& parent, game::MainMenu& menu, std::string name,
                       const char* handler, float x, float y, std::string key,
                       std::string_view symbol = {}) {
  GameObject& b = uiRect(parent, std::move(name), x, y, 240, 90);
  artImage(b, "art/button_yellow");
  b.AddComponent<engine::Button>().bind(menu, handler);
  if (!key.empty()) {
    // Beside the picture, when there is one, so a long caption does not run under it.
    GameObject& caption = symbol.empty() ? label(b, "Label", 0, 0, 220, 70, "", 32)
                                         : label(b, "Label", 26, 0, 168, 70, "", 32);
    caption.AddComponent<game::LocalizationText>().key = std::move(key);
  }
  if (!symbol.empty()) artRect(b, "Icon", -84, 2, 56, 56, symbol);
  return b;
}

// The settings panel stays hidden until the main menu's settings button opens it. The music
// switch sits in it; its manager is on an object outside the panel, so the stored switch
// reaches the master volume from the menu's first frame, not only once the panel is opened.
GameObject& addSettings(GameObject& ui) {
  // Below the game's name, which stays in sight above it.
  GameObject& panel = uiRect(ui, "SettingsPanel", 0, 0, 640, 560);
  // Modal: while it shows, the menu beneath it takes no taps and no back key.
  artImage(panel, "art/panel").blocksTaps = true;
  panel.SetActive(false);
  localized(panel, "SettingsTitle", 232, "settings", 48);
  GameObject& row = uiRect(panel, "MusicSwitch", 0, 60, 560, 120);
  atX(localized(row, "MusicLabel", 0, "music", 36), -140);
  GameObject& on = icon(row, "music_on", 160, "art/music_on");
  GameObject& off = icon(row, "music_off", 160, "art/music_off");
  auto& music = ui.addChild("MusicManager").AddComponent<game::MusicManager>();
  music.music_on = &on;
  music.music_off = &off;
  // The shown icon is the state; pressing it switches to the other.
  on.GetComponent<engine::Button>()->bind(music, "setMusic", 0);
  off.GetComponent<engine::Button>()->bind(music, "setMusic", 1);
  return panel;
}

// The level-select panel: the 20 level buttons in level order, four to a row, each with its
// number and a lock (shown until the buttons' first fixed step says otherwise), and the back
// button. It is stored open so that the buttons are created with the scene; the menu hides it
// on its first frame.
GameObject& addLevelSelect(GameObject& ui, game::MainMenu& menu) {
  GameObject& panel = uiRect(ui, "LevelMenu", 0, 0, 720, 1280);
  // Opaque: the menu's own buttons must not show through the grid; modal: nor take its taps.
  auto& backdrop = panel.AddComponent<engine::Image>();
  backdrop.color = Color{0.2f, 0.35f, 0.5f, 1};
  backdrop.blocksTaps = true;
  tint(localized(panel, "LevelTitle", 500, "level", 48), kLightText);
  GameObject& grid = uiRect(panel, "Levels", 0, 60, 560, 700);
  for (int level = 1; level <= 20; ++level) {
    const int i = level - 1;
    const float x = (static_cast<float>(i % kLevelColumns) - 1.5f) * kLevelSpacing;
    const float y = (2.0f - static_cast<float>(i / kLevelColumns)) * kLevelSpacing;
    GameObject& b = uiRect(grid, "Level" + std::to_string(level), x, y, 110, 110);
    artImage(b, "art/level_tile");
    auto& select = b.AddComponent<game::LevelSelectBtn>();
    b.AddComponent<engine::Button>().bind(select, "LoadSelectScene");
    select.levelName = level;
    // The number in the upper part of the tile, the lock's badge in the corner below it.
    select.buttonNum = label(b, "Num", 0, 16, 100, 60, "", 40).GetComponent<engine::Text>();
    GameObject& lock = artRect(b, "Lock", 0, 0, 110, 110, "art/lock");
    artRect(lock, "Badge", 36, -36, 34, 34, "art/lock_badge");
    select.lockImg = &lock;
  }
  // The back key leaves the level grid while it shows.
  menuButton(panel, menu, "BackBtn", "OnBackBtnClick", 0, -480, "back", "art/back")
      .GetComponent<engine::Button>()
      ->backKey = true;
  return panel;
}

}  // namespace

void buildMainMenu(engine::Scene& scene) {
  camera(scene, 5);
  GameObject& ui = canvas(scene, "Canvas");
  auto& menu = scene.create("MainMenu").AddComponent<game::MainMenu>();
  GameObject& title = tint(label(ui, "Title", 0, 400, 640, 120, "Fridge Fill", 72), kGoldText);
  title.AddComponent<game::LocalizationText>().key = "title";

  // The coin counter and the coin order beside it.
  GameObject& coins = uiRect(ui, "Coins", -120, 580, 400, 80);
  artRect(coins, "CoinIcon", -200, 0, 60, 60, "art/coin");
  atX(tint(localized(coins, "CoinsLabel", 0, "coins", 32), kLightText), -120);
  menu.coinsText = tint(label(coins, "CoinsText", 40, 0, 200, 70, "0", 40), kGoldText)
                       .GetComponent<engine::Text>();
  GameObject& order = menuButton(coins, menu, "OrderBtn", "OnOrderBtnClick", 220, 0, "");
  order.GetComponent<engine::RectTransform>()->width = 100;
  order.GetComponent<engine::Image>()->sprite = engine::Resources::artSprite("art/button_small");
  caption(order, "Label", 0, 0, 100, 70, "buy_coins", 32);

  // The sound switch: the shown icon is the state, and either one flips it.
  GameObject& sound = uiRect(ui, "SoundSwitch", 0, -420, 560, 120);
  atX(tint(localized(sound, "SoundLabel", 0, "sound", 36), kLightText), -140);
  GameObject& on = icon(sound, "soundON", 160, "art/sound_on");
  GameObject& off = icon(sound, "soundOFF", 160, "art/sound_off");
  on.GetComponent<engine::Button>()->bind(menu, "OnSoundBtnClick");
  off.GetComponent<engine::Button>()->bind(menu, "OnSoundBtnClick");
  menu.soundON = &on;
  menu.soundOFF = &off;

  menuButton(ui, menu, "StartBtn", "OnPlayBtnClick", 0, 100, "play", "art/play");
  // Straight into the level last chosen: the scene after this one in build order.
  GameObject& resume = menuButton(ui, menu, "ContinueBtn", "OnClickSound", 0, -20, "resume");
  resume.GetComponent<engine::Button>()->bind(menu, "PlayBtn");
  menuButton(ui, menu, "SettingBtn", "OnSettingBtnClick", 0, -140, "settings", "art/settings");

  GameObject& settings = addSettings(ui);
  // The back key closes the settings panel while it shows.
  menuButton(settings, menu, "CloseBtn", "CloseSettingMenu", 0, -180, "back", "art/close")
      .GetComponent<engine::Button>()
      ->backKey = true;
  menu.settingMenu = &settings;
  menu.levelMenu = &addLevelSelect(ui, menu);
  addServiceButtons(ui);
}

}  // namespace scenes
