// The main menu's counter, panels, sound switch and coin order.
#include "game/frontend/main_menu.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui.h"
#include "game/common/game_calls.h"
#include "game/common/game_state.h"
#include "game/publisher/constant.h"
#include "game/publisher/reward_controller.h"
#include "game/services/audio_manager.h"
#include "game/services/saved_state.h"

namespace game {

engine::Ref<MainMenu> MainMenu::Instance;

namespace {
constexpr int kCountStep = 10;
constexpr float kCountStepSeconds = 0.025f;
// Each visit counts the last coins of the balance up again.
constexpr int kCountedOnVisit = 200;
constexpr int kOrderNumber = 0;
constexpr std::string_view kFreeCoinsPanel = "FreeCoinsReward";
constexpr std::string_view kUnlockLevelPanel = "UnlockLevelReward";

engine::PrefStore& prefs() {
  return engine::Engine::current().prefs();
}

int balance() {
  return prefs().getInt(saved::kCoins, saved::kCoinsDefault);
}

}  // namespace

void MainMenu::Awake() {
  Instance = this;
  // An order the host delivered again while the game was away: the coins first, then the mark.
  const std::string mark = saved::budanKey("0");
  if (prefs().getInt(mark) == 1) {
    saved::addCoins(saved::kCoinsOrder);
    UpdateUI();
    prefs().setInt(mark, 0);
  }
}

void MainMenu::Start() {
  show(levelMenu, false);
  show(settingMenu, false);
  const int coins = balance();
  currCoins = coins < kCountedOnVisit ? coins : coins - kCountedOnVisit;
  reportState(state::kMainMenu, kFreeCoinsPanel);
  UpdateUI();
  // After the refresh: on a launch's first visit the counter's "Coins" stays silent, since
  // effects wait for the switch to be applied once.
  applySoundSwitch();
}

void MainMenu::UpdateUI() {
  engine::Text* label = coinsText.get();
  if (label && label->text == std::to_string(balance())) return;
  StartCoroutine(CountCoins());
}

engine::Routine MainMenu::CountCoins() {
  playSound("Coins");
  // The balance is read again at every test: an addition meanwhile lengthens the run.
  while (currCoins < balance()) {
    currCoins = saved::saturatingAdd(currCoins, kCountStep);
    showCoins();
    co_await engine::WaitForSecondsRealtime{kCountStepSeconds};
  }
  while (currCoins > balance()) {
    currCoins = saved::saturatingAdd(currCoins, -kCountStep);
    showCoins();
    co_await engine::WaitForSecondsRealtime{kCountStepSeconds};
  }
  currCoins = balance();
  showCoins();
}

void MainMenu::showCoins() {
  if (engine::Text* label = coinsText.get()) label->text = std::to_string(currCoins);
}

void MainMenu::applySoundSwitch() {
  AudioManager* sound = AudioManager::instance.get();
  if (!sound) {
    engine::Log::error("MainMenu: no AudioManager for the sound switch");
    return;
  }
  sound->IsSoundPlay(prefs().getInt(saved::kSound, saved::kSoundDefault) != 0);
  const bool on = sound->IsSoundPlay();
  show(soundON, on);
  show(soundOFF, !on);
}

void MainMenu::OnPlayBtnClick() {
  playSound("Click");
  show(levelMenu, true);
  const int unlocked = prefs().getInt(saved::kUnlockLevel, saved::kUnlockLevelDefault);
  // With every level unlocked there is nothing left to offer.
  reportState(state::kLevelSelect,
              unlocked <= saved::kUnlockOfferMax ? kUnlockLevelPanel : std::string_view());
}

void MainMenu::OnSettingBtnClick() {
  playSound("Click");
  show(settingMenu, true);
  reportState(state::kSettings, {});
}

void MainMenu::OnBackBtnClick() {
  playSound("Click");
  show(levelMenu, false);
  reportState(state::kMainMenu, kFreeCoinsPanel);
}

void MainMenu::CloseSettingMenu() {
  playSound("Click");
  show(settingMenu, false);
  reportState(state::kMainMenu, {});
}

void MainMenu::OnSoundBtnClick() {
  const int stored = prefs().getInt(saved::kSound, saved::kSoundDefault);
  prefs().setInt(saved::kSound, stored != 0 ? 0 : 1);
  applySoundSwitch();
}

void MainMenu::OnClickSound() {
  playSound("Click");
}

void MainMenu::PlayBtn() {
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneBuildIndex() + 1);
}

void MainMenu::OnOrderBtnClick() {
  Constant* bridge = Constant::instance.get();
  if (!bridge) {
    engine::Log::error("MainMenu: no live Constant for the coin order");
    return;
  }
  // The completion may come after the menu is gone: it reaches the menu of the moment, if any.
  bridge->pay(kOrderNumber, [] {
    saved::addCoins(saved::kCoinsOrder);
    if (MainMenu* menu = Instance.get()) menu->UpdateUI();
  });
}

void MainMenu::describe(engine::Inspector& in) {
  in.field("levelMenu", levelMenu);
  in.field("settingMenu", settingMenu);
  in.field("soundON", soundON);
  in.field("soundOFF", soundOFF);
  in.field("coinsText", coinsText);
  in.field("currCoins", currCoins);
  in.method("UpdateUI", &MainMenu::UpdateUI);
  in.method("OnPlayBtnClick", &MainMenu::OnPlayBtnClick);
  in.method("OnSettingBtnClick", &MainMenu::OnSettingBtnClick);
  in.method("OnBackBtnClick", &MainMenu::OnBackBtnClick);
  in.method("CloseSettingMenu", &MainMenu::CloseSettingMenu);
  in.method("OnSoundBtnClick", &MainMenu::OnSoundBtnClick);
  in.method("OnClickSound", &MainMenu::OnClickSound);
  in.method("PlayBtn", &MainMenu::PlayBtn);
  in.method("OnOrderBtnClick", &MainMenu::OnOrderBtnClick);
}

}  // namespace game
