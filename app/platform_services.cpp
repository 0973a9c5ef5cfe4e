// The desktop's platform services.
#include "app/platform_services.h"

#include "app/options.h"
#include "game/publisher/host_protocol.h"

namespace app {

HostChoice makeHost(std::string_view kind, const game::SimHostSettings& settings) {
  HostChoice choice;
  if (kind != "sim") {
    choice.host = std::make_unique<engine::NoHost>();
    return choice;
  }
  auto host = std::make_unique<game::SimHost>(settings);
  choice.sim = host.get();
  choice.host = std::move(host);
  return choice;
}

HostChoice hostFromOptions(const Options& opt) {
  game::SimHostSettings sim;
  sim.channel = opt.channel;
  sim.age = opt.age;
  sim.reward = opt.reward;
  sim.order = opt.order;
  sim.autoReports = opt.simVideo == "auto";
  return makeHost(opt.host, sim);
}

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
