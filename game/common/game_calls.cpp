// Sound, game state, tap reports and shown objects through the run's services.
#include "game/common/game_calls.h"

#include <string>

#include "engine/platform/log.h"
#include "game/publisher/constant.h"
#include "game/publisher/reward_controller.h"
#include "game/services/audio_manager.h"

namespace game {

// The manager is looked up on each call, so callers keep no pointer that could outlive it.
void playSound(std::string_view name) {
  if (AudioManager* sound = AudioManager::instance.get()) sound->Play(std::string(name));
}

// An empty `panelKey`, as MainMenu passes with code 5, still reaches the router as an empty
// string.
void reportState(int code, std::string_view panelKey) {
  if (RewardController* router = RewardController::Instance.get())
    router->ChangeThePanelState(code, std::string(panelKey), "");
  else
    engine::Log::error("no RewardController for game state " + std::to_string(code));
}

// Without a live bridge the tap is dropped silently, whereas reportState logs a missing router.
void reportTap() {
  if (Constant* bridge = Constant::instance.get()) bridge->wuchu();
}

// An unset reference is skipped, so MainMenu::Start can hide its panels without checking them
// first.
void show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}

}  // namespace game
