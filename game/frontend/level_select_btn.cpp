// The level buttons: labels, locks, starting a level, rewarded unlocks and tips.
#include "game/frontend/level_select_btn.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui.h"
#include "game/common/game_calls.h"
#include "game/publisher/constant.h"
#include "game/publisher/reward_controller.h"
#include "game/services/audio_manager.h"
#include "game/services/localization.h"
#include "game/services/saved_state.h"

namespace game {

namespace {
// The language table's keys of the tips. Rewards on, but the pressed level is not the next one to
// unlock:
constexpr const char* kUnlockPreviousFirst = "tip_unlock_previous";
// rewards off, levels open only by playing:
constexpr const char* kNotUnlocked = "tip_not_unlocked";

engine::PrefStore& prefs() {
  return engine::Engine::current().prefs();
}

int unlockedLevel() {
  return prefs().getInt(saved::kUnlockLevel, saved::kUnlockLevelDefault);
}

// The tip in the language in force ("zh" Chinese, anything else English); a key the table lacks
// shows an empty tip.
void showTip(const char* key) {
  const std::string* tip = LocalizationManager::GetInstance().GetValue(key);
  if (Constant* bridge = Constant::instance.get())
    bridge->showTip(tip ? *tip : std::string());
  else
    engine::Log::error("LevelSelectBtn: no live Constant for a tip");
}

// The rewarded unlock of `level`, run when the video was watched.
void unlockLevelReward(int level) {
  engine::Log::info("解锁新关卡");
  // The video's completion stays with the bridge, and the host may report it again later
  // (or late, after a won level or an unlock-levels reward raised the value past this button):
  // it only ever raises "UnlockLevel", so a repeated report never takes levels away.
  if (unlockedLevel() < level) prefs().setInt(saved::kUnlockLevel, level);
}
}  // namespace

void LevelSelectBtn::Awake() {
  if (engine::Text* label = buttonNum.get()) label->text = std::to_string(levelName);
  if (levelName != 1) return;
  if (engine::GameObject* lock = lockImg.get()) lock->SetActive(false);
  if (unlockedLevel() == 0) prefs().setInt(saved::kUnlockLevel, 1);
}

void LevelSelectBtn::FixedUpdate() {
  engine::GameObject* lock = lockImg.get();
  if (!lock) return;
  const bool locked = unlockedLevel() < levelName;
  if (locked != lock->activeSelf()) lock->SetActive(locked);
}

void LevelSelectBtn::LoadSelectScene() {
  playSound("Click");
  if (levelName <= unlockedLevel()) {
    // The load happens after this handler, so the play scene reads the level written here.
    engine::SceneManager::LoadScene("GamePlay");
    prefs().setInt(saved::kCurrentLevel, levelName);
    return;
  }
  RewardController* router = RewardController::Instance.get();
  if (!router || !router->isReward) {
    showTip(kNotUnlocked);
    return;
  }
  if (levelName != saved::saturatingAdd(unlockedLevel(), 1)) {
    showTip(kUnlockPreviousFirst);
    return;
  }
  if (Constant* bridge = Constant::instance.get()) {
    const int level = levelName;  // the action may outlive this button
    bridge->openVideo([level] { unlockLevelReward(level); });
  } else {
    engine::Log::error("LevelSelectBtn: no live Constant for the unlock video");
  }
}

void LevelSelectBtn::describe(engine::Inspector& in) {
  in.field("levelName", levelName);
  in.field("lockImg", lockImg);
  in.field("buttonNum", buttonNum);
  in.method("LoadSelectScene", &LevelSelectBtn::LoadSelectScene);
}

}  // namespace game
