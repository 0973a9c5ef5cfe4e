// Booting the game for benchmarks of real scenes.
#include "bench/game_boot.h"

#include "app/boot.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/engine.h"

namespace bench {

void bootGame(engine::Engine& engine, engine::HeadlessBackend& backend, const char* scene) {
  app::BootConfig config;
  config.assets = FF_DEFAULT_ASSETS;
  config.audio = backend.openAudio();
  app::boot(engine, std::move(config));
  engine.start(scene);
  engine.loadScene(scene);
}

}  // namespace bench
