// A booted game for the fuzz targets that drive one: the headless backend with silent sound, a
// memory-only save, the packaged assets, and a cap on the frames a run may take (a script's
// `frames 999999999` or `wait 1e9` ends at the cap as a closed window ends a run), so one input
// stays fast.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/boot.h"
#include "app/platform_services.h"
#include "app/run_loop.h"
#include "backends/headless/headless_backend.h"
#include "engine/audio/audio_output.h"
#include "engine/core/engine.h"
#include "game/publisher/host_protocol.h"
#include "game/publisher/sim_host.h"

namespace fuzzing {

/// The headless backend that reports the window closed once `frames` frames have polled it.
class CappedBackend final : public engine::Backend {
 public:
  explicit CappedBackend(long frames)
      : inner_(std::make_unique<engine::SilentOutput>()), left_(frames) {}
  const char* name() const override { return inner_.name(); }
  std::unique_ptr<engine::AudioOutput> openAudio() override { return inner_.openAudio(); }
  bool pollEvents(engine::InputSink& input) override {
    if (left_ <= 0) return false;
    --left_;
    return inner_.pollEvents(input);
  }
  bool takesScriptedInput(const engine::InputEvent& event) override {
    return inner_.takesScriptedInput(event);
  }
  double frameSeconds() override { return inner_.frameSeconds(); }
  void paint(const engine::DrawList& list) override { inner_.paint(list); }
  bool screenshot(const std::string& file, std::string& error) override {
    return inner_.screenshot(file, error);
  }
  bool takesScreenshots() const override { return inner_.takesScreenshots(); }

 private:
  engine::HeadlessBackend inner_;
  long left_;
};

/// The game booted as a default headless run boots it (app::run), on a memory-only save and the
/// packaged assets, started at `firstScene`, with at most `maxFrames` frames.
struct BootedGame {
  BootedGame(const std::string& firstScene, long maxFrames) : backend(maxFrames) {
    app::BootConfig config;
    config.assets = FF_DEFAULT_ASSETS;
    config.seed = 1;
    app::HostChoice host = app::makeHost("sim");
    sim = host.sim;
    config.host = std::move(host.host);
    config.audio = backend.openAudio();
    app::boot(engine, std::move(config));
    engine.start(firstScene);
  }
  /// A report from outside the game, delivered as the program delivers it (app::run): only the
  /// reports of the protocol table exist; the simulated host hears of it.
  void deliver(const std::string& method, const std::string& text) {
    if (const game::HostReport* report = game::findHostReport(method)) {
      engine.postMessage({std::string(report->object), method, text});
      if (sim) sim->reportedFromOutside(method);
    }
  }
  engine::Engine engine;
  game::SimHost* sim = nullptr;
  CappedBackend backend;
  app::RunLoop loop{engine, backend};
};

}  // namespace fuzzing
