// The browser backend: the game on a page's canvas, its input from the page, sound through the
// browser's audio, the frame loop driven by the page's animation frames.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/input_gate.h"
#include "backends/common/letterbox.h"
#include "backends/common/overlay.h"
#include "backends/common/pointer_slots.h"
#include "backends/web/canvas_painter.h"
#include "engine/platform/backend.h"
#include "engine/platform/host_screens.h"
#include "engine/ports/draw_list.h"
#include "engine/ports/input.h"

namespace web {

using common::ScreenPoint;

/// A portrait canvas that fills the page, painted at the device's pixel ratio, with the engine's
/// screen letterboxed into it. Every engine frame lasts 1/60 s. The page's events arrive through
/// the `on*` calls (the entry wires them to the browser's): the primary mouse button and each
/// finger touching are pointers (the lowest free one each), movement of the mouse button held
/// or of the first finger is touch movement, the arrows are Left/Right, Escape and the browser's
/// back are the back key, and a hidden page or a lost focus is a lost focus. A press in the
/// bars beside the screen is ignored; a release anywhere ends its press.
///
/// Like the desktop window it shows the stand-ins over the game (the ad's card, the host's
/// cards and toast) when the entry hands it the ads service and the simulated host; while a
/// card shows, presses and keys go to it, not to the game.
class WebBackend final : public engine::Backend, public engine::HostScreens {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  /// `assets`: the folder of the page's file system the game's resources are in.
  explicit WebBackend(std::string assets);

  const char* name() const override { return "web"; }
  /// The browser's audio through OpenAL, opened at the first sound; silent after one warning
  /// when the page has none.
  std::unique_ptr<engine::AudioOutput> openAudio() override;
  bool pollEvents(engine::InputSink& input) override;
  bool takesScriptedInput(const engine::InputEvent& event) override;
  bool cardShowing() const override { return overlay_.cardShowing(); }
  double frameSeconds() override { return kFrameSeconds; }
  void paint(const engine::DrawList& list) override;
  /// Paints the last list again (a refresh that got no new frame).
  void present();
  /// A page keeps no screenshot files: it says so as the headless backend does.
  bool screenshot(const std::string& file, std::string& error) override;
  bool takesScreenshots() const override { return false; }
  engine::AdsOverlay* adsOverlay() override { return &overlay_; }

  void showHostScreen(engine::HostScreen screen, std::string text,
                      std::function<void()> finished) override;
  void closeHostScreen(engine::HostScreen screen) override;

  // The page's events, in CSS pixels of the canvas (which fills the page from its top left).
  enum class PageKey { Left, Right, Back, Other };
  void onMouse(bool down, float x, float y);
  void onMouseMove(float dx, float dy);
  /// A finger (`id`, the browser's identifier) went down or up (or was cancelled).
  void onTouch(bool down, long id, float x, float y);
  /// A finger moved by (dx, dy): the first finger down moves the view.
  void onTouchMove(long id, float dx, float dy);
  void onKey(PageKey key, bool down, bool repeat);
  void onFocus(bool focused);
  /// While the page drops input (a script runs: the page behaves as headless), none of the
  /// page's events reach the game.
  void dropInput(bool drop) { dropInput_ = drop; }

  /// Where engine screen pixel (x, y) lies on the page, in CSS pixels.
  void pagePoint(float x, float y, float& pageX, float& pageY) const;
  /// Milliseconds the last paint took, the page's drawing included.
  double lastPaintMilliseconds() const { return lastPaintMs_; }

 private:
  /// The canvas in device pixels and CSS pixels (read from the page when it changes size).
  struct CanvasSize {
    int width = 720, height = 1280;
    float cssWidth = 720, cssHeight = 1280;
  };
  const engine::ScreenSize& screen() const { return last_->screen(); }
  common::PixelRect viewport() const;
  ScreenPoint fromPage(float x, float y) const;
  float devicePerCss() const;
  using Holder = common::PointerSlots::Holder;
  /// A press or release of `holder` (`finger`: its id) at page point (x, y).
  void press(Holder holder, long finger, float x, float y);
  void release(Holder holder, long finger, float x, float y);

  CanvasSize canvas_;
  CanvasPainter painter_;
  engine::DrawList empty_;
  const engine::DrawList* last_ = &empty_;
  common::InputGate gate_;
  common::PointerSlots pointers_;
  common::Overlay overlay_;
  std::vector<engine::InputEvent> taken_;
  std::vector<const engine::DrawList*> layers_;
  bool dropInput_ = false;
  double lastPaintMs_ = 0;
};

}  // namespace web
