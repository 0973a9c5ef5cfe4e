// The Java VM the desktop embeds for `--host jvm`: loaded from the JDK at run time.
#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "ports/host_jni/jni_host.h"

namespace jni {

/// The one Java VM of the process. The JDK's libjvm is loaded (dlopen) only when a VM is first
/// asked for, so the program starts without a JDK when nothing asks; the VM is created once and
/// never destroyed (a process cannot create a second one), with `-Xrs` (the game keeps its own
/// signals) and a small, quick-starting set-up.
class EmbeddedVm {
 public:
  /// The process's VM, created on the first call with `classPath` (the folders and jars of the
  /// Java classes); null with `problem` set when no JDK can be loaded or the VM does not start.
  /// A later call gives the same VM, whatever its class path (a VM keeps its first one).
  static EmbeddedVm* get(const std::string& classPath, std::string& problem);

  JavaVM* vm() const { return vm_; }
  /// The calling thread's environment, attaching a thread the VM does not know as a daemon.
  JNIEnv* env() const;

 private:
  explicit EmbeddedVm(JavaVM* vm) : vm_(vm) {}
  JavaVM* vm_;
};

/// Where libjvm is looked for, in order: `$JAVA_HOME`, Debian's default JDK
/// (`/usr/lib/jvm/default-java`), the JDK the build used.
std::vector<std::string> libjvmCandidates();

/// What the desktop Java host answers (the simulated host's settings).
struct DesktopHostSettings {
  std::string channel;
  int age = 0;
  bool reward = false;
  bool order = false;
  bool autoReports = true;
};

/// The desktop Java host (`fridgefill.DesktopHost`, made with `settings`) in the process's VM,
/// behind a `JniHost` offering `methods`, its reports bound through `fridgefill.GameBridge`.
/// Null with `problem` set when the VM, the classes or their methods cannot be had.
std::unique_ptr<JniHost> makeDesktopJavaHost(const DesktopHostSettings& settings,
                                             std::vector<HostMethodRow> methods,
                                             const std::string& classPath, std::string& problem);

}  // namespace jni
