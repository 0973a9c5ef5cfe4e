// The window backend: an SDL2 window with the engine's screen letterboxed into it, its input
// queued on the engine, sound through OpenAL Soft's default device, and PNG screenshots.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/input_gate.h"
#include "backends/common/letterbox.h"
#include "backends/common/overlay.h"
#include "backends/common/pointer_slots.h"
#include "backends/sdl/font_source.h"
#include "engine/platform/backend.h"
#include "engine/platform/host_screens.h"
#include "engine/ports/ads_overlay.h"
#include "engine/ports/draw_list.h"
#include "engine/ports/input.h"

namespace sdl {

using common::PixelRect;
using common::ScreenPoint;

class Painter;

/// How the window opens.
struct WindowSettings {
  std::string title = "Fridge Fill";
  int width = 540;     ///< window points, before it is fitted to the display
  int height = 960;    ///< a portrait window, the engine screen's shape
  std::string assets;  ///< the resources folder the painter reads art, sprites and fonts from
  FontSource* fonts = nullptr;  ///< where labels find their face (none: labels are not drawn)
};

/// A resizable, HiDPI-aware window. Every engine frame lasts 1/60 s: the run loop decides how
/// many frames a display refresh gets. Input is mapped from window points through the letterbox
/// onto the engine screen: the left mouse button and each finger held are pointers (mouse 0,
/// fingers the lowest free ones), movement of the mouse button or of the first finger is touch
/// movement, arrows are Left/Right, Escape and the phone's back key are Escape, and focus
/// changes are passed on. A press in the bars beside the screen is ignored.
///
/// It paints the window's overlay (`common::Overlay`) over the game: the ads service's
/// interstitials (`adsOverlay`) and the host's screens for a simulated host (`HostScreens`) as
/// cards and a toast. While a card shows, presses and keys go to it, not to the game.
///
/// The window opens at 540×960 points, shrunk to fit a smaller display, and paints at the
/// renderer's output size (HiDPI); the bars of the letterbox are black. Where a GPU can paint
/// it asks for a vsync'd accelerated renderer, else takes the software one; without a GPU (no
/// render node on Linux, SDL's offscreen driver) it takes SDL's software renderer on the
/// window's own framebuffer at once, so no GL driver is loaded for it. SDL's mouse copies of
/// touches and touch copies of the mouse are ignored; a release anywhere (the bars included) ends
/// its press; key repeat is ignored. The events go through a `common::InputGate`, so a replay of
/// the session is exact. Until the first paint the input maps through the default 720×1280 screen,
/// and a screenshot shows an empty list on black.
class SdlBackend final : public engine::Backend, public engine::HostScreens {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr int kToastFrames = common::Overlay::kToastFrames;
  static constexpr int kVideoFrames = common::Overlay::kVideoFrames;

  /// Opens the video driver, the window and its renderer. Null with `error` set when any of
  /// them cannot be opened (SDL is shut down again, so another driver may be tried).
  static std::unique_ptr<SdlBackend> open(const WindowSettings& settings, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  const char* name() const override { return "sdl"; }
  /// OpenAL Soft's default device; without one, one [warning] and silent sound.
  std::unique_ptr<engine::AudioOutput> openAudio() override;
  /// Queues this frame's share of the window's input; false once the window was closed.
  bool pollEvents(engine::InputSink& input) override;
  /// While the stand-in ad shows, a scripted pointer press or release and key change go to it
  /// as the player's do (a tap on its close mark or the back key closes it).
  bool takesScriptedInput(const engine::InputEvent& event) override;
  bool cardShowing() const override { return overlay_.cardShowing(); }
  double frameSeconds() override { return kFrameSeconds; }
  /// Paints `list` and shows it (waiting for the display's refresh when presentation is synced).
  void paint(const engine::DrawList& list) override;
  /// Paints the last frame again and writes the letterboxed screen as a PNG. A relative file
  /// name is taken in the screenshot folder, when one is set.
  bool screenshot(const std::string& file, std::string& error) override;
  std::string screenshotPath(const std::string& file) const override;
  engine::AdsOverlay* adsOverlay() override { return &overlay_; }

  void showHostScreen(engine::HostScreen screen, std::string text,
                      std::function<void()> finished) override;
  void closeHostScreen(engine::HostScreen screen) override;
  /// The host screen's card that shows, if any (a tip is no card).
  std::optional<engine::HostScreen> hostCard() const { return overlay_.hostCard(); }
  /// True while a tip's toast shows.
  bool toastShowing() const { return overlay_.toastShowing(); }
  /// Where a tap on the card confirms (`confirm`: the exit's "Yes") or closes it (its close
  /// mark first, then its own button), in engine screen pixels.
  std::vector<engine::Rect> hostCardPlaces(bool confirm) const {
    return overlay_.hostCardPlaces(confirm);
  }

  /// Shows the last frame again: a display refresh without a new engine frame.
  void present();
  /// True when presenting waits for the display's refresh.
  bool vsync() const { return vsync_; }
  void setScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }
  /// SDL's video driver ("x11", "wayland", "offscreen") and the renderer's name.
  std::string videoDriver() const;
  std::string rendererName() const;
  /// The engine screen's place in the output, in output pixels.
  PixelRect viewport() const;
  /// The engine screen the window shows: that of the last list painted.
  const engine::ScreenSize& screen() const { return last_->screen(); }

 private:
  SdlBackend() = default;
  void draw(const engine::DrawList& list);
  /// Window points (what mouse events carry) to engine screen pixels.
  ScreenPoint fromWindow(float x, float y) const;
  /// Output pixels to engine screen pixels.
  ScreenPoint fromOutput(float x, float y) const;
  /// Engine pixels per window point.
  float screenPerPoint() const;
  void handle(const SDL_Event& e);

  /// True when the overlay (a card over the game) takes the window's event.
  bool overlayTakes(const SDL_Event& e);

  /// The last list painted (an empty one before the first paint); its screen maps the input.
  engine::DrawList empty_;
  const engine::DrawList* last_ = &empty_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  bool vsync_ = false;
  bool closed_ = false;
  std::string screenshotFolder_;
  common::InputGate gate_;
  std::vector<engine::InputEvent> taken_;
  /// Who holds each engine pointer: nobody, the mouse button, or a finger.
  common::PointerSlots pointers_;
  // The ad's card, the host's cards and toast: the window's own, painted over the game.
  common::Overlay overlay_;
  std::vector<const engine::DrawList*> layers_;
};

/// True when the environment names a display for SDL: DISPLAY, WAYLAND_DISPLAY, or a video
/// driver picked with SDL_VIDEODRIVER.
bool displayNamed();
/// Picks SDL's offscreen video driver (a window without a display; it still paints, with SDL's
/// software renderer) and the dummy audio drivers (SDL's, and OpenAL's null one), for the rest
/// of the process. What the caller set in SDL_RENDER_DRIVER or ALSOFT_DRIVERS stays.
void useOffscreenDriver();

}  // namespace sdl
