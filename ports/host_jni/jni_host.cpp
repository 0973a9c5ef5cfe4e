// Host calls through JNI: lookup, call, result, and every failure one error line.
#include "ports/host_jni/jni_host.h"

#include <utility>

#include "engine/platform/log.h"
#include "ports/host_jni/jni_text.h"

namespace jni {
namespace {

using engine::HostResultKind;

std::mutex receiverMutex;
JniHost* receiver = nullptr;  // guarded by receiverMutex

// The three texts are copied into C++ strings before the receiver's lock is taken, so the lock is
// not held during JNI work. A null string arrives as "", and a report with no host alive is
// dropped.
void JNICALL nativeReport(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
  std::string o = fromJava(env, object), m = fromJava(env, method), t = fromJava(env, text);
  JniHost::withReceiver([&](JniHost* host) {
    if (host) host->receive(std::move(o), std::move(m), std::move(t));
  });
}

// Needs no receiver, so Java can log even when no JniHost exists.
void JNICALL nativeLog(JNIEnv* env, jclass, jstring line) {
  engine::Log::line("host", fromJava(env, line));
}

}  // namespace

// A row taking Int and giving Bool becomes "(I)Z"; one with neither becomes "()V". The argument
// kind None adds nothing between the brackets.
std::string signatureOf(const HostMethodRow& row) {
  std::string s = "(";
  if (row.arg == engine::HostArgKind::Int) s += "I";
  if (row.arg == engine::HostArgKind::String) s += "Ljava/lang/String;";
  s += ")";
  switch (row.result) {
    case HostResultKind::Bool:
      return s + "Z";
    case HostResultKind::Int:
      return s + "I";
    case HostResultKind::String:
      return s + "Ljava/lang/String;";
    case HostResultKind::None:
      break;
  }
  return s + "V";
}

std::string takeException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return {};
  jthrowable thrown = env->ExceptionOccurred();
  // Must come before the lookups below: JNI forbids most calls, GetMethodID and CallObjectMethod
  // among them, while an exception is pending. The local reference in thrown keeps the object
  // usable after the clear.
  env->ExceptionClear();
  std::string text = "an exception";
  jclass cls = env->GetObjectClass(thrown);
  jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
  if (toString) {
    auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (!env->ExceptionCheck() && s) text = fromJava(env, s);
    if (s) env->DeleteLocalRef(s);
  }
  env->ExceptionClear();  // toString itself may fail; the first exception is what is reported
  env->DeleteLocalRef(cls);
  env->DeleteLocalRef(thrown);
  return text;
}

// The newest host becomes the receiver and replaces an earlier one that may still be alive.
JniHost::JniHost(Activity activity, std::vector<HostMethodRow> methods)
    : activity_(std::move(activity)), methods_(std::move(methods)) {
  std::lock_guard<std::mutex> lock(receiverMutex);
  receiver = this;
}

JniHost::~JniHost() {
  {
    std::lock_guard<std::mutex> lock(receiverMutex);
    // Only the current receiver clears the pointer. If A is made, then B, and A is destroyed
    // first, reports keep going to B.
    if (receiver == this) receiver = nullptr;
  }
  // Runs after the lock is dropped, when withReceiver can no longer hand out this host.
  if (activity_.release) activity_.release();
}

// The lock is held while f runs, which keeps the host alive for it; f gets null when there is
// none. The mutex is not recursive, so f must not create or destroy a JniHost or call withReceiver
// again.
void JniHost::withReceiver(const std::function<void(JniHost*)>& f) {
  std::lock_guard<std::mutex> lock(receiverMutex);
  f(receiver);
}

void JniHost::receive(std::string object, std::string method, std::string text) {
  report(std::move(object), std::move(method), std::move(text));
}

// The first row wins if a name appears twice. The pointer leads into methods_, which is not
// changed after construction.
const HostMethodRow* JniHost::find(std::string_view name) const {
  for (const HostMethodRow& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

engine::HostResult JniHost::invoke(std::string_view method, const engine::HostArg& arg,
                                   HostResultKind want) {
  const std::string name(method);
  const HostMethodRow* row = find(method);
  if (!row) {
    engine::Log::error("the host has no method " + name);
    return {};
  }
  // An empty text means the call is allowed. Checking here, before any JNI work, lets call() rely
  // on the argument matching the row's signature.
  if (std::string problem = engine::hostCallProblem(method, row->arg, row->result, arg, want);
      !problem.empty()) {
    engine::Log::error(problem);
    return {};
  }
  JNIEnv* env = activity_.env ? activity_.env() : nullptr;
  if (!env) {
    engine::Log::error("host method " + name + ": no Java VM on this thread");
    return {};
  }
  // Every local reference the call makes goes with this frame, whatever happens in it.
  if (env->PushLocalFrame(8) != 0) {
    // A failed push leaves an exception pending and no frame to pop, so it is cleared here and the
    // function returns early.
    engine::Log::error("host method " + name + ": " + takeException(env));
    return {};
  }
  std::string problem;
  engine::HostResult result = call(env, *row, arg, problem);
  // The result holds plain C++ values, so it outlives the references freed here. Each way out of
  // call() leads to this line, so the push and the pop stay paired.
  env->PopLocalFrame(nullptr);
  // Failure is told by problem, not by the result: false, 0 and "" are valid answers.
  if (!problem.empty()) {
    engine::Log::error("host method " + name + " " + signatureOf(*row) + ": " + problem);
    return {};
  }
  return want == HostResultKind::None ? engine::HostResult{} : result;
}

engine::HostResult JniHost::call(JNIEnv* env, const HostMethodRow& row, const engine::HostArg& arg,
                                 std::string& problem) {
  jobject self = activity_.object ? activity_.object(env) : nullptr;
  if (!self) {
    problem = "no activity to call";
    if (std::string e = takeException(env); !e.empty()) problem += " (" + e + ")";
    return {};
  }
  jclass cls = env->GetObjectClass(self);
  // The return type is part of the lookup: a row giving Int searches for "()I" and does not find a
  // Java method that returns long. The failed lookup leaves an exception, which must be cleared
  // before the next call.
  jmethodID id = env->GetMethodID(cls, row.name.c_str(), signatureOf(row).c_str());
  if (!id) {
    problem = "the activity has no such method";
    if (std::string e = takeException(env); !e.empty()) problem += " (" + e + ")";
    return {};
  }
  // One slot is enough, as a row takes at most one argument. With no argument the slot stays zero
  // and is not read, because the signature has no parameters.
  jvalue args[1] = {};
  if (const auto* i = std::get_if<std::int32_t>(&arg)) args[0].i = *i;
  if (const auto* s = std::get_if<std::string>(&arg)) {
    args[0].l = toJava(env, *s);
    if (!args[0].l) {
      problem = "cannot pass its text: " + takeException(env);
      return {};
    }
  }
  engine::HostResult result;
  switch (row.result) {
    case HostResultKind::None:
      env->CallVoidMethodA(self, id, args);
      break;
    case HostResultKind::Bool:
      result = env->CallBooleanMethodA(self, id, args) == JNI_TRUE;
      break;
    case HostResultKind::Int:
      result = static_cast<std::int32_t>(env->CallIntMethodA(self, id, args));
      break;
    case HostResultKind::String: {
      auto text = static_cast<jstring>(env->CallObjectMethodA(self, id, args));
      // A method that throws also yields null here, so the exception is checked first; otherwise a
      // throw would be reported as "it returned null".
      if (!env->ExceptionCheck()) {
        if (!text) {
          problem = "it returned null";
          return {};
        }
        result = fromJava(env, text);
      }
      break;
    }
  }
  // After a throw the value read above means nothing, so this check comes before the result is
  // returned. It also clears the exception for the next JNI call.
  if (std::string e = takeException(env); !e.empty()) {
    problem = "it threw " + e;
    return {};
  }
  return result;
}

bool registerBridge(JNIEnv* env, jclass bridge, std::string& problem) {
  const JNINativeMethod natives[] = {
      {const_cast<char*>("report"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&nativeReport)},
      {const_cast<char*>("log"), const_cast<char*>("(Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&nativeLog)},
  };
  // The count must match the table above. Names and signatures must match the native methods
  // declared in the Java class, or binding fails with a pending exception, which is taken into the
  // message.
  if (env->RegisterNatives(bridge, natives, 2) != 0) {
    problem = "cannot bind the bridge's native methods: " + takeException(env);
    return false;
  }
  return true;
}

}  // namespace jni
