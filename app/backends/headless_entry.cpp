// The headless backend's entry in the registry.
#include "app/backend_registry.h"
#include "backends/headless/headless_backend.h"

namespace app {

void registerHeadlessBackend(BackendRegistry& registry) {
  registry.add(kHeadlessBackend, [](engine::Engine&, const BackendSettings&) {
    ChosenBackend chosen;
    chosen.backend = std::make_unique<engine::HeadlessBackend>();
    return chosen;
  });
}

}  // namespace app
