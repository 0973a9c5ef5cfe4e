// The JNI host against a real Java VM (one per process: this binary's): hosts that lack a
// method, answer the wrong type or throw, and reports sent from a Java thread of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/boot.h"
#include "app/platform_services.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/inspector.h"
#include "ports/host_jni/embedded_vm.h"
#include "ports/host_jni/jni_host.h"
#include "ports/host_jni/jni_text.h"
#include "tests/support/line_log.h"
#include "tests/support/report_receiver.h"

// Under AddressSanitizer this process embeds the Java VM: see tests/support/jvm_lsan.supp for
// why these options and what the suppressions hold.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
  // The Java VM uses SIGSEGV in its normal running, so the sanitizer must not claim the signal,
  // and the VM must be allowed to install its own handler.
  return "handle_segv=0:allow_user_segv_handler=1";
}
extern "C" const char* __lsan_default_options() {
  // The macro has to expand to a string literal, since it is joined to the text before it at
  // compile time.
  return "use_tls=0:suppressions=" FF_JVM_LSAN_SUPPRESSIONS;
}
#endif

namespace {

using engine::HostResultKind;
using testing_support::CapturedLog;

// Both jars go on the class path when the VM is made: the host classes and the test hosts that the
// cases name. Each call passes the same path.
jni::EmbeddedVm& vm() {
  std::string problem;
  jni::EmbeddedVm* made = jni::EmbeddedVm::get(FF_HOST_JAR ":" FF_TEST_HOSTS_JAR, problem);
  if (!made) ADD_FAILURE() << problem;
  return *made;
}

// A JNI host over a new object of `className` (made with its constructor of no argument), with
// the game's host methods and the bridge's natives bound.
std::unique_ptr<jni::JniHost> hostOf(const char* className) {
  // Nothing here returns to a Java caller, which would free local references, so they are deleted
  // by hand. The object itself needs a global reference, because the host keeps it after this
  // function ends; `release` gives it back.
  JNIEnv* env = vm().env();
  jclass bridge = env->FindClass("fridgefill/GameBridge");
  std::string problem;
  EXPECT_TRUE(bridge && jni::registerBridge(env, bridge, problem)) << problem;
  jclass cls = env->FindClass(className);
  EXPECT_NE(cls, nullptr) << jni::takeException(env);
  if (!cls) return nullptr;
  jobject made = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
  jobject object = env->NewGlobalRef(made);
  env->DeleteLocalRef(made);
  env->DeleteLocalRef(cls);
  env->DeleteLocalRef(bridge);
  jni::Activity activity;
  // A JNIEnv belongs to one thread, so the host gets a function to ask for it and not a stored
  // pointer.
  activity.env = [] { return vm().env(); };
  activity.object = [object](JNIEnv*) { return object; };
  activity.release = [object] { vm().env()->DeleteGlobalRef(object); };
  return std::make_unique<jni::JniHost>(std::move(activity), app::javaHostMethods());
}

struct FaultCase {
  const char* host;
  const char* method;
  HostResultKind result;
  // Only a prefix, so that wording the VM adds after the exception's name does not matter.
  const char* error;  // the start of the one error line the call gives
  int age;            // what getAge answers after it
};

class FaultyJavaHost : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultyJavaHost, ACallIsOneErrorLineAnEmptyAnswerAndTheHostGoesOn) {
  const FaultCase& c = GetParam();
  auto host = hostOf(c.host);
  ASSERT_TRUE(host);
  // Capturing starts once the host is made, so only the call's own lines are counted.
  CapturedLog log;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(host->invoke(c.method, {}, c.result)));
  ASSERT_EQ(log.lines.size(), 1u) << log.joined();
  EXPECT_TRUE(log.lines[0].starts_with(c.error)) << log.lines[0];
  // Nothing is left pending: the next call answers.
  EXPECT_FALSE(vm().env()->ExceptionCheck());
  EXPECT_EQ(host->queryInt("getAge"), c.age);
  // Still one: the good call after the failed one added no error.
  EXPECT_EQ(log.linesWith("[error]").size(), 1u) << log.joined();
}

TEST_P(FaultyJavaHost, TheGameGoesOnToTheMenuWithOneErrorLineAFailedCall) {
  const FaultCase& c = GetParam();
  // Declared before the engine, so that it catches errors from boot onwards and outlives the
  // engine.
  CapturedLog log;
  engine::Engine engine;
  app::BootConfig config;
  config.assets = FF_DEFAULT_ASSETS;
  config.host = hostOf(c.host);
  app::boot(engine, std::move(config));
  engine.start("health");
  // 400 frames are about 6.7 s of game time, for the start-up scene to give way to the menu.
  for (int i = 0; i < 400; ++i) engine.frame(1.0 / 60.0);
  EXPECT_EQ(log.count("[scene] MainMenu"), 1) << log.joined();
  const std::vector<std::string> errors = log.linesWith("[error]");
  // No exact count, as the game may call the faulty method more than once.
  EXPECT_GE(errors.size(), 1u);
  for (const std::string& e : errors) EXPECT_TRUE(e.starts_with("[error] host method ")) << e;
  EXPECT_FALSE(log.linesWith(std::string("[error] host method ") + c.method).empty())
      << log.joined();
}

// JNI looks a method up by its name and full signature, return type included. A getReward with
// another return type is therefore not found, and gives the same error as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Hosts, FaultyJavaHost,
    ::testing::Values(
        FaultCase{"fridgefill/test/MissingMethodHost", "getReward", HostResultKind::Bool,
                  "[error] host method getReward ()Z: the activity has no such method "
                  "(java.lang.NoSuchMethodError: ",
                  12},
        FaultCase{"fridgefill/test/WrongReturnHost", "getReward", HostResultKind::Bool,
                  "[error] host method getReward ()Z: the activity has no such method "
                  "(java.lang.NoSuchMethodError: ",
                  12},
        FaultCase{"fridgefill/test/ThrowingHost", "getChannel", HostResultKind::String,
                  "[error] host method getChannel ()Ljava/lang/String;: it threw "
                  "java.lang.IllegalStateException: no channel today",
                  8}),
    [](const auto& info) {
      // Test names may not hold a slash: "fridgefill/test/ThrowingHost" becomes "ThrowingHost".
      std::string name = info.param.host;
      return name.substr(name.rfind('/') + 1);
    });

using Receiver = testing_support::ReportReceiver;

TEST(JavaThreadReports, TenThousandFromAJavaThreadArriveOnceInOrderOnTheGamesThread) {
  engine::Engine engine;
  engine.setHost(hostOf("fridgefill/test/ThrowingHost"));
  Receiver* receiver = nullptr;
  // The scene owns the receiver; the pointer is filled in while the scene is built. Its object's
  // name, "node", is the one the reports are addressed to below.
  engine.registerScene(
      "A", [&](engine::Scene& s) { receiver = &s.create("node").AddComponent<Receiver>(); });
  engine.start("A");
  ASSERT_NE(receiver, nullptr);

  constexpr int kReports = 10'000;
  JNIEnv* env = vm().env();
  jclass storm = env->FindClass("fridgefill/test/ReportStorm");
  ASSERT_NE(storm, nullptr) << jni::takeException(env);
  jmethodID start = env->GetStaticMethodID(
      storm, "start", "(Ljava/lang/String;Ljava/lang/String;I)Ljava/lang/Thread;");
  ASSERT_NE(start, nullptr) << jni::takeException(env);
  jstring object = jni::toJava(env, "node"), method = jni::toJava(env, "Take");
  jobject thread = env->CallStaticObjectMethod(storm, start, object, method, kReports);
  ASSERT_NE(thread, nullptr) << jni::takeException(env);
  jmethodID isAlive = env->GetMethodID(env->GetObjectClass(thread), "isAlive", "()Z");
  // The game runs frames meanwhile; what came in is delivered at the start of each.
  int frames = 0;
  // Both conditions are needed: the thread can end while reports still wait for a frame.
  while (env->CallBooleanMethod(thread, isAlive) ||
         receiver->taken.size() < static_cast<size_t>(kReports)) {
    engine.frame(1.0 / 60.0);
    // A lost report would keep the loop going for ever; after this limit the size check fails
    // instead.
    if (++frames > 1'000'000) break;
  }
  // The thread has ended by now, so one more frame brings in any surplus report, and the exact
  // size check would show it.
  engine.frame(1.0 / 60.0);

  ASSERT_EQ(receiver->taken.size(), static_cast<size_t>(kReports));
  // With the size known, value i at index i rules out loss, repeats and reordering. ASSERT stops
  // at the first mismatch, not after thousands.
  for (int i = 0; i < kReports; ++i) ASSERT_EQ(receiver->taken[static_cast<size_t>(i)], i);
  for (const std::thread::id id : receiver->threads) ASSERT_EQ(id, std::this_thread::get_id());
  EXPECT_GT(frames, 0);
  env->DeleteLocalRef(thread);
  env->DeleteLocalRef(object);
  env->DeleteLocalRef(method);
  env->DeleteLocalRef(storm);
}

}  // namespace
