// The page's canvas: its size, input through the letterbox, painting and the stand-ins.
#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <cmath>

#include "engine/audio/audio_output.h"
#include "engine/platform/log.h"
#include "ports/audio_openal/openal_output.h"

namespace web {
namespace {

// clang-format off
EM_JS(void, ff_canvas_size, (int* out, float* css), {
  const c = Module.canvas;
  HEAP32[out >> 2] = c.width;
  HEAP32[(out >> 2) + 1] = c.height;
  HEAPF32[css >> 2] = c.clientWidth || c.width;
  HEAPF32[(css >> 2) + 1] = c.clientHeight || c.height;
});
// clang-format on

}  // namespace

WebBackend::WebBackend(std::string assets) : painter_(std::move(assets)) {}

// Browsers start a page's sound only after the player touched it: emscripten's OpenAL resumes
// it then. The device itself opens at the first sound.
std::unique_ptr<engine::AudioOutput> WebBackend::openAudio() {
  return engine::openOpenALAtFirstSound();
}

// Worked out afresh from the canvas size read by the last present() and the screen of the last
// list, so input between frames is mapped by the picture the player sees.
common::PixelRect WebBackend::viewport() const {
  return common::letterbox(canvas_.width, canvas_.height, screen().width, screen().height);
}

float WebBackend::devicePerCss() const {
  // A canvas 1080 device pixels wide shown at 360 CSS pixels gives 3. A width of zero, as before
  // layout, falls back to 1 instead of dividing by it.
  return canvas_.cssWidth > 0 ? static_cast<float>(canvas_.width) / canvas_.cssWidth : 1.0f;
}

ScreenPoint WebBackend::fromPage(float x, float y) const {
  const float k = devicePerCss();
  return common::toScreen(viewport(), screen().width, screen().height, x * k, y * k);
}

void WebBackend::pagePoint(float x, float y, float& pageX, float& pageY) const {
  // The inverse of fromPage: scale into the box, add its offset, then go from device to CSS
  // pixels. With a box at x 100, 600 wide, a 720 wide screen and k = 2, x = 360 gives (100 + 300)
  // / 2 = 200.
  const common::PixelRect box = viewport();
  const float k = devicePerCss();
  pageX = (static_cast<float>(box.x) +
           x * static_cast<float>(box.w) / static_cast<float>(screen().width)) /
          k;
  pageY = (static_cast<float>(box.y) +
           y * static_cast<float>(box.h) / static_cast<float>(screen().height)) /
          k;
}

void WebBackend::showHostScreen(engine::HostScreen screen, std::string text,
                                std::function<void()> finished) {
  overlay_.showHostScreen(screen, std::move(text), std::move(finished));
}

void WebBackend::closeHostScreen(engine::HostScreen screen) {
  overlay_.closeHostScreen(screen);
}

void WebBackend::press(Holder holder, long finger, float x, float y) {
  if (dropInput_) return;
  const ScreenPoint p = fromPage(x, y);
  // Asked before the inside test, so a card also hears of presses in the bars, and no pointer is
  // taken for them.
  if (overlay_.cardShowing()) {
    overlay_.press(p);
    return;
  }
  if (!p.inside) return;
  // A negative result means no pointer was given, and the press is dropped.
  const int pointer = pointers_.take(holder, finger);
  if (pointer >= 0) gate_.pointerDown(p.x, p.y, pointer);
}

void WebBackend::release(Holder holder, long finger, float x, float y) {
  if (dropInput_) return;
  const ScreenPoint p = fromPage(x, y);
  // Looked up before the overlay is asked, since the overlay has to know whether the game holds
  // this press. `p.inside` is not tested here: a finger lifted over the bars must still end its
  // press.
  const int pointer = pointers_.held(holder, finger);
  // A press made before the card came up still ends in the game.
  if (overlay_.release(p, pointer >= 0) || pointer < 0) return;
  pointers_.release(pointer);
  gate_.pointerUp(p.x, p.y, pointer);
}

void WebBackend::onMouse(bool down, float x, float y) {
  if (down)
    press(Holder::Mouse, 0, x, y);
  else
    release(Holder::Mouse, 0, x, y);
}

void WebBackend::onMouseMove(float dx, float dy) {
  if (dropInput_ || !pointers_.mouseHeld()) return;
  // A movement needs only the scale, from CSS to device to screen pixels; the letterbox offset
  // cancels out of a difference.
  const float k = devicePerCss() * common::screenPerOutputPixel(viewport(), screen().width);
  gate_.touchMove(dx * k, dy * k);
}

void WebBackend::onTouch(bool down, long id, float x, float y) {
  if (down)
    press(Holder::Finger, id, x, y);
  else
    release(Holder::Finger, id, x, y);
}

void WebBackend::onTouchMove(long id, float dx, float dy) {
  // Other fingers still press and release through their own pointers; only their movement is
  // ignored.
  if (dropInput_ || !pointers_.firstFinger(id)) return;
  const float k = devicePerCss() * common::screenPerOutputPixel(viewport(), screen().width);
  gate_.touchMove(dx * k, dy * k);
}

void WebBackend::onKey(PageKey key, bool down, bool repeat) {
  if (dropInput_) return;
  const int code = static_cast<int>(key);
  // The overlay sees ups as well as downs, and repeats too, because the repeat test comes after
  // it. The game gets a held key once.
  if (down ? overlay_.keyDown(code, key == PageKey::Back, repeat) : overlay_.keyUp(code)) return;
  if (repeat) return;
  if (key == PageKey::Left) gate_.key(engine::Key::Left, down);
  if (key == PageKey::Right) gate_.key(engine::Key::Right, down);
  if (key == PageKey::Back) gate_.key(engine::Key::Escape, down);
}

void WebBackend::onFocus(bool focused) {
  if (!dropInput_) gate_.focus(focused);
}

bool WebBackend::takesScriptedInput(const engine::InputEvent& event) {
  return overlay_.takesScripted(event);
}

bool WebBackend::pollEvents(engine::InputSink& input) {
  // The overlay is brought up to date before the game's events are handed on, once per poll.
  overlay_.noticeShownAds();
  overlay_.tick();
  // Emptied first, or last frame's events would be queued again; the vector keeps its capacity
  // between frames.
  taken_.clear();
  gate_.take(taken_);
  for (engine::InputEvent& ev : taken_) input.queueInput(std::move(ev));
  return true;
}

void WebBackend::paint(const engine::DrawList& list) {
  // Kept as a pointer, not a copy: the list must outlive this call, because present() and the
  // coordinate conversions read it until the next paint.
  last_ = &list;
  overlay_.setScreen(list.screen());
  present();
}

void WebBackend::present() {
  const double start = emscripten_get_now();
  int size[2];
  float css[2];
  // Read before viewport() is called below, which depends on `canvas_`; the other way round, a
  // resized canvas would be painted one frame with the old box.
  ff_canvas_size(size, css);
  canvas_ = {size[0], size[1], css[0], css[1]};
  painter_.begin(canvas_.width, canvas_.height, viewport());
  painter_.paint(*last_, last_->clearColor());
  layers_.clear();
  overlay_.layers(layers_);
  // Alpha 0 leaves the game visible under each layer, and later layers land on top of earlier
  // ones.
  for (const engine::DrawList* layer : layers_) painter_.paint(*layer, engine::Color{0, 0, 0, 0});
  lastPaintMs_ = emscripten_get_now() - start;
}

bool WebBackend::screenshot(const std::string&, std::string& error) {
  error = "screenshots need the window backend";  // as headless: a script prints the same
  return false;
}

}  // namespace web
