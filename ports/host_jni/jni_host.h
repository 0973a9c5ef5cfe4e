// The host activity over JNI: the phone app's Java methods called by name, its reports received
// through one native method.
#pragma once

#include <jni.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/host_activity.h"

namespace jni {

/// One method the activity offers: its name, what it takes and what it gives back. The JNI
/// signature follows from them: `()Z`, `()I`, `()Ljava/lang/String;`, `()V`, `(I)V`,
/// `(Ljava/lang/String;)V`, ...
struct HostMethodRow {
  std::string name;
  engine::HostArgKind arg = engine::HostArgKind::None;
  engine::HostResultKind result = engine::HostResultKind::None;
};

/// The JNI signature of `row`.
std::string signatureOf(const HostMethodRow& row);

/// Where a call finds the thread's JNI environment and the activity: on Android the current
/// activity (it changes when the system recreates it), here the embedded VM's host object. The
/// activity may be a local reference; it is released with the call's other local references.
struct Activity {
  std::function<JNIEnv*()> env;
  std::function<jobject(JNIEnv*)> object;
  /// Run when the host goes (the desktop's drops its global reference to the host object).
  std::function<void()> release;
};

/// The host activity of the phone build, proven on the desktop against a real Java VM.
///
/// Every call looks its method up by name and the signature its row gives, calls it and reads
/// the result back; the local references it makes are released on every path (one local frame
/// a call). A method the activity lacks, one whose signature differs (a wrong return type), a
/// call the row does not allow (wrong argument, or a result the method does not give) and an
/// exception the host throws are each one `[error]` line and an empty answer; the exception is
/// cleared, so the game goes on.
///
/// Reports from Java (`receive`, which the bridge class's native `report` calls) only enqueue:
/// from the game's thread they go to the engine's queue, from any other thread they wait in the
/// host's inbox, and the engine delivers them between frames, each once, in order.
class JniHost final : public engine::HostActivity {
 public:
  JniHost(Activity activity, std::vector<HostMethodRow> methods);
  ~JniHost() override;

  bool isAndroid() const override { return true; }
  engine::HostResult invoke(std::string_view method, const engine::HostArg& arg,
                            engine::HostResultKind want) override;

  /// A report from the host: `method` of the scene object `object` with `text`, from any thread.
  void receive(std::string object, std::string method, std::string text);

  /// The host that receives the bridge's native calls now, or null (at most one at a time).
  /// `withReceiver` runs `f` with it while it cannot go away.
  static void withReceiver(const std::function<void(JniHost*)>& f);

 private:
  const HostMethodRow* find(std::string_view name) const;
  /// Calls `row` on the activity; `problem` set when it could not.
  engine::HostResult call(JNIEnv* env, const HostMethodRow& row, const engine::HostArg& arg,
                          std::string& problem);

  Activity activity_;
  std::vector<HostMethodRow> methods_;
};

/// The class the activity reports through (`fridgefill/GameBridge`): its native methods
/// `report(String object, String method, String text)` and `log(String line)` (a `[host]` line
/// through the game's log, on the game's thread) are bound to the running `JniHost`. False
/// with `problem` set when the class or its methods are missing.
bool registerBridge(JNIEnv* env, jclass bridge, std::string& problem);

/// The pending exception's text ("java.lang.IllegalStateException: boom"), cleared; "" when
/// none is pending.
std::string takeException(JNIEnv* env);

}  // namespace jni
