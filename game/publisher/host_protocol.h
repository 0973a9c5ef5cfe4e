// The host protocol: every method the game calls on the host activity and every report the host
// sends back, in one place. The bridge (Constant), the simulated host (SimHost), the report
// receiver (RewardNode) and the script runner's `host` command all read these tables.
//
// The tables check their own rules at compile time (rows at their ids, test answers of the result
// kind, reports that exist). What each reader takes: `Constant` the names, log texts, test-mode
// behaviour and its script operations; `RewardNode` its operations; `SimHost` its methods, kinds
// and reports; the script runner's `host` command which reports exist; the run objects, the
// boot's receiver check and the program's report delivery the receiver's name.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>

#include "engine/platform/host_activity.h"

namespace game {

/// The argument a host method or report takes.
using engine::argKindOf;
using engine::HostArgKind;

/// The host methods, in the order of kHostMethods.
enum class HostMethodId {
  getStatus,
  getAdProj,
  getReward,
  getOrder,
  getChannel,
  getAge,
  getPlan,
  exit,
  moreGame,
  clickYS,
  wuchu,
  showTip,
  changeState,
  openVideo,
  pay,
};

/// What the bridge does in test mode instead of calling the host.
enum class TestModeAction {
  Answer,     ///< a query: gives `testAnswer`
  Nothing,    ///< a command: nothing beyond its log line (if it logs in test mode)
  Quit,       ///< quits the application
  FireEvent,  ///< a request: runs its pending action at once, as off Android
};

/// A query's fixed answer in test mode; empty for commands.
using TestAnswer = std::variant<std::monostate, bool, int, std::string_view>;

/// One host method as the bridge calls it and the host serves it.
///
/// The bridge logs `logText` followed by the cache held before the call (queries) or by the
/// argument (commands that take one), on every road unless `logsInTestMode` is false. On Android
/// it then calls the host; off Android a query answers from its cache and a method that leads to
/// a report fires its event itself, since no host will report.
struct HostMethod {
  HostMethodId id;
  std::string_view name;          ///< the host's method name
  HostArgKind arg;                ///< what the host method takes
  engine::HostResultKind result;  ///< what it gives back
  std::string_view logText;       ///< the start of the bridge's log line
  bool logsInTestMode;
  TestModeAction testMode;
  TestAnswer testAnswer;
  bool scriptCallable;      ///< a no-argument operation of Constant that scripts and buttons call
  std::string_view report;  ///< the host report that finishes the request; empty for none
};

/// The scene object that receives the host's reports.
inline constexpr std::string_view kHostReportObject = "RewardNode";

/// Every method the host offers the game. Columns: id, name, argument, result, log text, logs in
/// test mode, test-mode action, test answer, callable by scripts, report.
inline constexpr std::array<HostMethod, 15> kHostMethods = [] {
  using namespace std::string_view_literals;
  using M = HostMethodId;
  using A = HostArgKind;
  using R = engine::HostResultKind;
  using T = TestModeAction;
  constexpr TestAnswer none{};  // commands have no test answer
  return std::array<HostMethod, 15>{{
      {M::getStatus, "getStatus", A::None, R::Int, "getStatus", true, T::Answer, 0, true, ""},
      {M::getAdProj, "getAdProj", A::None, R::Bool, "getAdProj", true, T::Answer, false, true, ""},
      {M::getReward, "getReward", A::None, R::Bool, "getReward：", true, T::Answer, false, true,
       ""},
      {M::getOrder, "getOrder", A::None, R::Bool, "getOrder：", true, T::Answer, false, true, ""},
      {M::getChannel, "getChannel", A::None, R::String, "getChannel：", true, T::Answer, "none"sv,
       true, ""},
      {M::getAge, "getAge", A::None, R::Int, "getAge：", true, T::Answer, 18, true, ""},
      {M::getPlan, "getPlan", A::None, R::Int, "getPlan", true, T::Answer, 0, true, ""},
      {M::exit, "exit", A::None, R::None, "exit", true, T::Quit, none, true, ""},
      {M::moreGame, "moreGame", A::None, R::None, "moreGame", true, T::Nothing, none, true, ""},
      {M::clickYS, "clickYS", A::None, R::None, "clickYS", false, T::Nothing, none, true, ""},
      {M::wuchu, "wuchu", A::None, R::None, "wuchu", false, T::Nothing, none, true, ""},
      {M::showTip, "showTip", A::String, R::None, "showTip：", false, T::Nothing, none, false, ""},
      {M::changeState, "changeState", A::Int, R::None, "changeState", true, T::Nothing, none, false,
       ""},
      {M::openVideo, "openVideo", A::None, R::None, "openVideo", true, T::FireEvent, none, false,
       "RewardSuccess"},
      {M::pay, "pay", A::Int, R::None, "pay", true, T::FireEvent, none, false, "buySuccess"},
  }};
}();

/// The row of method `id`.
constexpr const HostMethod& hostMethod(HostMethodId id) {
  return kHostMethods[static_cast<std::size_t>(id)];
}

/// The host's reports, in the order of kHostReports.
enum class HostReportId { RewardSuccess, buySuccess, budan };

/// One report the host sends: an operation of a scene object, with one text.
struct HostReport {
  HostReportId id;
  std::string_view object;  ///< the receiving scene object
  std::string_view method;  ///< its operation
  HostArgKind arg;          ///< None: the text is ignored; String: the operation takes it
};

/// Every report the host sends the game.
inline constexpr std::array<HostReport, 3> kHostReports = {{
    {HostReportId::RewardSuccess, kHostReportObject, "RewardSuccess", HostArgKind::None},
    {HostReportId::buySuccess, kHostReportObject, "buySuccess", HostArgKind::None},
    {HostReportId::budan, kHostReportObject, "budan", HostArgKind::String},  // the order number
}};

/// The row of report `id`.
constexpr const HostReport& hostReport(HostReportId id) {
  return kHostReports[static_cast<std::size_t>(id)];
}

/// The method the host offers under `name`, or null.
const HostMethod* findHostMethod(std::string_view name);
/// The report the host sends under `method`, or null.
const HostReport* findHostReport(std::string_view method);

}  // namespace game
