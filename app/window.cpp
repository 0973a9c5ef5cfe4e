// Choosing the backend: the window when the build has one, else (or when asked) headless.
#include "app/window.h"

#include "engine/platform/log.h"

namespace app {

ChosenBackend chooseBackend(engine::Engine& engine, bool headless, const std::string& assets) {
  const BackendRegistry& registry = backendRegistry();
  BackendSettings settings;
  settings.assets = assets;
  if (!headless) {
    if (BackendMaker window = registry.find(kWindowBackend)) {
      ChosenBackend chosen = window(engine, settings);
      if (chosen.backend) return chosen;  // else it said why it runs headless
    } else {
      engine::Log::info("this build has no window; running headless");
    }
  }
  return registry.find(kHeadlessBackend)(engine, settings);
}

}  // namespace app
