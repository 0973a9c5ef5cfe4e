// The window backend: an SDL2 window with the engine's screen letterboxed into it, its input
// queued on the engine, sound through OpenAL Soft's default device, and PNG screenshots.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/input_gate.h"
#include "backends/sdl/letterbox.h"
#include "engine/platform/backend.h"
#include "engine/render/render.h"

namespace sdl {

class Painter;

/// How the window opens.
struct WindowSettings {
  std::string title = "Fridge Fill";
  int width = 540;     ///< window points, before it is fitted to the display
  int height = 960;    ///< a portrait window, the engine screen's shape
  std::string assets;  ///< the resources folder the painter reads art, sprites and fonts from
};

/// A resizable, HiDPI-aware window. Every engine frame lasts 1/60 s: the run loop decides how
/// many frames a display refresh gets. Input is mapped from window points through the letterbox
/// onto the engine screen: the left mouse button and each finger held are pointers (mouse 0,
/// fingers the lowest free ones), movement of the mouse button or of the first finger is touch
/// movement, arrows are Left/Right, Escape and the phone's back key are Escape, and focus
/// changes are passed on. A press in the bars beside the screen is ignored.
class SdlBackend final : public engine::Backend {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  /// Opens the video driver, the window and its renderer. Null with `error` set when any of
  /// them cannot be opened (SDL is shut down again, so another driver may be tried).
  static std::unique_ptr<SdlBackend> open(engine::Engine& engine, const WindowSettings& settings,
                                          std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  const char* name() const override { return "sdl"; }
  /// OpenAL Soft's default device; without one, one [warning] and silent sound.
  std::unique_ptr<engine::AudioOutput> openAudio() override;
  /// Queues this frame's share of the window's input; false once the window was closed.
  bool pollEvents(engine::Engine& engine) override;
  /// While the stand-in ad shows, a scripted pointer press or release and key change go to it
  /// as the player's do (a tap on its close mark or the back key closes it).
  bool takesScriptedInput(const engine::InputEvent& event) override;
  double frameSeconds() override { return kFrameSeconds; }
  /// Paints `list` and shows it (waiting for the display's refresh when presentation is synced).
  void paint(const engine::DrawList& list) override;
  /// Paints the last frame again and writes the letterboxed screen as a PNG. A relative file
  /// name is taken in the screenshot folder, when one is set.
  bool screenshot(const std::string& file, std::string& error) override;
  std::string screenshotPath(const std::string& file) const override;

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

 private:
  explicit SdlBackend(engine::Engine& engine);
  void draw(const engine::DrawList& list);
  /// Window points (what mouse events carry) to engine screen pixels.
  ScreenPoint fromWindow(float x, float y) const;
  /// Output pixels to engine screen pixels.
  ScreenPoint fromOutput(float x, float y) const;
  /// Engine pixels per window point.
  float screenPerPoint() const;
  void handle(const SDL_Event& e);
  /// While the stand-in ad shows, the window's input goes to it (false: not taken).
  bool adTakes(const SDL_Event& e);
  void showAdCard();
  /// Shows the card when the ads stand-in has shown an interstitial since the last look.
  void noticeShownAds();
  int freePointer() const;
  int pointerOfFinger(SDL_FingerID finger) const;

  engine::Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  bool vsync_ = false;
  bool closed_ = false;
  std::string screenshotFolder_;
  InputGate gate_;
  std::vector<engine::InputEvent> taken_;
  /// Who holds each engine pointer: nobody, the mouse button, or a finger.
  struct Holder {
    enum class Kind : uint8_t { None, Mouse, Finger } kind = Kind::None;
    SDL_FingerID finger = 0;
  };
  std::array<Holder, engine::Engine::kMaxPointers> pointers_{};
  // The desktop stand-in for an interstitial: a card over the game until its close mark is
  // tapped or the back key pressed. It is the window's own: the game does not wait for it.
  int adsSeen_ = 0;
  bool adShowing_ = false;
  bool adPressOnClose_ = false;
  bool adScriptPress_ = false;  ///< the card took the scripted pointer's press
  engine::Rect adClose_;        ///< where its close mark takes a tap, engine screen pixels
  engine::DrawList adCard_;
};

/// True when the environment names a display for SDL: DISPLAY, WAYLAND_DISPLAY, or a video
/// driver picked with SDL_VIDEODRIVER.
bool displayNamed();
/// Picks SDL's offscreen video driver (a window without a display; it still paints, with SDL's
/// software renderer) and the dummy audio drivers (SDL's, and OpenAL's null one), for the rest
/// of the process. What the caller set in SDL_RENDER_DRIVER or ALSOFT_DRIVERS stays.
void useOffscreenDriver();

}  // namespace sdl
