// The play scene's HUD and level-flow component: its references, score state and flags, and its
// first-frame work.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/common/action_event.h"
#include "game/common/item_kind.h"
#include "game/common/scoring.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

/// HUD references, score state and level flags of one load of the play scene; the scoring
/// every frame, the end of a level and the in-level buttons' handlers.
///
/// The first frame resets the threshold flags and `CheckItem`, writes the level label (" 关卡  N"
/// / " Level  N"), shows the hand on a first run and caches an interstitial and a rewarded video.
/// The end of a level (`LevelAccuracy`): after 0.5 s of game time the door closes, at 1.5 s the
/// accuracy panel shows with "游戏结束" and code 7; one result sequence per load, however often
/// it is asked for. A win (`LevelCompFun`) and a loss (`LevelFailFun`) end with the interstitial
/// step. These figures and the thresholds are the constants of `scoring.h`, which the goal labels
/// read too.
class UIManager final : public engine::Component {
 public:
  static engine::Ref<UIManager> _UIManager;
  /// The double-coins reward, made on the first press of its button and kept for the process.
  static Action doubleCoinsReward;

  engine::Ref<engine::Text> LevelTxt;      ///< the level label
  engine::Ref<engine::Text> AccuracyText;  ///< the accuracy read-out on the accuracy panel
  engine::Ref<engine::Image> Fridge;       ///< the fridge picture that fills during the count-up
  engine::Ref<engine::GameObject> HandTutorial;  ///< root of the hand; children are its steps
  engine::Ref<engine::GameObject> BoxOffBtn;     ///< the close-compartment button
  engine::Ref<engine::GameObject> NextLevelBtn;  ///< the next-level button
  engine::Ref<engine::GameObject> AccuracyPanel;
  engine::Ref<engine::GameObject> LevelComp;
  engine::Ref<engine::GameObject> LevelFail;
  bool isOneTime = false;  ///< the result sequence of this level has started
  int AccuracyValue = 0;   ///< accuracy in percent
  int CheckItem = 0;       ///< kinds past their first threshold
  bool str = false, coco = false, coke = false, ice = false, sand = false, drink = false;
  bool str2 = false, coco2 = false, coke2 = false, ice2 = false, sand2 = false, drink2 = false;
  bool isWin = false, isLose = false;
  engine::Ref<engine::GameObject> pausePanel;
  bool isStart = false;  ///< the fridge door was opened in this level

  void Awake() override;
  void Start() override;
  /// Scoring: thresholds at 5 and 9 of each kind, 10 each up to 100; the next-level button once
  /// four kinds are stocked.
  void Update() override;

  /// Next-level button: "button", all compartments closed, then the end of the level.
  void NextLeveBtnF();
  /// The end of a level: the door closes, the accuracy panel shows, code 7, won or lost.
  engine::Routine LevelAccuracy();
  /// A won level: unlock and coins saved at once, the level-complete panel 5.5 s later.
  engine::Routine LevelCompFun();
  /// A lost level: the level-failed panel 4.5 s later.
  engine::Routine LevelFailFun();

  /// Close-compartment button: plays "button", closes all eight compartments, reports a tap.
  void BoxOffBtnOff();
  /// Pause: the pause panel, code 6, time scale 0.
  void OnPauseBtnClick();
  /// Resume: time scale 1, the panel hidden, code 5 once the door was opened (4 before).
  void OnResumeBtnClick();
  /// Replay: time scale 1, the interstitial step, the same level again.
  void OnReplayBtnClick();
  /// Main menu: time scale 1, "MainMenu".
  void OnMainMenuBtnClick();
  /// Next: the next level, or the main menu after level 20.
  void OnNextBtnClick();
  /// Double coins: a rewarded video whose reward adds 100 coins.
  void OnDoubleCoinsBtnClick();
  /// Spare: counts "LevelNumber" (1, 2, 0, ...) and "LevelNum" and reloads the scene.
  void NextScene();
  /// Spare: the interstitial step, then the scene again.
  void RestartScene();

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "UIManager"; }
};

}  // namespace game
