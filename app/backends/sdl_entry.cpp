// The window's entry in the registry: the window when there is a display, SDL's offscreen one
// when not.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/backend_registry.h"
#include "backends/sdl/sdl_backend.h"
#include "engine/platform/log.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"

namespace app {
namespace {

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(sdl::SdlBackend& window) : window_(window) {}
  void present() override { window_.present(); }
  bool waitsForRefresh() const override { return window_.vsync(); }

 private:
  sdl::SdlBackend& window_;
};

/// Where an offscreen run's screenshots go: the user's runtime folder, else one in /tmp.
std::string offscreenFolder() {
  std::error_code ec;
  std::filesystem::path folder;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR");
      run && *run && std::filesystem::is_directory(run, ec))
    folder = std::filesystem::path(run) / "fridgefill-screens";
  else {
    // A fresh folder of our own: a name another user could have made first is not used.
    std::string made =
        (std::filesystem::temp_directory_path(ec) / "fridgefill-screens-XXXXXX").string();
    if (mkdtemp(made.data())) return made;
    folder = std::filesystem::path("fridgefill-screens");  // beside the current folder
  }
  return folder.string();  // made by the first screenshot taken there
}

ChosenBackend openWindow(engine::Engine& engine, const BackendSettings& backendSettings) {
  (void)engine;  // the window sees nothing of the engine but the data the run loop hands it
  ChosenBackend chosen;
  sdl::WindowSettings settings;
  settings.assets = backendSettings.assets;
  settings.fonts = &sdl::fontconfigFonts();  // the desktop finds its label font through fontconfig
  std::string why = "no DISPLAY or WAYLAND_DISPLAY";
  std::unique_ptr<sdl::SdlBackend> window;
  if (sdl::displayNamed()) window = sdl::SdlBackend::open(settings, why);
  if (!window) {
    sdl::useOffscreenDriver();
    std::string offscreenWhy;
    window = sdl::SdlBackend::open(settings, offscreenWhy);
    if (!window) {
      engine::Log::warning("no display (" + why + ") and no offscreen window (" + offscreenWhy +
                           "); running headless");
      return chosen;
    }
    chosen.offscreen = true;
    chosen.screenshotFolder = offscreenFolder();
    window->setScreenshotFolder(chosen.screenshotFolder);
    engine::Log::info("no display (" + why +
                      "): running on SDL's offscreen driver; screenshots go to " +
                      chosen.screenshotFolder);
  }
  chosen.display = std::make_unique<WindowDisplay>(*window);
  chosen.hostScreens = window.get();
  chosen.backend = std::move(window);
  return chosen;
}

}  // namespace

void registerSdlBackend(BackendRegistry& registry) {
  registry.add(kWindowBackend, &openWindow);
}

}  // namespace app
