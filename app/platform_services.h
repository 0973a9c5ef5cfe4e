// The one place a run's platform services are chosen: which implementation of each of the
// engine's ports (preferences, host, ads) this program runs on. The sound device and the window
// come from the backend (see app/backend_registry.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/host_activity.h"
#include "engine/prefs/pref_store.h"
#include "game/publisher/sim_host.h"

#ifdef FF_HAS_JNI
#include <vector>

#include "ports/host_jni/jni_host.h"
#endif

namespace app {

struct Options;

/// The preference store on the desktop: the SQLite file at `path` ("" keeps it in memory).
std::unique_ptr<engine::PrefStore> makePrefStore(const std::string& path);

/// The host activity of a run and, for the simulated one, the host itself (the program shows
/// its screens on the window and tells it of reports from outside).
struct HostChoice {
  std::unique_ptr<engine::HostActivity> host;
  game::SimHost* sim = nullptr;
  /// Why there is no host ("jvm" without a Java VM, say); "" when there is one.
  std::string problem;
};

/// `kind` "sim": the simulated Android host with `settings`; "jvm": the same host in Java in the
/// process's Java VM (its classes on `javaClassPath`), over JNI as the phone build reaches its
/// app; anything else: no host.
HostChoice makeHost(std::string_view kind, const game::SimHostSettings& settings = {},
                    const std::string& javaClassPath = "");

#ifdef FF_HAS_JNI
/// The host protocol table's methods as the JNI host looks them up.
std::vector<jni::HostMethodRow> javaHostMethods();
#endif

/// The host the options name (`--host`), the simulated host answering from the options.
HostChoice hostFromOptions(const Options& options, const std::string& javaClassPath = "");

/// Delivers a report from outside the game (a script's `host` line, a host screen the player
/// finished): only those of the host protocol table exist. The report goes to the object its
/// row names before the next frame, and the simulated host (`sim`, when there is one) hears of
/// it. False when the table has no such report.
bool deliverHostReport(engine::Engine& engine, game::SimHost* sim, const std::string& method,
                       const std::string& argument);

/// The ads service: the desktop stand-in, which fills what is cached when `ready`.
std::unique_ptr<engine::AdsService> makeAds(bool ready);

}  // namespace app
