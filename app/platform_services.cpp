// The desktop's platform services.
#include "app/platform_services.h"

#include "ports/prefs_sqlite/sqlite_pref_store.h"

namespace app {

// Builds each platform service as a new object handed over to the caller through an engine
// interface.
std::unique_ptr<engine::PrefStore> makePrefStore(const std::string& path) {
  return std::make_unique<engine::SqlitePrefStore>(path);
}

HostChoice makeHost(std::string_view kind, const game::SimHostSettings& settings) {
  HostChoice choice;
  if (kind != "sim") {
    choice.host = std::make_unique<engine::NoHost>();
    return choice;
  }
  auto host = std::make_unique<game::SimHost>(settings);
  // Taken before the move below empties `host`; this pointer does not own the simulated host,
  // which `choice.host` keeps alive.
  choice.sim = host.get();
  choice.host = std::move(host);
  return choice;
}

std::unique_ptr<engine::AdsService> makeAds(bool ready) {
  return std::make_unique<engine::DesktopAds>(ready);
}

}  // namespace app
