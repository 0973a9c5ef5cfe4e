// The boot: the run's services and the objects that outlive every scene load.
#include "app/boot.h"

#include "app/platform_services.h"
#include "engine/audio/audio_output.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/host_activity.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "engine/prefs/pref_store.h"
#include "game/frontend/health.h"
#include "game/publisher/host_protocol.h"
#include "scenes/run_objects.h"
#include "scenes/scenes.h"

namespace app {

void boot(engine::Engine& engine, BootConfig config) {
  if (!config.assets.empty()) engine::Resources::setRoot(std::move(config.assets));
  if (config.seed) engine::Random::seed(*config.seed);
  if (config.prefs) engine.setPrefs(std::move(config.prefs));
  engine.setHost(config.host ? std::move(config.host) : makeHost("none").host);
  engine.setAds(makeAds(config.adsReady));
  engine.setAudioOutput(config.audio ? std::move(config.audio)
                                     : std::make_unique<engine::SilentOutput>());
  scenes::registerScenes(engine);
  // Whatever scene the build opens first, the start-up notice follows it.
  engine.setStartupHook(&game::Health::Initialize);
  scenes::RunObjectSettings settings;
  settings.bridgeTestMode = config.testMode;
  engine.buildRunObjects([&settings](engine::Scene& s) { scenes::buildRunObjects(s, settings); });

  // Every report the host may send must find its receiver among the run objects.
  for (const game::HostReport& report : game::kHostReports) {
    engine::GameObject* receiver = engine.persistentScene().findPath(report.object);
    bool found = false;
    for (size_t i = 0; receiver && !found && i < receiver->components().size(); ++i)
      found = static_cast<bool>(engine::findMethod(*receiver->components()[i], report.method));
    if (!found)
      engine::Log::error("scene DontDestroyOnLoad: " + std::string(report.object) +
                         ": no operation " + std::string(report.method) + " for the host's report");
  }
}

}  // namespace app
