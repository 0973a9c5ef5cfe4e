// UIManager's first frame, its scoring, the end of a level and the in-level buttons.
#include "game/level/ui_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui.h"
#include "game/common/game_calls.h"
#include "game/common/game_state.h"
#include "game/common/interstitial.h"
#include "game/play/basket.h"
#include "game/play/compartment.h"
#include "game/play/level_data.h"
#include "game/publisher/constant.h"
#include "game/publisher/reward_controller.h"
#include "game/services/audio_manager.h"
#include "game/services/localization.h"
#include "game/services/saved_state.h"

namespace game {

// Runs one level from its first frame to its result panel. `Update` turns basket counts into
// `AccuracyValue` and `CheckItem`, and enough scored kinds bring up the next-level button.
// Pressing that starts `LevelAccuracy`, which shows the accuracy panel and then picks the won or
// failed sequence. The pause, replay, menu and next buttons steer the time scale, the saved level
// and the scene loads. `Accuracy` and `goalFigures` read the score through this static slot, which
// `Awake` fills with the newest instance.
engine::Ref<UIManager> UIManager::_UIManager;
Action UIManager::doubleCoinsReward;

namespace {
// The kinds in the order they are scored, with their two threshold flags.
struct Threshold {
  ItemKind kind;
  // Pointers to members let one loop in `Update` test and set the flags of every kind through
  // `this->*t.first`.
  bool UIManager::*first;
  bool UIManager::*second;
};
constexpr Threshold kScoreOrder[] = {
    {ItemKind::Strawbery, &UIManager::str, &UIManager::str2},
    {ItemKind::EnergyDrink, &UIManager::drink, &UIManager::drink2},
    {ItemKind::CocoCream, &UIManager::coco, &UIManager::coco2},
    {ItemKind::Coke, &UIManager::coke, &UIManager::coke2},
    {ItemKind::IceCream, &UIManager::ice, &UIManager::ice2},
    {ItemKind::Sandwich, &UIManager::sand, &UIManager::sand2},
};

// A kind with no live basket counts as 0 instead of failing.
int countOf(ItemKind k) {
  Basket* b = Basket::of(k);
  return b ? b->count : 0;
}

engine::PrefStore& prefs() {
  return engine::Engine::current().prefs();
}
}  // namespace

void UIManager::Awake() {
  _UIManager = this;
}

void UIManager::Start() {
  // Clearing the flags lets each kind score again; `AccuracyValue` is not touched here.
  CheckItem = 0;
  str = coco = coke = ice = sand = drink = false;
  str2 = coco2 = coke2 = ice2 = sand2 = drink2 = false;

  const std::string* level = LocalizationManager::GetInstance().GetValue("level");
  // With the word "Level" and level 3 the label reads " Level  3"; a missing key leaves only the
  // spaces and the number.
  if (engine::Text* label = LevelTxt.get())
    label->text =
        " " + (level ? *level : std::string()) + "  " + std::to_string(saved::currentLevel());

  if (prefs().getInt(saved::kFirstTime, saved::kFirstTimeDefault) == 0) {
    // Written before the hand shows: a player who leaves the first level early never sees it
    // again.
    prefs().setInt(saved::kFirstTime, 1);
    if (engine::GameObject* hand = HandTutorial.get()) hand->SetActive(true);
  }

  engine::AdsService& ads = engine::Engine::current().ads();
  ads.cacheInterstitial();
  ads.cacheRewardedVideo();
}

void UIManager::Update() {
  // All first thresholds of a frame before any second one; a flag is set even when the cap
  // keeps the accuracy from rising, so a threshold counts at most once.
  for (const Threshold& t : kScoreOrder)
    if (countOf(t.kind) >= kFirstThreshold && !(this->*t.first)) {
      this->*t.first = true;
      // The cap is tested before the points are added, and a kind that arrives at the cap does not
      // raise `CheckItem` either. The flags stay set if a basket's count falls later, so points
      // are not taken back.
      if (AccuracyValue < kFullMarks) {
        AccuracyValue += kPoints;
        ++CheckItem;
      }
    }
  // A kind that jumps past both marks in one frame scores in both loops. Second marks use up
  // accuracy without raising `CheckItem`, so running them first near the cap could keep a kind
  // from being counted towards the next-level button.
  for (const Threshold& t : kScoreOrder)
    if (countOf(t.kind) >= kSecondThreshold && !(this->*t.second)) {
      this->*t.second = true;
      if (AccuracyValue < kFullMarks) AccuracyValue += kPoints;
    }
  if (CheckItem >= kKindsForNext) show(NextLevelBtn, true);
}

void UIManager::NextLeveBtnF() {
  playSound("button");
  closeAllCompartments();
  StartCoroutine(LevelAccuracy());
}

// The panel appears 1.5 s of game time after the press, and `AccuracyValue` is judged only then,
// so points scored during the waits still count. Each press runs its own copy and reports the
// level's end; `isOneTime` limits just the result sequence.
engine::Routine UIManager::LevelAccuracy() {
  co_await engine::WaitForSeconds{0.5f};
  if (door1* door = door1::_door1.get()) door->Door1AnimDisAble();
  co_await engine::WaitForSeconds{1.0f};
  show(AccuracyPanel, true);
  engine::Log::info("游戏结束");
  reportState(state::kLevelOver);
  // One result sequence per load of the scene, however often the button is pressed.
  if (!isOneTime) {
    isOneTime = true;
    StartCoroutine(AccuracyValue >= kWinAt ? LevelCompFun() : LevelFailFun());
  }
}

engine::Routine UIManager::LevelCompFun() {
  const int level = saved::currentLevel();
  const int unlocked = prefs().getInt(saved::kUnlockLevel, saved::kUnlockLevelDefault);
  engine::Log::info("当前关卡：" + std::to_string(level));
  engine::Log::info("已解锁关卡：" + std::to_string(unlocked));
  // Only a win at or beyond the unlocked level opens another, and only one: with 5 unlocked,
  // winning level 5 or 7 stores 6, while winning level 3 changes nothing.
  if (level >= unlocked && level <= saved::kLevelCount)
    prefs().setInt(saved::kUnlockLevel, saved::saturatingAdd(unlocked, 1));
  // Paid on every win, replays included, and before the wait, so leaving during the count-up loses
  // neither coins nor unlock.
  saved::addCoins(saved::kCoinsLevelWon);
  engine::Log::info("已解锁关卡：" + std::to_string(prefs().getInt(saved::kUnlockLevel,
                                                                   saved::kUnlockLevelDefault)));
  // Leaves time for the count-up in `Accuracy`: reaching 100% takes 101 steps of 0.05 s, about
  // 5.05 s plus frame rounding.
  co_await engine::WaitForSeconds{5.5f};
  show(LevelComp, true);
  InterstitialStep();
}

engine::Routine UIManager::LevelFailFun() {
  co_await engine::WaitForSeconds{4.5f};
  show(LevelFail, true);
  InterstitialStep();
}

void UIManager::BoxOffBtnOff() {
  playSound("button");
  closeAllCompartments();
  reportTap();
}

void UIManager::OnPauseBtnClick() {
  engine::Log::info("游戏暂停");
  playSound("Click");
  show(pausePanel, true);
  reportState(state::kPaused);
  // Game-time waits, such as those in the result sequences, stand still until the scale is raised
  // again.
  engine::Time::setTimeScale(0);
}

void UIManager::OnResumeBtnClick() {
  engine::Time::setTimeScale(1);
  engine::Log::info("继续游戏");
  playSound("Click");
  show(pausePanel, false);
  // `isStart` picks the code, so a resume before play has begun is reported differently from one
  // during play.
  reportState(isStart ? state::kResumed : state::kResumedBeforeStart);
}

void UIManager::OnReplayBtnClick() {
  // Undoes a pause before leaving, as `OnMainMenuBtnClick` does too, so the zero scale is not left
  // in force.
  engine::Time::setTimeScale(1);
  playSound("Click");
  InterstitialStep();
  engine::SceneManager::LoadScene("GamePlay");
}

void UIManager::OnMainMenuBtnClick() {
  engine::Time::setTimeScale(1);
  playSound("Click");
  engine::SceneManager::LoadScene("MainMenu");
}

void UIManager::OnNextBtnClick() {
  playSound("Click");
  // Checked before the increment, so this button never moves the saved level past `kLevelCount`;
  // after the last level it leads to the menu.
  if (saved::currentLevel() >= saved::kLevelCount) {
    engine::SceneManager::LoadScene("MainMenu");
    return;
  }
  saved::addToEntry(saved::kCurrentLevel, saved::kCurrentLevelDefault, 1);
  engine::SceneManager::LoadScene("GamePlay");
}

void UIManager::OnDoubleCoinsBtnClick() {
  playSound("Click");
  // Built once and kept in a static. The lambda captures nothing, so it can still run after this
  // UIManager is gone, and each run adds the coins.
  if (!doubleCoinsReward)
    doubleCoinsReward = [] {
      engine::Log::info("双倍金币");
      saved::addCoins(saved::kCoinsDoubleReward);
    };
  if (Constant* bridge = Constant::instance.get())
    bridge->openVideo(doubleCoinsReward);
  else
    engine::Log::error("UIManager: no live Constant for the double-coins video");
}

void UIManager::NextScene() {
  saved::addToEntry(saved::kLevelNumber, saved::kLevelNumberDefault, 1);
  // `kLevelNumber` cycles through the layouts: from `kLayoutCount - 1` it steps to `kLayoutCount`
  // and is put back to 0. `kLevelNum` goes on rising without a wrap here.
  if (prefs().getInt(saved::kLevelNumber, saved::kLevelNumberDefault) >= kLayoutCount)
    prefs().setInt(saved::kLevelNumber, 0);
  saved::addToEntry(saved::kLevelNum, saved::kLevelNumDefault, 1);
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneBuildIndex());
}

void UIManager::RestartScene() {
  InterstitialStep();
  // Reloads whichever scene is active, where `OnReplayBtnClick` names "GamePlay".
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneBuildIndex());
}

void UIManager::describe(engine::Inspector& in) {
  in.field("LevelTxt", LevelTxt);
  in.field("AccuracyText", AccuracyText);
  in.field("Fridge", Fridge);
  in.field("HandTutorial", HandTutorial);
  in.field("BoxOffBtn", BoxOffBtn);
  in.field("NextLevelBtn", NextLevelBtn);
  in.field("AccuracyPanel", AccuracyPanel);
  in.field("LevelComp", LevelComp);
  in.field("LevelFail", LevelFail);
  in.field("isOneTime", isOneTime);
  in.field("AccuracyValue", AccuracyValue);
  in.field("CheckItem", CheckItem);
  in.field("str", str);
  in.field("coco", coco);
  in.field("coke", coke);
  in.field("ice", ice);
  in.field("sand", sand);
  in.field("drink", drink);
  in.field("str2", str2);
  in.field("coco2", coco2);
  in.field("coke2", coke2);
  in.field("ice2", ice2);
  in.field("sand2", sand2);
  in.field("drink2", drink2);
  in.field("isWin", isWin);
  in.field("isLose", isLose);
  in.field("pausePanel", pausePanel);
  in.field("isStart", isStart);
  in.method("NextLeveBtnF", &UIManager::NextLeveBtnF);
  in.method("BoxOffBtnOff", &UIManager::BoxOffBtnOff);
  in.method("OnPauseBtnClick", &UIManager::OnPauseBtnClick);
  in.method("OnResumeBtnClick", &UIManager::OnResumeBtnClick);
  in.method("OnReplayBtnClick", &UIManager::OnReplayBtnClick);
  in.method("OnMainMenuBtnClick", &UIManager::OnMainMenuBtnClick);
  in.method("OnNextBtnClick", &UIManager::OnNextBtnClick);
  in.method("OnDoubleCoinsBtnClick", &UIManager::OnDoubleCoinsBtnClick);
  in.method("NextScene", &UIManager::NextScene);
  in.method("RestartScene", &UIManager::RestartScene);
}

}  // namespace game
