// UIManager's first frame, the close-compartment button and the tutorial hand's steps.
#include "game/level/ui_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui.h"
#include "game/play/compartment.h"
#include "game/publisher/constant.h"
#include "game/services/audio_manager.h"
#include "game/services/localization.h"
#include "game/services/saved_state.h"

namespace game {

engine::Ref<UIManager> UIManager::_UIManager;

void UIManager::Awake() {
  _UIManager = this;
}

void UIManager::Start() {
  CheckItem = 0;
  str = coco = coke = ice = sand = drink = false;
  str2 = coco2 = coke2 = ice2 = sand2 = drink2 = false;

  const bool zh = LocalizationManager::GetInstance().language == "zh";
  if (engine::Text* label = LevelTxt.get())
    label->text = std::string(zh ? " 关卡  " : " Level  ") + std::to_string(saved::currentLevel());

  engine::PrefStore& prefs = engine::Engine::current().prefs();
  if (prefs.getInt(saved::kFirstTime, saved::kFirstTimeDefault) == 0) {
    // Written before the hand shows: a player who leaves the first level early never sees it
    // again.
    prefs.setInt(saved::kFirstTime, 1);
    if (engine::GameObject* hand = HandTutorial.get()) hand->SetActive(true);
  }

  engine::AdsService& ads = engine::Engine::current().ads();
  ads.cacheInterstitial();
  ads.cacheRewardedVideo();
}

void UIManager::BoxOffBtnOff() {
  if (AudioManager* sound = AudioManager::instance.get()) sound->Play("button");
  closeAllCompartments();
  if (Constant* bridge = Constant::instance.get()) bridge->wuchu();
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
  in.method("BoxOffBtnOff", &UIManager::BoxOffBtnOff);
}

namespace tutorial {
namespace {
engine::GameObject* hand() {
  UIManager* ui = UIManager::_UIManager.get();
  return ui ? ui->HandTutorial.get() : nullptr;
}
engine::GameObject* step(engine::GameObject& root, int i) {
  return i < static_cast<int>(root.children().size()) ? root.children()[i].get() : nullptr;
}
}  // namespace

void advance(int from) {
  engine::GameObject* root = hand();
  if (!root) return;
  engine::GameObject* current = step(*root, from);
  if (!current) return;
  current->SetActive(false);
  if (engine::GameObject* next = step(*root, from + 1)) next->SetActive(true);
}

void end(TutorialEnd how) {
  engine::GameObject* root = hand();
  if (!root) return;
  engine::GameObject* last = step(*root, 3);
  if (!last) return;
  if (how == TutorialEnd::HideRoot)
    root->SetActive(false);
  else
    last->SetActive(false);
}
}  // namespace tutorial

}  // namespace game
