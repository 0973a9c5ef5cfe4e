// The host bridge's queries, commands and the two request events.
#include "game/publisher/constant.h"

#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/platform/host_activity.h"
#include "engine/platform/log.h"

namespace game {

engine::Ref<Constant> Constant::instance;

namespace {

// The current host is fetched anew for every call: nothing about it is kept between calls.
engine::HostActivity& host() {
  return engine::Engine::current().host();
}

std::string shown(bool v) {
  return v ? "True" : "False";
}
std::string shown(int v) {
  return std::to_string(v);
}
std::string shown(const std::string& v) {
  return v;
}

template <class T>
std::optional<T> ask(std::string_view method) {
  if constexpr (std::is_same_v<T, bool>)
    return host().queryBool(method);
  else if constexpr (std::is_same_v<T, int>)
    return host().queryInt(method);
  else
    return host().queryString(method);
}

static_assert(std::is_same_v<int, std::int32_t>, "host integers are 32-bit ints");

}  // namespace

void Constant::Awake() {
  engine::Log::info("Constant Start");
  // An earlier bridge stays the live one while it exists.
  if (!instance) instance = this;
}

Constant::Road Constant::road() const {
  if (isTest) return Road::Test;
  if (engine::Application::isAndroid()) return Road::Android;
  return Road::Elsewhere;
}

template <class T>
T Constant::query(std::string_view prefix, std::string_view method, T& cache, T testValue) {
  // The log shows what the cache held before this call, not the fresh answer.
  engine::Log::info(std::string(prefix) + shown(cache));
  switch (road()) {
    case Road::Test:
      return testValue;
    case Road::Android:
      // A host that does not answer leaves the cache as it was.
      if (std::optional<T> answer = ask<T>(method)) cache = std::move(*answer);
      return cache;
    case Road::Elsewhere:
      break;
  }
  return cache;
}

int Constant::getStatus() {
  return query("getStatus", "getStatus", nStatus, 0);
}
bool Constant::getAdProj() {
  return query("getAdProj", "getAdProj", bAdProj, false);
}
bool Constant::getReward() {
  return query("getReward：", "getReward", bReward, false);
}
bool Constant::getOrder() {
  return query("getOrder：", "getOrder", bOrder, false);
}
std::string Constant::getChannel() {
  return query("getChannel：", "getChannel", sChannel, std::string("none"));
}
int Constant::getAge() {
  return query("getAge：", "getAge", nAge, 18);
}
int Constant::getPlan() {
  return query("getPlan", "getPlan", nPlan, 0);
}

void Constant::exit() {
  engine::Log::info("exit");
  Road r = road();
  if (r == Road::Test)
    engine::Application::Quit();
  else if (r == Road::Android)
    host().call("exit");
}

void Constant::moreGame() {
  engine::Log::info("moreGame");
  if (road() == Road::Android) host().call("moreGame");
}

void Constant::clickYS() {
  if (isTest) return;
  engine::Log::info("clickYS");
  if (road() == Road::Android) host().call("clickYS");
}

void Constant::wuchu() {
  if (isTest) return;
  engine::Log::info("wuchu");
  if (road() == Road::Android) host().call("wuchu");
}

void Constant::showTip(std::string s) {
  if (isTest) return;
  engine::Log::info("showTip：" + s);
  if (road() == Road::Android) host().callString("showTip", std::move(s));
}

void Constant::changeState(int num) {
  engine::Log::info("changeState" + std::to_string(num));
  if (road() == Road::Android) host().callInt("changeState", num);
}

void Constant::replaceOwn(ActionEvent& event, ActionEvent::Handle& own, Action call) {
  event.remove(own);
  own = event.add(std::move(call));
}

void Constant::openVideo(Action call) {
  engine::Log::info("openVideo");
  replaceOwn(rewardEvent, ownReward_, std::move(call));
  if (road() == Road::Android) {
    host().call("openVideo");
    return;
  }
  rewardEvent.fire();  // last: the action may end this bridge's scene
}

void Constant::pay(int num, Action call) {
  engine::Log::info("pay" + std::to_string(num));
  replaceOwn(orderEvent, ownOrder_, std::move(call));
  if (road() == Road::Android) {
    host().callInt("pay", num);
    return;
  }
  orderEvent.fire();  // last: the action may end this bridge's scene
}

void Constant::describe(engine::Inspector& in) {
  in.field("isTest", isTest);
  in.field("nStatus", nStatus);
  in.field("bAdProj", bAdProj);
  in.field("bReward", bReward);
  in.field("bOrder", bOrder);
  in.field("nPlan", nPlan);
  in.field("sChannel", sChannel);
  in.field("nAge", nAge);
  in.method("getStatus", &Constant::callDroppingAnswer<&Constant::getStatus>);
  in.method("getAdProj", &Constant::callDroppingAnswer<&Constant::getAdProj>);
  in.method("getReward", &Constant::callDroppingAnswer<&Constant::getReward>);
  in.method("getOrder", &Constant::callDroppingAnswer<&Constant::getOrder>);
  in.method("getChannel", &Constant::callDroppingAnswer<&Constant::getChannel>);
  in.method("getAge", &Constant::callDroppingAnswer<&Constant::getAge>);
  in.method("getPlan", &Constant::callDroppingAnswer<&Constant::getPlan>);
  in.method("exit", &Constant::exit);
  in.method("moreGame", &Constant::moreGame);
  in.method("clickYS", &Constant::clickYS);
  in.method("wuchu", &Constant::wuchu);
}

}  // namespace game
