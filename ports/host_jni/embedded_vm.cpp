// Loading libjvm, starting the VM once, and the desktop Java host in it.
#include "ports/host_jni/embedded_vm.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "ports/host_jni/jni_text.h"

namespace jni {
namespace {

using CreateVm = jint(JNICALL*)(JavaVM**, void**, void*);

// Held for the whole of EmbeddedVm::get, creation included, so two threads that ask at once cannot
// both start a VM: the second waits and gets the first one's.
std::mutex vmMutex;
EmbeddedVm* theVm = nullptr;  // guarded by vmMutex; lives as long as the process

// libjvm's place below a JDK's (or a JRE's) home.
std::string libjvmUnder(const std::string& home) {
  // A home of /opt/jdk gives /opt/jdk/lib/server/libjvm.so.
  return home + "/lib/server/libjvm.so";
}

}  // namespace

std::vector<std::string> libjvmCandidates() {
  std::vector<std::string> found;
  // An empty JAVA_HOME counts as unset; otherwise it would yield the path /lib/server/libjvm.so.
  if (const char* home = std::getenv("JAVA_HOME"); home && *home)
    found.push_back(libjvmUnder(home));
  found.push_back(libjvmUnder("/usr/lib/jvm/default-java"));
#ifdef FF_BUILD_JAVA_HOME
  found.push_back(libjvmUnder(FF_BUILD_JAVA_HOME));
#endif
  return found;
}

// Tries the candidates in order and creates the VM from the first library that loads. theVm is set
// only at the very end, so a failed call leaves it null and the next call goes through the whole
// search again.
EmbeddedVm* EmbeddedVm::get(const std::string& classPath, std::string& problem) {
  std::lock_guard<std::mutex> lock(vmMutex);
  if (theVm) return theVm;
  void* library = nullptr;
  std::string tried;
  for (const std::string& file : libjvmCandidates()) {
    std::error_code ec;
    // The overload with an error code does not throw: a path that cannot be examined counts as
    // absent and is listed in the message like a missing one.
    if (!std::filesystem::exists(file, ec)) {
      tried += (tried.empty() ? "" : ", ") + file;
      continue;
    }
    library = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (library) break;
    // dlerror describes the latest failure and may return null, hence the fallback text. What is
    // gathered in tried is shown only when no candidate loads.
    const char* why = dlerror();
    tried += (tried.empty() ? "" : ", ") + file + " (" + (why ? why : "cannot load") + ")";
  }
  if (!library) {
    problem = "no Java VM to load (tried " + tried +
              "); install a JDK (openjdk-17-jdk-headless) or set JAVA_HOME";
    return nullptr;
  }
  auto create = reinterpret_cast<CreateVm>(dlsym(library, "JNI_CreateJavaVM"));
  if (!create) {
    problem = "the Java VM library has no JNI_CreateJavaVM";
    return nullptr;
  }
  // The option below holds a bare pointer into this string, so the string must stay alive and
  // unchanged until create has returned.
  std::string classPathOption = "-Djava.class.path=" + classPath;
  JavaVMOption options[] = {
      {const_cast<char*>(classPathOption.c_str()), nullptr},
      {const_cast<char*>("-Xrs"), nullptr},  // the game's signals stay the game's
      {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
      {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
  };
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_10;
  args.nOptions = static_cast<jint>(std::size(options));
  args.options = options;
  // With JNI_FALSE an option the VM does not know makes creation fail with a status, rather than
  // being silently skipped.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  // Creation also attaches the calling thread. Its env is not kept, because a JNIEnv is valid only
  // on its own thread; env() fetches one for whichever thread asks.
  if (const jint status = create(&vm, reinterpret_cast<void**>(&env), &args); status != JNI_OK) {
    problem = "the Java VM did not start (JNI_CreateJavaVM: " + std::to_string(status) + ")";
    return nullptr;
  }
  theVm = new EmbeddedVm(vm);
  return theVm;
}

JNIEnv* EmbeddedVm::env() const {
  JNIEnv* env = nullptr;
  if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10) == JNI_OK) return env;
  // Reached when GetEnv gives no environment, as on a thread the VM has not seen. A daemon thread
  // does not hold up the VM's shutdown. Callers must handle null, which means that attaching
  // failed.
  if (vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
    return nullptr;
  return env;
}

// Builds the host in steps that depend on each other: the VM, this thread's environment, the
// bridge's native methods, then the Java object. The methods are bound before the constructor
// runs, so Java code started by it can already call them.
std::unique_ptr<JniHost> makeDesktopJavaHost(const DesktopHostSettings& settings,
                                             std::vector<HostMethodRow> methods,
                                             const std::string& classPath, std::string& problem) {
  EmbeddedVm* vm = EmbeddedVm::get(classPath, problem);
  if (!vm) return nullptr;
  JNIEnv* env = vm->env();
  if (!env) {
    problem = "this thread cannot reach the Java VM";
    return nullptr;
  }
  // Call this straight after the JNI call that failed: it takes the pending exception, which both
  // clears it and adds its text to the message, as in "no class X: <exception> (class path P)".
  auto fail = [&](const std::string& what) -> std::unique_ptr<JniHost> {
    const std::string e = takeException(env);
    problem = what + (e.empty() ? "" : ": " + e) + " (class path " + classPath + ")";
    return nullptr;
  };
  jclass bridge = env->FindClass("fridgefill/GameBridge");
  if (!bridge) return fail("no class fridgefill.GameBridge");
  const bool bound = registerBridge(env, bridge, problem);
  env->DeleteLocalRef(bridge);
  // registerBridge has already set the problem and cleared the exception, so fail is not used
  // here.
  if (!bound) return nullptr;
  jclass hostClass = env->FindClass("fridgefill/DesktopHost");
  if (!hostClass) return fail("no class fridgefill.DesktopHost");
  // The signature stands for String, int and three booleans; the arguments of NewObject below must
  // keep this order, since varargs are not checked against it.
  jmethodID make = env->GetMethodID(hostClass, "<init>", "(Ljava/lang/String;IZZZ)V");
  if (!make) return fail("fridgefill.DesktopHost has no constructor (String, int, boolean x3)");
  jstring channel = toJava(env, settings.channel);
  jobject made = channel ? env->NewObject(hostClass, make, channel, settings.age,
                                          static_cast<jboolean>(settings.reward),
                                          static_cast<jboolean>(settings.order),
                                          static_cast<jboolean>(settings.autoReports))
                         : nullptr;
  // DeleteLocalRef is allowed while an exception is pending, so the clean-up can come before the
  // check of made, and fail still finds the exception. A null channel leaves made null too and
  // ends in the same message.
  if (channel) env->DeleteLocalRef(channel);
  env->DeleteLocalRef(hostClass);
  if (!made) return fail("fridgefill.DesktopHost could not be made");
  // A local reference is good only on this thread and until control returns to Java or its frame
  // ends. The host is used by later calls from other threads too, so it needs a global one.
  jobject host = env->NewGlobalRef(made);
  env->DeleteLocalRef(made);
  Activity activity;
  activity.env = [vm] { return vm->env(); };
  activity.object = [host](JNIEnv*) { return host; };
  // JniHost's destructor runs this once. The captured vm pointer stays valid because the VM object
  // is never deleted; if the thread gets no environment, the reference is simply kept.
  activity.release = [vm, host] {
    if (JNIEnv* e = vm->env()) e->DeleteGlobalRef(host);
  };
  return std::make_unique<JniHost>(std::move(activity), std::move(methods));
}

}  // namespace jni
