// Typed host calls over the one untyped entry, and the report path from any thread.
#include "engine/platform/host_activity.h"

#include "engine/platform/log.h"

namespace engine {

namespace {
// The match is by exact type with no conversion: an int 1 read back as a bool gives nullopt, as
// does the empty result of a failed call.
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
  HostMessage message{std::move(object), std::move(method), std::move(text)};
  // `reports_` is touched only past this branch, so a foreign thread never reads the function that
  // the main thread installs.
  if (std::this_thread::get_id() != mainThread_) {
    // Another thread (a phone's UI thread, a video player's callback): the message waits in the
    // inbox, and the engine hands it on at the start of the next frame, on the main thread.
    const std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.push_back(std::move(message));
    inboxFull_.store(true, std::memory_order_release);
    return;
  }
  // Calling an empty std::function would throw, so the report is logged and dropped; `message` is
  // not moved from until the last line, so its method name can still be printed here.
  if (!reports_) {
    Log::error("host report " + message.method +
               " dropped: the host is not installed in an engine");
    return;
  }
  reports_(std::move(message));
}

void HostActivity::takeForeignReports() {
  // A frame without foreign reports ends here, before the lock. A report that arrives just after
  // this check waits for the next call.
  if (!inboxFull_.load(std::memory_order_acquire)) return;
  {
    const std::lock_guard<std::mutex> lock(inboxMutex_);
    taking_.swap(inbox_);
    // Cleared under the same lock as the swap: a report pushed later raises the flag again.
    // Cleared after unlocking, it could wipe the flag of a report that had just come in, which
    // would then sit until another arrived.
    inboxFull_.store(false, std::memory_order_relaxed);
  }
  // The lock is released by now, so other threads can go on reporting while these are handed over.
  for (HostMessage& message : taking_) {
    if (reports_) {
      reports_(std::move(message));
    } else {
      Log::error("host report " + message.method +
                 " dropped: the host is not installed in an engine");
    }
  }
  // Must be empty before the next swap, or the messages already handled would go back into the
  // inbox. The capacity is kept, so the two vectors trade buffers.
  taking_.clear();
}

HostResult NoHost::invoke(std::string_view method, const HostArg& arg, HostResultKind) {
  Log::error("no host activity to call " + describeHostCall(method, arg));
  return {};
}

HostArgKind argKindOf(const HostArg& arg) {
  if (std::holds_alternative<std::int32_t>(arg)) return HostArgKind::Int;
  if (std::holds_alternative<std::string>(arg)) return HostArgKind::String;
  return HostArgKind::None;
}

namespace {

const char* argText(HostArgKind k) {
  switch (k) {
    case HostArgKind::Int:
      return "one int";
    case HostArgKind::String:
      return "one string";
    case HostArgKind::None:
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

// The argument is checked first, so a call wrong in both ways reports only that. Reading a bool
// from a method that gives an int ends in "returns an int, not a bool".
std::string hostCallProblem(std::string_view method, HostArgKind takes, HostResultKind gives,
                            const HostArg& arg, HostResultKind want) {
  const std::string name(method);
  if (argKindOf(arg) != takes)
    return "host method " + name + " takes " + argText(takes) + ", not " + argText(argKindOf(arg));
  if (want != HostResultKind::None && want != gives)
    return "host method " + name + " returns " + resultText(gives) + ", not " + resultText(want);
  return {};
}

std::string describeHostCall(std::string_view method, const HostArg& arg) {
  std::string out(method);
  // Without an argument the name stands alone; "f" with 5 gives "f 5". The string goes in raw, and
  // Log escapes it when printing.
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
