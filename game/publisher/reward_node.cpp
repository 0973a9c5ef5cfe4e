// Host reports passed on to the bridge's events and the preference store.
#include "game/publisher/reward_node.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "game/publisher/constant.h"
#include "game/services/saved_state.h"

namespace game {

namespace {
// Fires `event` of the live bridge; without one the report has nowhere to go.
void fireOnBridge(ActionEvent Constant::*event, std::string_view report) {
  if (Constant* bridge = Constant::instance.get())
    (bridge->*event).fire();
  else
    engine::Log::error("RewardNode: no live Constant for " + std::string(report));
}
}  // namespace

void RewardNode::Start() {
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void RewardNode::RewardSuccess() {
  engine::Log::info("RewardSuccess");
  fireOnBridge(&Constant::rewardEvent, "RewardSuccess");
}

void RewardNode::buySuccess() {
  engine::Log::info("buySuccess");
  fireOnBridge(&Constant::orderEvent, "buySuccess");
}

void RewardNode::budan(std::string sNum) {
  engine::Log::info("budan" + sNum);
  // The order number is data: stored as sent, never parsed.
  engine::Engine::current().prefs().setInt(saved::budanKey(sNum), 1);
}

void RewardNode::describe(engine::Inspector& in) {
  in.method("RewardSuccess", &RewardNode::RewardSuccess);
  in.method("buySuccess", &RewardNode::buySuccess);
  in.method("budan", &RewardNode::budan);
}

}  // namespace game
