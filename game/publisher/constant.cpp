// The host bridge's queries, commands and the two request events, run from the host protocol.
#include "game/publisher/constant.h"

#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/platform/host_activity.h"
#include "engine/platform/log.h"
#include "game/publisher/host_protocol.h"

namespace game {

// Set by the first bridge to wake and left alone by later ones while it is live; a bridge that
// wakes after it has gone takes over.
engine::Ref<Constant> Constant::instance;

namespace {

// The current host is fetched anew for every call: nothing about it is kept between calls.
engine::HostActivity& host() {
  return engine::Engine::current().host();
}

// A bool needs its own overload: without it the int one would log 1 or 0.
std::string shown(bool v) {
  return v ? "True" : "False";
}
std::string shown(int v) {
  return std::to_string(v);
}
std::string shown(const std::string& v) {
  return v;
}
// A command's argument as its log line shows it: right after the log text.
std::string shown(const engine::HostArg& arg) {
  // An argument that is neither a number nor a string gives empty text, so the log line is the
  // protocol's text alone.
  if (const auto* i = std::get_if<std::int32_t>(&arg)) return std::to_string(*i);
  if (const auto* s = std::get_if<std::string>(&arg)) return *s;
  return {};
}

// The cache's type picks the host query at compile time; an empty result means the host gave no
// answer.
template <class T>
std::optional<T> ask(std::string_view method) {
  if constexpr (std::is_same_v<T, bool>)
    return host().queryBool(method);
  else if constexpr (std::is_same_v<T, int>)
    return host().queryInt(method);
  else
    return host().queryString(method);
}

// The protocol row must hold the type of the query's cache, or std::get fails. Text is stored as a
// view and copied into a string here.
template <class T>
T testAnswer(const HostMethod& m) {
  if constexpr (std::is_same_v<T, std::string>)
    return std::string(std::get<std::string_view>(m.testAnswer));
  else
    return std::get<T>(m.testAnswer);
}

// The caches and the arguments of pay and changeState are plain int, while HostArg carries
// std::int32_t.
static_assert(std::is_same_v<int, std::int32_t>, "host integers are 32-bit ints");

}  // namespace

void Constant::Awake() {
  engine::Log::info("Constant Start");
  // An earlier bridge stays the live one while it exists.
  if (!instance) instance = this;
}

// Test mode is checked first, so it wins on Android too. The road is worked out at each call, so a
// change of isTest counts from the next one.
Constant::Road Constant::road() const {
  if (isTest) return Road::Test;
  if (engine::Application::isAndroid()) return Road::Android;
  return Road::Elsewhere;
}

bool Constant::logs(const HostMethod& m) const {
  return road() != Road::Test || m.logsInTestMode;
}

// Only the Android road writes the cache. With nAge at 8 and a host that answers 12, getAge logs
// 8, returns 12 and logs 12 next time. In test mode it returns the protocol's 18 and nAge stays 8.
template <class T>
T Constant::query(HostMethodId id, T& cache) {
  const HostMethod& m = hostMethod(id);
  // The log shows what the cache held before this call, not the fresh answer.
  if (logs(m)) engine::Log::info(std::string(m.logText) + shown(cache));
  switch (road()) {
    case Road::Test:
      return testAnswer<T>(m);
    case Road::Android:
      // A host that does not answer leaves the cache as it was.
      if (std::optional<T> answer = ask<T>(m.name)) cache = std::move(*answer);
      return cache;
    case Road::Elsewhere:
      break;
  }
  return cache;
}

void Constant::logCall(const HostMethod& m, const engine::HostArg& arg) const {
  if (logs(m)) engine::Log::info(std::string(m.logText) + shown(arg));
}

// The result tells `request` whether to fire its event itself. On Android it is false, because the
// host's report fires it later. In test mode only a FireEvent row gives true. Elsewhere it is true
// for methods that name a report, since that report will not come.
bool Constant::reach(const HostMethod& m, engine::HostArg arg) {
  switch (road()) {
    case Road::Android:
      host().invoke(m.name, arg, engine::HostResultKind::None);
      return false;
    case Road::Test:
      if (m.testMode == TestModeAction::Quit) engine::Application::Quit();
      return m.testMode == TestModeAction::FireEvent;
    case Road::Elsewhere:
      break;
  }
  // No host will report: the request finishes here.
  return !m.report.empty();
}

void Constant::send(HostMethodId id, engine::HostArg arg) {
  const HostMethod& m = hostMethod(id);
  // Logged before `arg` is moved away on the next line.
  logCall(m, arg);
  // The result is dropped: a plain command has no event to finish.
  reach(m, std::move(arg));
}

int Constant::getStatus() {
  return query(HostMethodId::getStatus, nStatus);
}
bool Constant::getAdProj() {
  return query(HostMethodId::getAdProj, bAdProj);
}
bool Constant::getReward() {
  return query(HostMethodId::getReward, bReward);
}
bool Constant::getOrder() {
  return query(HostMethodId::getOrder, bOrder);
}
std::string Constant::getChannel() {
  return query(HostMethodId::getChannel, sChannel);
}
int Constant::getAge() {
  return query(HostMethodId::getAge, nAge);
}
int Constant::getPlan() {
  return query(HostMethodId::getPlan, nPlan);
}

void Constant::exit() {
  send(HostMethodId::exit);
}

void Constant::moreGame() {
  send(HostMethodId::moreGame);
}

void Constant::clickYS() {
  send(HostMethodId::clickYS);
}

void Constant::wuchu() {
  send(HostMethodId::wuchu);
}

void Constant::showTip(std::string s) {
  send(HostMethodId::showTip, std::move(s));
}

void Constant::changeState(int num) {
  send(HostMethodId::changeState, num);
}

// The old handle must be removed before it is overwritten, or the earlier action would stay in the
// event with nothing left to remove it by. Actions added under other handles are not touched.
void Constant::replaceOwn(ActionEvent& event, ActionEvent::Handle& own, Action call) {
  event.remove(own);
  own = event.add(std::move(call));
}

// The action is registered before the host is reached, so a report finds it in place. After pay(1,
// a) and then pay(2, b) on Android, a success report runs b only, even if it was meant for order
// 1.
void Constant::request(HostMethodId id, engine::HostArg arg, ActionEvent& event,
                       ActionEvent::Handle& own, Action call) {
  const HostMethod& m = hostMethod(id);
  logCall(m, arg);
  replaceOwn(event, own, std::move(call));
  if (reach(m, std::move(arg))) event.fire();  // last: the action may end this bridge's scene
}

void Constant::openVideo(Action call) {
  request(HostMethodId::openVideo, {}, rewardEvent, ownReward_, std::move(call));
}

void Constant::pay(int num, Action call) {
  request(HostMethodId::pay, num, orderEvent, ownOrder_, std::move(call));
}

// Maps an id to a member function without arguments or result, the one shape describe can
// register. Queries return a value, so they go through callDroppingAnswer; calling one from a
// script still logs and, on Android, refreshes its cache.
void (Constant::*Constant::scriptOperation(HostMethodId id))() {
  // There is no default case, so a compiler with switch warnings on points out a new id that is
  // not listed here.
  switch (id) {
    case HostMethodId::getStatus:
      return &Constant::callDroppingAnswer<&Constant::getStatus>;
    case HostMethodId::getAdProj:
      return &Constant::callDroppingAnswer<&Constant::getAdProj>;
    case HostMethodId::getReward:
      return &Constant::callDroppingAnswer<&Constant::getReward>;
    case HostMethodId::getOrder:
      return &Constant::callDroppingAnswer<&Constant::getOrder>;
    case HostMethodId::getChannel:
      return &Constant::callDroppingAnswer<&Constant::getChannel>;
    case HostMethodId::getAge:
      return &Constant::callDroppingAnswer<&Constant::getAge>;
    case HostMethodId::getPlan:
      return &Constant::callDroppingAnswer<&Constant::getPlan>;
    case HostMethodId::exit:
      return &Constant::exit;
    case HostMethodId::moreGame:
      return &Constant::moreGame;
    case HostMethodId::clickYS:
      return &Constant::clickYS;
    case HostMethodId::wuchu:
      return &Constant::wuchu;
    case HostMethodId::showTip:
    case HostMethodId::changeState:
    case HostMethodId::openVideo:
    case HostMethodId::pay:
      break;
  }
  return nullptr;  // takes an argument or an action
}

// A host method is offered to scripts only when the protocol marks it scriptCallable and
// scriptOperation has an entry for it; a mark on showTip or pay alone adds nothing.
void Constant::describe(engine::Inspector& in) {
  in.field("isTest", isTest);
  in.field("nStatus", nStatus);
  in.field("bAdProj", bAdProj);
  in.field("bReward", bReward);
  in.field("bOrder", bOrder);
  in.field("nPlan", nPlan);
  in.field("sChannel", sChannel);
  in.field("nAge", nAge);
  // Scripts and buttons call the host methods the protocol marks for them.
  for (const HostMethod& m : kHostMethods)
    if (void(Constant::*op)() = scriptOperation(m.id); m.scriptCallable && op)
      in.method(m.name, op);
}

}  // namespace game
