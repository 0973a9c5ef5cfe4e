// One boot for the program and every test world: the engine set up for a run of the game.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/core/engine.h"
#include "engine/platform/host_activity.h"
#include "engine/prefs/pref_store.h"

namespace app {

/// What a run is set up with. Anything left empty keeps the engine's own default (memory-only
/// preferences, no host, silent sound, the packaged assets).
struct BootConfig {
  std::string assets;                          ///< resources folder; "" keeps the current one
  std::optional<uint64_t> seed;                ///< seeds the shared random generator
  std::unique_ptr<engine::PrefStore> prefs;    ///< the run's preference store
  std::unique_ptr<engine::HostActivity> host;  ///< the host activity (simulated or none)
  bool adsReady = true;                        ///< the advertising stand-in fills when cached
  bool testMode = false;                       ///< the host bridge's test mode
  std::unique_ptr<engine::AudioOutput> audio;  ///< the backend's sound device
};

/// Sets `engine` up for one run: resources, random seed, preferences, host, ads and sound; the
/// game's scenes in build order; then the objects that live for the whole run, built once into
/// the survive-load root before any scene loads (so whichever scene opens first finds them,
/// and no scene makes a second copy). Every button binding they carry and every host report
/// the game answers are checked here. Call it once, before Engine::start.
void boot(engine::Engine& engine, BootConfig config);

}  // namespace app
