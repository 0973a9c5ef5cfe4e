// Typed host calls over the one untyped entry, and the main-thread report path.
#include "engine/platform/host_activity.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
template <class T>
std::optional<T> take(HostResult result) {
  if (T* v = std::get_if<T>(&result)) return std::move(*v);
  return std::nullopt;
}
}  // namespace

// The thread that creates the host is the main thread: the program sets it up there.
HostActivity::HostActivity() : mainThread_(std::this_thread::get_id()) {}

std::optional<bool> HostActivity::queryBool(std::string_view method, const HostArg& arg) {
  return take<bool>(invoke(method, arg, HostResultKind::Bool));
}

std::optional<std::int32_t> HostActivity::queryInt(std::string_view method, const HostArg& arg) {
  return take<std::int32_t>(invoke(method, arg, HostResultKind::Int));
}

std::optional<std::string> HostActivity::queryString(std::string_view method, const HostArg& arg) {
  return take<std::string>(invoke(method, arg, HostResultKind::String));
}

void HostActivity::report(std::string object, std::string method, std::string text) {
  if (std::this_thread::get_id() != mainThread_) {
    std::fputs("[error] host report from a thread other than the main thread\n", stderr);
    std::abort();
  }
  if (!reports_) {
    Log::error("host report " + method + " dropped: the host is not installed in an engine");
    return;
  }
  reports_(HostMessage{std::move(object), std::move(method), std::move(text)});
}

HostResult NoHost::invoke(std::string_view method, const HostArg& arg, HostResultKind) {
  Log::error("no host activity to call " + describeHostCall(method, arg));
  return {};
}

std::string describeHostCall(std::string_view method, const HostArg& arg) {
  std::string out(method);
  if (const auto* i = std::get_if<std::int32_t>(&arg)) {
    out += ' ';
    out += std::to_string(*i);
  } else if (const auto* s = std::get_if<std::string>(&arg)) {
    out += ' ';
    out += *s;
  }
  return out;
}

}  // namespace engine
