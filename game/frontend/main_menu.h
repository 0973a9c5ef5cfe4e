// The main menu: the coin counter, the level-select and settings panels, the sound switch and
// the coin order.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

/// The hub of the game. Shows the "Coins" balance with a counter that steps toward it in real
/// time, opens and closes its two panels (each change reported to the router with a game-state
/// code), switches the sound and starts the host-side coin order.
///
/// Creation grants a re-delivered order when "budan0" is 1: 500 coins, a counter refresh, then
/// the mark cleared. The first frame reports code 1 with "FreeCoinsReward" and calls `UpdateUI`
/// before it applies the sound switch, so a launch's first count is silent; a balance below 200
/// starts the counter at the balance. The counter steps 10 at a time up, then down, then shows
/// the exact balance. Play offers "UnlockLevelReward" while "UnlockLevel" is at most 19. An
/// order's completion refreshes the menu of the moment through `Instance`.
class MainMenu final : public engine::Component {
 public:
  /// The menu created last; the free-coins reward refreshes the counter through it.
  static engine::Ref<MainMenu> Instance;

  engine::Ref<engine::GameObject> levelMenu;    ///< the level-select panel
  engine::Ref<engine::GameObject> settingMenu;  ///< the settings panel
  engine::Ref<engine::GameObject> soundON;      ///< shown while the sound switch is on
  engine::Ref<engine::GameObject> soundOFF;     ///< shown while the sound switch is off
  engine::Ref<engine::Text> coinsText;          ///< the coin counter
  int currCoins = 0;                            ///< what the counter shows or is stepping from

  /// Takes the registry slot and grants a re-delivered order 0 ("budan0").
  void Awake() override;
  /// Hides both panels, starts the counter 200 below the balance, reports code 1 and applies
  /// the sound switch.
  void Start() override;

  /// Starts a count sequence when the counter's text is not the stored balance. Every call
  /// that finds a difference starts its own; running sequences share `currCoins`.
  void UpdateUI();

  /// Play: "Click", the level-select panel, code 3 (with the unlock-levels panel while levels
  /// are left to unlock).
  void OnPlayBtnClick();
  /// Settings: "Click", the settings panel, code 5.
  void OnSettingBtnClick();
  /// Back from level select: "Click", the panel hidden, code 1 with the free-coins panel.
  void OnBackBtnClick();
  /// Close of the settings panel: "Click", the panel hidden, code 1.
  void CloseSettingMenu();
  /// Flips the stored sound switch and both icons; plays nothing of its own.
  void OnSoundBtnClick();
  /// A plain click sound.
  void OnClickSound();
  /// Loads the scene after this one in build order.
  void PlayBtn();
  /// Asks the host for coin order 0; its completion adds 500 coins and refreshes the counter.
  void OnOrderBtnClick();

  /// One run of the counter toward the balance, one step of 10 per 0.025 s of real time.
  engine::Routine CountCoins();

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "MainMenu"; }

 private:
  // Writes the stored "Sound" to the sound manager and shows the icon of what it then says.
  void applySoundSwitch();
  void showCoins();
};

}  // namespace game
