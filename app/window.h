// The backend a run shows itself through: the window (or SDL's offscreen one), or headless.
#pragma once

#include <memory>
#include <string>

#include "app/run_loop.h"
#include "engine/core/engine.h"
#include "engine/platform/backend.h"
#include "engine/platform/host_screens.h"

namespace app {

/// The backend of a run and what the program does with it.
struct ChosenBackend {
  std::unique_ptr<engine::Backend> backend;
  /// The window's display for real-time play; null headless.
  std::unique_ptr<Display> display;
  /// No display could be opened: SDL's offscreen driver paints into nothing visible.
  bool offscreen = false;
  /// Offscreen: the folder screenshots with a relative name go to.
  std::string screenshotFolder;
  /// The window, which pictures a simulated host's screens; null headless.
  engine::HostScreens* hostScreens = nullptr;
};

/// Headless when asked; otherwise the window, falling back to SDL's offscreen driver with one
/// `[info]` line when no display can be opened (and to headless with one `[warning]` when not
/// even that opens). `assets`: the resources folder the painter reads.
ChosenBackend chooseBackend(engine::Engine& engine, bool headless, const std::string& assets);

/// The script a run on the offscreen driver plays when it was given none, in the assets.
constexpr const char* kOffscreenDemo = "demo/offscreen.script";

}  // namespace app
