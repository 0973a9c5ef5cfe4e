// A running game for the sound and language tests: the real scenes, the headless backend with
// its audio, a script runner, and every output line captured.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/boot.h"
#include "app/run_loop.h"
#include "app/script_runner.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "game/services/audio_manager.h"
#include "game/services/localization.h"
#include "scenes/scenes.h"
#include "tests/support/line_log.h"

namespace audio_test {

/// One launch of the game in this process, started in "health" with a fresh memory store.
class World : public testing_support::CapturedLog {
 public:
  /// `assets` replaces the game's assets folder (tests with a language resource of their own).
  /// Without `notice` the run opens on an empty scene of its own and no start-up notice
  /// follows it (tests of the language manager's own first request).
  explicit World(std::string assets = FF_DEFAULT_ASSETS, uint64_t seed = 7, bool notice = true) {
    app::BootConfig config;
    config.assets = std::move(assets);
    config.seed = seed;
    config.audio = backend.openAudio();
    app::boot(engine, std::move(config));
    if (notice) {
      engine.start("health");
      return;
    }
    engine.registerScene("quiet", nullptr);
    engine.setStartupHook(nullptr);
    engine.start("quiet");
  }

  /// Runs script commands (one a line); fails the test on a script error.
  void run(const std::string& script) {
    std::istringstream in(script);
    EXPECT_EQ(runner.run(in), 0) << joined();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runner.runFrame();
  }
  game::AudioManager& manager() { return *game::AudioManager::instance; }
  /// The record named `name` (the first, as the manager searches).
  game::Sound& sound(std::string_view name) {
    for (game::Sound& s : manager().sounds)
      if (s.name == name) return s;
    ADD_FAILURE() << "no record " << name;
    return manager().sounds.front();
  }

 public:
  engine::Engine engine;
  engine::HeadlessBackend backend;
  app::RunLoop loop{engine, backend};
  app::ScriptRunner runner{loop, nullptr};
};

}  // namespace audio_test
