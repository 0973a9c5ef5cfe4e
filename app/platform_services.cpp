// The desktop's platform services.
#include "app/platform_services.h"

#include "app/options.h"
#include "game/publisher/host_protocol.h"

#ifdef FF_HAS_JNI
#include "ports/host_jni/embedded_vm.h"
#endif

namespace app {

#ifdef FF_HAS_JNI
// Builds the list anew from the protocol table on each call, copying the names into strings, so a
// method added to that table reaches the Java host without a change here.
std::vector<jni::HostMethodRow> javaHostMethods() {
  std::vector<jni::HostMethodRow> methods;
  for (const game::HostMethod& m : game::kHostMethods)
    methods.push_back({std::string(m.name), m.arg, m.result});
  return methods;
}

namespace {

// The Java host over JNI, offering the methods of the host protocol table.
HostChoice javaHost(const game::SimHostSettings& settings, const std::string& classPath) {
  jni::DesktopHostSettings answers;
  answers.channel = settings.channel;
  answers.age = settings.age;
  answers.reward = settings.reward;
  answers.order = settings.order;
  answers.autoReports = settings.autoReports;
  HostChoice choice;
  // `choice.problem` is handed over to be filled in; it is cleared when a host came back, so text
  // remains there only beside a null host.
  choice.host = jni::makeDesktopJavaHost(answers, javaHostMethods(), classPath, choice.problem);
  if (choice.host) choice.problem.clear();
  return choice;
}

}  // namespace
#endif

// Any kind other than "jvm" and "sim" gets NoHost, misspelt ones included; parseOptions has
// already refused those on the command line. `sim` is set only for the simulated host.
HostChoice makeHost(std::string_view kind, const game::SimHostSettings& settings,
                    const std::string& javaClassPath) {
  if (kind == "jvm") {
#ifdef FF_HAS_JNI
    return javaHost(settings, javaClassPath);
#else
    (void)javaClassPath;
    HostChoice none;
    none.problem = "this build has no Java host (built without FF_BUILD_JNI)";
    return none;
#endif
  }
  HostChoice choice;
  if (kind != "sim") {
    choice.host = std::make_unique<engine::NoHost>();
    return choice;
  }
  auto host = std::make_unique<game::SimHost>(settings);
  // Taken before the move empties `host`. The pointer does not own the host and is valid only
  // while the host lives.
  choice.sim = host.get();
  choice.host = std::move(host);
  return choice;
}

HostChoice hostFromOptions(const Options& opt, const std::string& javaClassPath) {
  game::SimHostSettings sim;
  sim.channel = opt.channel;
  sim.age = opt.age;
  sim.reward = opt.reward;
  sim.order = opt.order;
  sim.autoReports = opt.simVideo == "auto";
  return makeHost(opt.host, sim, javaClassPath);
}

// An unknown method returns false with nothing posted. The table, not the caller, names the
// receiving object; `sim` may be null when no simulated host is running.
bool deliverHostReport(engine::Engine& engine, game::SimHost* sim, const std::string& method,
                       const std::string& argument) {
  const game::HostReport* report = game::findHostReport(method);
  if (!report) return false;
  engine.postMessage({std::string(report->object), method, argument});
  if (sim) sim->reportedFromOutside(method);
  return true;
}

std::unique_ptr<engine::AdsService> makeAds(bool ready) {
  return std::make_unique<engine::DesktopAds>(ready);
}

}  // namespace app
