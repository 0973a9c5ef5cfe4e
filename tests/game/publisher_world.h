// A running engine with the game's scenes and a chosen host, for tests of the publisher layer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/boot.h"
#include "engine/core/engine.h"
#include "engine/platform/host_activity.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "game/publisher/host_protocol.h"
#include "game/publisher/reward_canvas.h"
#include "game/publisher/reward_controller.h"
#include "game/publisher/sim_host.h"
#include "tests/support/line_log.h"

namespace publisher_test {

/// Where the game runs.
enum class Platform { Desktop, SimHost };

/// One engine with the real scenes, its output lines captured ("[info] ...", "[host] ...").
class World : public testing_support::CapturedLog {
 public:
  struct Setup {
    Platform platform = Platform::Desktop;
    bool testMode = false;
    game::SimHostSettings sim{};  ///< used on Platform::SimHost
    std::string firstScene = "health";
    /// Without `notice` the run opens on an empty scene of its own instead of `firstScene`, and
    /// no start-up notice follows it (tests of the run objects alone).
    bool notice = true;
  };

  explicit World(Setup setup) {
    app::BootConfig config;
    config.assets = FF_DEFAULT_ASSETS;
    if (setup.platform == Platform::SimHost) {
      config.host = std::make_unique<game::SimHost>(setup.sim);
    }
    config.testMode = setup.testMode;
    app::boot(engine, std::move(config));
    if (setup.notice) {
      engine.start(setup.firstScene);
      return;
    }
    engine.registerScene("quiet", nullptr);
    engine.setStartupHook(nullptr);
    engine.start("quiet");
  }

  /// Replaces the host (tests that need a host of their own).
  void useHost(std::unique_ptr<engine::HostActivity> host) { engine.setHost(std::move(host)); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }
  /// Delivers a host report before the next frame, as the host would.
  void report(std::string method, std::string text = "") {
    engine.postMessage({std::string(game::kHostReportObject), std::move(method), std::move(text)});
  }

 public:
  engine::Engine engine;
};

/// The live router, its reward canvas and one of its panels by name (the test fails without).
inline game::RewardController& router() {
  return *game::RewardController::Instance;
}
inline game::RewardCanvas& canvas() {
  return *router().currentCanvas;
}
inline engine::GameObject& panelNamed(std::string_view name) {
  for (const auto& p : canvas().rewardPanels)
    if (p && p->name == name) return *p;
  ADD_FAILURE() << "no panel " << name;
  std::abort();
}

}  // namespace publisher_test
