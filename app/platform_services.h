// The one place a run's platform services are chosen: which implementation of each of the
// engine's ports (preferences, host, ads) this program runs on. The sound device and the window
// come from the backend (see app/backend_registry.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/ads_service.h"
#include "engine/platform/host_activity.h"
#include "engine/prefs/pref_store.h"
#include "game/publisher/sim_host.h"

namespace app {

/// The preference store on the desktop: the SQLite file at `path` ("" keeps it in memory).
std::unique_ptr<engine::PrefStore> makePrefStore(const std::string& path);

/// The host activity of a run and, for the simulated one, the host itself (the program shows
/// its screens on the window and tells it of reports from outside).
struct HostChoice {
  std::unique_ptr<engine::HostActivity> host;
  game::SimHost* sim = nullptr;
};

/// `kind` "sim": the simulated Android host with `settings`; anything else: no host.
HostChoice makeHost(std::string_view kind, const game::SimHostSettings& settings = {});

/// The ads service: the desktop stand-in, which fills what is cached when `ready`.
std::unique_ptr<engine::AdsService> makeAds(bool ready);

}  // namespace app
