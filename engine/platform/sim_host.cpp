// The simulated host's method table and answers.
#include "engine/platform/sim_host.h"

#include <array>

#include "engine/platform/log.h"

namespace engine {
namespace {

// A call passes through one gate, SimHost::invoke, which logs it, finds it in the method table and
// checks the argument and result kinds before answering. Queries are answered from the settings;
// openVideo and pay can also send a report through the base class's queue. The remaining methods
// have no effect beyond their log line. A refused call logs an error and gives an empty result.
enum class ArgKind { None, Int, String };

struct MethodInfo {
  std::string_view name;
  ArgKind arg;
  HostResultKind result;
};

// The methods a phone host offers the game, with their parameter and result kinds.
constexpr std::array<MethodInfo, 15> kMethods = {{
    {"getStatus", ArgKind::None, HostResultKind::Int},
    {"getAdProj", ArgKind::None, HostResultKind::Bool},
    {"getReward", ArgKind::None, HostResultKind::Bool},
    {"getOrder", ArgKind::None, HostResultKind::Bool},
    {"getChannel", ArgKind::None, HostResultKind::String},
    {"getAge", ArgKind::None, HostResultKind::Int},
    {"getPlan", ArgKind::None, HostResultKind::Int},
    {"exit", ArgKind::None, HostResultKind::None},
    {"moreGame", ArgKind::None, HostResultKind::None},
    {"clickYS", ArgKind::None, HostResultKind::None},
    {"wuchu", ArgKind::None, HostResultKind::None},
    {"showTip", ArgKind::String, HostResultKind::None},
    {"changeState", ArgKind::Int, HostResultKind::None},
    {"openVideo", ArgKind::None, HostResultKind::None},
    {"pay", ArgKind::Int, HostResultKind::None},
}};

ArgKind kindOf(const HostArg& arg) {
  if (std::holds_alternative<std::int32_t>(arg)) return ArgKind::Int;
  if (std::holds_alternative<std::string>(arg)) return ArgKind::String;
  // An empty variant is neither of the above and means no argument.
  return ArgKind::None;
}

// Words the kind to fit the error in invoke: pay without an argument logs "host method pay takes
// one int, not no argument".
const char* argText(ArgKind k) {
  switch (k) {
    case ArgKind::Int:
      return "one int";
    case ArgKind::String:
      return "one string";
    case ArgKind::None:
      break;
  }
  return "no argument";
}

const char* resultText(HostResultKind k) {
  switch (k) {
    case HostResultKind::Bool:
      return "a bool";
    case HostResultKind::Int:
      return "an int";
    case HostResultKind::String:
      return "a string";
    case HostResultKind::None:
      break;
  }
  return "nothing";
}

}  // namespace

HostResult SimHost::invoke(std::string_view method, const HostArg& arg, HostResultKind want) {
  // Logged before the checks, so refused calls appear in the output too, ahead of their error.
  Log::line("host", describeHostCall(method, arg));
  // Stays null when no name matches; otherwise points into the constant table.
  const MethodInfo* info = nullptr;
  for (const MethodInfo& m : kMethods)
    if (m.name == method) info = &m;
  std::string name(method);
  if (!info) {
    Log::error("the simulated host has no method " + name);
    return {};
  }
  if (kindOf(arg) != info->arg) {
    Log::error("host method " + name + " takes " + argText(info->arg) + ", not " +
               argText(kindOf(arg)));
    return {};
  }
  // A caller may ignore a result, but must not read one the method does not give.
  if (want != HostResultKind::None && want != info->result) {
    Log::error("host method " + name + " returns " + resultText(info->result) + ", not " +
               resultText(want));
    return {};
  }

  // These names must match the table: a method listed there without a branch here passes the
  // checks and returns an empty result. A caller that asked for no result still gets the value and
  // may drop it.
  if (method == "getStatus") return settings_.status;
  if (method == "getAdProj") return settings_.adProj;
  if (method == "getReward") return settings_.reward;
  if (method == "getOrder") return settings_.order;
  if (method == "getChannel") return settings_.channel;
  if (method == "getAge") return settings_.age;
  if (method == "getPlan") return settings_.plan;
  // The report stands in for the player finishing the video or the purchase. With autoReports off,
  // both calls return empty and nothing is reported from here.
  if (settings_.autoReports) {
    if (method == "openVideo") report(settings_.reportObject, "RewardSuccess", "");
    if (method == "pay") report(settings_.reportObject, "buySuccess", "");
  }
  return {};
}

}  // namespace engine
