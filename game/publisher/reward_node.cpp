// Host reports passed on to the bridge's events and the preference store.
#include "game/publisher/reward_node.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "game/publisher/constant.h"
#include "game/publisher/host_protocol.h"
#include "game/services/saved_state.h"

namespace game {

namespace {
// The report's name, which its log line shows.
std::string nameOf(HostReportId id) {
  return std::string(hostReport(id).method);
}

// Fires `event` of the live bridge; without one the report has nowhere to go.
void fireOnBridge(ActionEvent Constant::*event, HostReportId report) {
  if (Constant* bridge = Constant::instance.get())
    (bridge->*event).fire();
  else
    engine::Log::error("RewardNode: no live Constant for " + nameOf(report));
}
}  // namespace

void RewardNode::Start() {
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void RewardNode::RewardSuccess() {
  engine::Log::info(nameOf(HostReportId::RewardSuccess));
  fireOnBridge(&Constant::rewardEvent, HostReportId::RewardSuccess);
}

void RewardNode::buySuccess() {
  engine::Log::info(nameOf(HostReportId::buySuccess));
  fireOnBridge(&Constant::orderEvent, HostReportId::buySuccess);
}

void RewardNode::budan(std::string sNum) {
  engine::Log::info(nameOf(HostReportId::budan) + sNum);
  // The order number is data: stored as sent, never parsed.
  engine::Engine::current().prefs().setInt(saved::budanKey(sNum), 1);
}

void RewardNode::describe(engine::Inspector& in) {
  in.method(hostReport(HostReportId::RewardSuccess).method, &RewardNode::RewardSuccess);
  in.method(hostReport(HostReportId::buySuccess).method, &RewardNode::buySuccess);
  in.method(hostReport(HostReportId::budan).method, &RewardNode::budan);
}

}  // namespace game
