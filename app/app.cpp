// Program set-up: one engine, the game's scenes, a backend, then a script or the frame loop.
#include "app/app.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/options.h"
#include "app/script_runner.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/host_activity.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "engine/prefs/pref_store.h"
#include "game/publisher/host_protocol.h"
#include "game/publisher/sim_host.h"
#include "game/services/localization.h"
#include "scenes/publisher_objects.h"
#include "scenes/scenes.h"

namespace app {
namespace {

std::string defaultAssets() {
  std::error_code ec;
  // An installed copy next to the program wins over the source tree it was built from.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside / "My", ec)) return beside.string();
  }
  return FF_DEFAULT_ASSETS;
}

// The host the game runs in, the advertising stand-in and the bridge's test mode.
void installPublisherPlatform(engine::Engine& engine, const Options& opt) {
  if (opt.host == "sim") {
    game::SimHostSettings sim;
    sim.channel = opt.channel;
    sim.age = opt.age;
    sim.reward = opt.reward;
    sim.order = opt.order;
    sim.autoReports = opt.simVideo == "auto";
    engine.setHost(std::make_unique<game::SimHost>(std::move(sim)));
  } else {
    engine.setHost(std::make_unique<engine::NoHost>());
  }
  engine.setAds(std::make_unique<engine::DesktopAds>(opt.adsReady));
  scenes::setBridgeTestMode(opt.testMode);
}

int usageError(std::ostream& err, const std::string& message) {
  err << "fridgefill: " << message << "\n";
  printUsage(err, defaultAssets());
  return 2;
}

}  // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
  std::string error;
  std::optional<Options> parsed = parseOptions(args, error);
  if (!parsed) return usageError(err, error);
  const Options& opt = *parsed;
  if (opt.help) {
    printUsage(out, defaultAssets());
    return 0;
  }
  if (opt.version) {
    out << "fridgefill " << FF_VERSION << "\n";
    return 0;
  }

  std::unique_ptr<std::ifstream> scriptFile;
  std::istream* script = nullptr;
  if (opt.script == "-") {
    script = &in;
  } else if (!opt.script.empty()) {
    scriptFile = std::make_unique<std::ifstream>(opt.script, std::ios::binary);
    if (!*scriptFile) return usageError(err, "cannot read script " + opt.script);
    script = scriptFile.get();
  }

  engine::Engine engine;
  // One launch, one language manager: in-process runs (tests) start afresh like a new process.
  game::LocalizationManager::Reset();
  if (opt.seed) engine::Random::seed(*opt.seed);
  engine::Resources::setRoot(opt.assets.empty() ? defaultAssets() : opt.assets);

  std::string prefsPath = opt.prefs.empty() ? defaultPrefsPath() : opt.prefs;
  {
    std::error_code ec;
    auto folder = std::filesystem::path(prefsPath).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  }
  engine.setPrefs(std::make_unique<engine::PrefStore>(prefsPath));

  installPublisherPlatform(engine, opt);
  scenes::registerScenes(engine);
  if (!engine.hasScene(opt.firstScene))
    return usageError(err, "bad value for --first-scene: '" + opt.firstScene + "'");

  if (!opt.headless) engine::Log::info("the window backend is not built yet; running headless");
  std::unique_ptr<engine::Backend> backend = std::make_unique<engine::HeadlessBackend>(engine);

  ScriptRunner runner(engine, *backend,
                      [&engine](const std::string& method, const std::string& arg) {
                        engine.postMessage({std::string(game::kHostReportObject), method, arg});
                      });

  engine.start(opt.firstScene);
  int status = 0;
  if (script) status = runner.run(*script);
  if (status != 0) return status;

  long frames = opt.frames.value_or(script ? 0 : 600);
  for (long i = 0; i < frames && !engine.quitRequested(); ++i) runner.runFrame();
  if (!opt.screenshot.empty()) {
    std::string why;
    if (!backend->screenshot(opt.screenshot, why)) engine::Log::warning("screenshot: " + why);
  }
  return 0;
}

}  // namespace app
