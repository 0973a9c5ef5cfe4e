// The host activity: the phone app around the game, reached by method name, and its reports.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace engine {

/// A message from the host activity: call `method` on the object named `object` with `text`.
struct HostMessage {
  std::string object;
  std::string method;
  std::string text;
};

/// The argument of a host call: none, one 32-bit integer or one string.
using HostArg = std::variant<std::monostate, std::int32_t, std::string>;

/// What a caller reads back from a host call.
enum class HostResultKind { None, Bool, Int, String };

/// What a host method takes: nothing, one 32-bit integer or one string.
enum class HostArgKind { None, Int, String };

/// The kind of `arg`.
HostArgKind argKindOf(const HostArg& arg);

/// Why a call with `arg`, reading back `want`, cannot be served by a method that takes `takes`
/// and gives `gives` ("host method NAME takes one int, not no argument"; a caller may ignore a
/// result but not read one the method does not give), or "" when it can.
std::string hostCallProblem(std::string_view method, HostArgKind takes, HostResultKind gives,
                            const HostArg& arg, HostResultKind want);

/// A host method's answer. Empty (monostate) when the method returns nothing or the call failed.
using HostResult = std::variant<std::monostate, bool, std::int32_t, std::string>;

/// The activity that hosts the game on a phone. Calls are synchronous and made on the main thread.
/// The host answers asynchronous requests later with reports (a method of a named scene object
/// with one text), which reach the game through the engine's message queue: they are delivered on
/// the main thread at the start of the next frame, whichever thread made them.
class HostActivity {
 public:
  /// Where reports go; the engine installs its message queue when the host is installed.
  using ReportQueue = std::function<void(HostMessage)>;

  HostActivity();
  virtual ~HostActivity() = default;
  HostActivity(const HostActivity&) = delete;
  HostActivity& operator=(const HostActivity&) = delete;

  /// Whether the game runs on Android, that is inside a host that answers these calls.
  virtual bool isAndroid() const = 0;
  /// Calls host method `method` with `arg` and waits for it to return, reading back a result of
  /// kind `want`. A call the host cannot serve (unknown method, wrong argument or result kind) is
  /// logged as an error and gives an empty result; it never throws.
  virtual HostResult invoke(std::string_view method, const HostArg& arg, HostResultKind want) = 0;

  /// Calls a method that takes no argument, ignoring any result.
  void call(std::string_view method) { invoke(method, HostArg{}, HostResultKind::None); }
  /// Calls a method with one 32-bit integer, ignoring any result.
  void callInt(std::string_view method, std::int32_t arg) {
    invoke(method, HostArg{arg}, HostResultKind::None);
  }
  /// Calls a method with one string, ignoring any result.
  void callString(std::string_view method, std::string arg) {
    invoke(method, HostArg{std::move(arg)}, HostResultKind::None);
  }
  /// Calls a method and reads back a bool; nothing when the host did not answer one.
  std::optional<bool> queryBool(std::string_view method, const HostArg& arg = {});
  /// Calls a method and reads back a 32-bit integer; nothing when the host did not answer one.
  std::optional<std::int32_t> queryInt(std::string_view method, const HostArg& arg = {});
  /// Calls a method and reads back a string; nothing when the host did not answer one.
  std::optional<std::string> queryString(std::string_view method, const HostArg& arg = {});

  /// Installs the queue that `report` feeds (the engine does this in Engine::setHost).
  void setReportQueue(ReportQueue queue) { reports_ = std::move(queue); }
  /// Hands the reports other threads made since the last call to the report queue, in the order
  /// they arrived. Main thread only (the engine calls it at the start of each frame); without
  /// such reports it takes no lock.
  void takeForeignReports();

 protected:
  /// Queues report `method` with `text` for the scene object `object`, from any thread. The
  /// report's receiver changes saved state and scene objects, so it always runs on the main
  /// thread: a report made there goes straight to the queue, one from another thread waits in the
  /// host's inbox until the next frame takes it.
  void report(std::string object, std::string method, std::string text);

 private:
  ReportQueue reports_;
  std::thread::id mainThread_;
  std::mutex inboxMutex_;
  std::vector<HostMessage> inbox_;   // guarded by inboxMutex_
  std::vector<HostMessage> taking_;  // main thread: the inbox being handed on
  std::atomic<bool> inboxFull_{false};
};

/// No host: the game does not run on Android. Nothing should call it; a call is logged as an error.
class NoHost final : public HostActivity {
 public:
  bool isAndroid() const override { return false; }
  HostResult invoke(std::string_view method, const HostArg& arg, HostResultKind want) override;
};

/// The printed form of a host call, "METHOD" or "METHOD ARG".
std::string describeHostCall(std::string_view method, const HostArg& arg);

}  // namespace engine
