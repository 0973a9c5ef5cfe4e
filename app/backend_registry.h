// The backends this build has, by name: each registers how it is made, and the boot picks one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

/// What a backend is made with.
struct BackendSettings {
  std::string assets;  ///< the resources folder (the window's painter reads its art there)
};

/// Makes a backend for `engine`. A backend that cannot open says why in the log and gives a
/// result without a backend.
using BackendMaker = ChosenBackend (*)(engine::Engine& engine, const BackendSettings& settings);

/// Backends by name, in the order they were added.
class BackendRegistry {
 public:
  /// Adds (or replaces) the backend `name`.
  void add(std::string name, BackendMaker make);
  /// The maker of `name`, or null when this build has no such backend.
  BackendMaker find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::vector<std::pair<std::string, BackendMaker>> entries_;
};

/// Every backend this build has, registered on first use.
const BackendRegistry& backendRegistry();

/// Registers each backend compiled into this build (the build writes its body).
void registerBuiltBackends(BackendRegistry& registry);

/// The names the backends register under.
constexpr const char* kHeadlessBackend = "headless";
constexpr const char* kWindowBackend = "sdl";

}  // namespace app
