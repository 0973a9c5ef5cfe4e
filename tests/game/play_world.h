// A running game in the play scene for tests that need the engine at hand (the time scale,
// objects built or taken apart before the first frame) beside script commands.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/boot.h"
#include "app/run_loop.h"
#include "app/script_runner.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "tests/support/line_log.h"

namespace play_test {

/// One launch with the packaged assets and a memory-only store, opened on `scene` ("GamePlay"
/// unless told otherwise).
class World : public testing_support::CapturedLog {
 public:
  explicit World(const std::string& scene = "GamePlay") {
    app::BootConfig config;
    config.assets = FF_DEFAULT_ASSETS;
    config.seed = 3;
    app::boot(engine, std::move(config));
    engine.start(scene);
    // Past the start-up notice, which follows whatever scene opens first.
    engine.frame(1.0 / 60.0);
    engine.loadScene(scene);
  }
  /// Runs script commands (one a line); fails the test on a script error.
  void run(const std::string& script) {
    std::istringstream in(script);
    EXPECT_EQ(runner.run(in), 0) << joined();
  }
  engine::GameObject& find(std::string_view path) {
    engine::GameObject* o = engine.activeScene()->findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  engine::Engine engine;
  engine::HeadlessBackend backend;
  app::RunLoop loop{engine, backend};
  app::ScriptRunner runner{loop, nullptr};
};

}  // namespace play_test
