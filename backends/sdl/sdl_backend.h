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

#include "backends/sdl/font_source.h"
#include "backends/sdl/input_gate.h"
#include "backends/sdl/letterbox.h"
#include "engine/platform/backend.h"
#include "engine/platform/host_screens.h"
#include "engine/render/render.h"

namespace sdl {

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
/// It pictures the host's screens for a simulated host (`HostScreens`): a tip as a toast for
/// `kToastFrames` frames; a rewarded video as a card counting down `kVideoFrames` frames, whose
/// end runs the screen's `finished` and whose close mark (or the back key) does not; the privacy
/// notice and the other games as cards closed by their button, their close mark or the back
/// key; the exit question as a card whose "Yes" runs `finished` and whose "No" (close mark, back
/// key) closes it. While a card shows, presses and keys go to it, not to the game.
class SdlBackend final : public engine::Backend, public engine::HostScreens {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr int kToastFrames = 120;  ///< a tip shows for 2 s
  static constexpr int kVideoFrames = 180;  ///< a video plays for 3 s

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

  void showHostScreen(engine::HostScreen screen, std::string text,
                      std::function<void()> finished) override;
  void closeHostScreen(engine::HostScreen screen) override;
  /// The host screen's card that shows, if any (a tip is no card).
  std::optional<engine::HostScreen> hostCard() const;
  /// True while a tip's toast shows.
  bool toastShowing() const { return toastFramesLeft_ > 0; }
  /// Where a tap on the card confirms (`confirm`: the exit's "Yes") or closes it (its close
  /// mark first, then its own button), in engine screen pixels.
  std::vector<engine::Rect> hostCardPlaces(bool confirm) const;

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

  /// A card over the game: what it paints and the places a tap on it chooses.
  struct Card {
    enum class Choice : uint8_t { Close, Confirm };
    struct Place {
      engine::Rect area;  ///< engine screen pixels
      Choice choice;
    };
    bool showing = false;
    engine::DrawList items;
    std::vector<Place> places;
    int pressed = -1;          ///< the place a press on the card began on
    bool scriptPress = false;  ///< the card took the scripted pointer's press
  };
  /// While `card` shows, the window's input goes to it (false: not taken). A press and release
  /// on one of its places, or the back key (Close), sets `chosen`.
  bool cardTakes(Card& card, const SDL_Event& e, std::optional<Card::Choice>& chosen);
  void showAdCard();
  /// Shows the card when the ads stand-in has shown an interstitial since the last look.
  void noticeShownAds();
  /// A script's pointer or key change meeting `card` as the player's would (false: not taken).
  bool scriptOnCard(Card& card, const engine::InputEvent& event,
                    std::optional<Card::Choice>& chosen);
  /// Lays out the host screen's card (the video's countdown as it stands).
  void layoutHostCard();
  void layoutToast();
  void endHostCard(Card::Choice choice);
  /// One frame of the toast's and the video's time.
  void tickHostScreens();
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
  Card ad_;
  std::vector<SDL_Keycode> keysOnCard_;  ///< keys pressed on a card: their release is its
  // The host's screens: one card at a time (a newer one replaces it) and one toast.
  Card host_;
  engine::HostScreen hostScreen_ = engine::HostScreen::Tip;
  std::function<void()> hostFinished_;
  int videoFramesLeft_ = 0;
  engine::DrawList toast_;
  std::string toastText_;
  int toastFramesLeft_ = 0;
};

/// True when the environment names a display for SDL: DISPLAY, WAYLAND_DISPLAY, or a video
/// driver picked with SDL_VIDEODRIVER.
bool displayNamed();
/// Picks SDL's offscreen video driver (a window without a display; it still paints, with SDL's
/// software renderer) and the dummy audio drivers (SDL's, and OpenAL's null one), for the rest
/// of the process. What the caller set in SDL_RENDER_DRIVER or ALSOFT_DRIVERS stays.
void useOffscreenDriver();

}  // namespace sdl
