// The SDL2 window: opening it, input through the letterbox, painting, presenting, screenshots.
#include "backends/sdl/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backends/sdl/painter.h"
#include "engine/audio/audio_output.h"
#include "engine/platform/log.h"
#include "ports/audio_openal/openal_output.h"

namespace sdl {
namespace {

using Holder = common::PointerSlots::Holder;
constexpr Holder Finger = Holder::Finger;

// A variable set to an empty string counts as not set, the same as a missing one.
bool named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

/// The default size, scaled down (shape kept) when the display's usable height is smaller.
void fitToDisplay(int& w, int& h) {
  // If the bounds of display 0 cannot be read, or come back empty, the requested size is kept. One
  // factor scales both sides, so the shape holds: 540×960 on a usable area of 1366×728 gives
  // min(0.7204, 2.40), hence 389×691. A factor of 1 or more changes nothing, so a window is never
  // enlarged.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) return;
  const double room = std::min(usable.h * 0.95 / h, usable.w * 0.95 / w);
  if (room >= 1) return;
  w = std::max(1, static_cast<int>(w * room));
  h = std::max(1, static_cast<int>(h * room));
}

/// True when the window should paint with SDL's software renderer from the start, without a GL
/// driver loaded for it: on an offscreen or dummy display, and on Linux when no GPU shows a
/// render node (GL there would be Mesa's software emulation, far heavier to load than SDL's own
/// renderer and no quicker to paint). Another renderer named in SDL_RENDER_DRIVER is left to SDL.
bool softwareFirst() {
  if (const char* asked = std::getenv("SDL_RENDER_DRIVER"); asked && *asked)
    return std::string(asked) == "software";
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string video = driver ? driver : "";
  if (video == "offscreen" || video == "dummy") return true;
#ifdef __linux__
  std::error_code ec;
  for (const auto& node : std::filesystem::directory_iterator("/dev/dri", ec))
    if (node.path().filename().string().rfind("renderD", 0) == 0) return false;
  return true;
#else
  return false;
#endif
}

/// SDL's software renderer on the window's own framebuffer, without GL; null where the video
/// driver has no framebuffer of its own (the hint is put back then).
SDL_Renderer* softwareWithoutGl(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return renderer;
}

}  // namespace

bool displayNamed() {
  return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER");
}

// Call this before `SdlBackend::open`, because SDL reads its driver variables when it starts. The
// last argument of `setenv` tells whether a value already present is replaced: the first two are
// forced, the rest only fill gaps. Afterwards `displayNamed()` answers true, since SDL_VIDEODRIVER
// is now set.
void useOffscreenDriver() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // No display, no speakers either: OpenAL mixes into nothing unless the caller picked.
  setenv("ALSOFT_DRIVERS", "null", 0);
  // No GPU to speak of either: SDL's own software renderer, without a GL driver loaded for it.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

std::unique_ptr<SdlBackend> SdlBackend::open(const WindowSettings& settings, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL's video: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  int w = settings.width, h = settings.height;
  fitToDisplay(w, h);
  b->window_ =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!b->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;  // the destructor shuts SDL down
  }
  SDL_SetWindowMinimumSize(b->window_, 90, 160);
  if (softwareFirst()) b->renderer_ = softwareWithoutGl(b->window_);
  if (!b->renderer_)
    b->renderer_ =
        SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Without a GPU (or a driver for it) the software renderer still paints the same list.
  if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!b->renderer_) {
    error = std::string("cannot paint in the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(b->renderer_, &info) == 0)
    b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  // The font lookup (fontconfig reading its configuration, some milliseconds) runs while the
  // game boots; started before the window, it would slow the X set-up that reads its tables.
  if (settings.fonts) settings.fonts->prefetch();
  b->painter_ = std::make_unique<Painter>(b->renderer_, settings.assets,
                                          settings.fonts ? *settings.fonts : noFonts());
  return b;
}

// Also runs on a half-opened backend, so the window and the renderer may still be null. The order
// is the reverse of `open`: painter, renderer, window, then SDL itself.
SdlBackend::~SdlBackend() {
  painter_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// The device opens when the first sound plays: the notice shows without waiting for the sound
// system (and the libraries it loads), and a device that cannot open is one warning then.
std::unique_ptr<engine::AudioOutput> SdlBackend::openAudio() {
  return engine::openOpenALAtFirstSound();
}

std::string SdlBackend::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

std::string SdlBackend::rendererName() const {
  SDL_RendererInfo info;
  // The whole `&&` chain is the condition of the `?:`, so `info.name` is read only after the query
  // has filled `info`.
  return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

// Worked out afresh on every call, so a resized window needs no event of its own: the next paint
// or press already uses the new size. The result depends on `last_` through `screen()`.
PixelRect SdlBackend::viewport() const {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const engine::ScreenSize& s = screen();
  return common::letterbox(ow, oh, s.width, s.height);
}

ScreenPoint SdlBackend::fromOutput(float x, float y) const {
  const engine::ScreenSize& s = screen();
  return common::toScreen(viewport(), s.width, s.height, x, y);
}

// Scales to output pixels first, then goes through the letterbox. With a window 540 points wide
// and an output of 1080 pixels, a mouse x of 100 becomes output x 200. A window that reports no
// size is taken as one pixel per point, which avoids a division by zero.
ScreenPoint SdlBackend::fromWindow(float x, float y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // On a HiDPI display one window point covers several output pixels.
  const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
  return fromOutput(x * sx, y * sy);
}

// For distances, not positions: movement needs the scale but not the letterbox's offset. The
// horizontal ratio serves both axes.
float SdlBackend::screenPerPoint() const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const float pixelsPerPoint = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
  return pixelsPerPoint * common::screenPerOutputPixel(viewport(), screen().width);
}

void SdlBackend::showHostScreen(engine::HostScreen screen, std::string text,
                                std::function<void()> finished) {
  overlay_.showHostScreen(screen, std::move(text), std::move(finished));
}

void SdlBackend::closeHostScreen(engine::HostScreen screen) {
  overlay_.closeHostScreen(screen);
}

bool SdlBackend::overlayTakes(const SDL_Event& e) {
  if (e.type == SDL_KEYUP) return overlay_.keyUp(e.key.keysym.sym);
  if (!overlay_.cardShowing()) return false;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      return overlay_.press(
          fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    case SDL_FINGERDOWN:
      return overlay_.press(
          fromOutput(e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh)));
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERUP: {
      const bool mouse = e.type == SDL_MOUSEBUTTONUP;
      if (mouse && e.button.which == SDL_TOUCH_MOUSEID) return true;
      // A press made before the card came up still ends in the game.
      const bool held =
          mouse ? pointers_.mouseHeld() : pointers_.held(Finger, e.tfinger.fingerId) >= 0;
      const ScreenPoint p =
          mouse ? fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))
                : fromOutput(e.tfinger.x * static_cast<float>(ow),
                             e.tfinger.y * static_cast<float>(oh));
      return overlay_.release(p, held);
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      return overlay_.keyDown(k, k == SDLK_ESCAPE || k == SDLK_AC_BACK, e.key.repeat != 0);
    }
    default:
      return false;
  }
}

void SdlBackend::handle(const SDL_Event& e) {
  if (overlayTakes(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) gate_.focus(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) gate_.focus(true);
      break;
    case SDL_MOUSEBUTTONDOWN: {
      // Touches arrive as finger events; SDL's mouse copies of them are not a second pointer.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const ScreenPoint p =
          fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (!p.inside) break;
      const int pointer = pointers_.take(Holder::Mouse);
      if (pointer >= 0) gate_.pointerDown(p.x, p.y, pointer);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const int pointer = pointers_.held(Holder::Mouse);
      if (pointer < 0) break;
      // Released wherever it is, the bars included: the press it ends reaches the engine.
      const ScreenPoint p =
          fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      pointers_.release(pointer);
      gate_.pointerUp(p.x, p.y, pointer);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (!pointers_.mouseHeld()) break;
      const float k = screenPerPoint();
      gate_.touchMove(static_cast<float>(e.motion.xrel) * k, static_cast<float>(e.motion.yrel) * k);
      break;
    }
    case SDL_FINGERDOWN: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, posing as a finger
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      const ScreenPoint p =
          fromOutput(e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh));
      if (!p.inside) break;
      const int pointer = pointers_.take(Finger, e.tfinger.fingerId);
      if (pointer >= 0) gate_.pointerDown(p.x, p.y, pointer);
      break;
    }
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const int i = pointers_.held(Finger, e.tfinger.fingerId);
      if (i < 0) break;
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      const ScreenPoint p =
          fromOutput(e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh));
      pointers_.release(i);
      gate_.pointerUp(p.x, p.y, i);
      break;
    }
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // The first finger held (the lowest pointer a finger has) moves the view.
      if (!pointers_.firstFinger(e.tfinger.fingerId)) break;
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      const float k = common::screenPerOutputPixel(viewport(), screen().width);
      gate_.touchMove(e.tfinger.dx * static_cast<float>(ow) * k,
                      e.tfinger.dy * static_cast<float>(oh) * k);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_LEFT)
        gate_.key(engine::Key::Left, down);
      else if (k == SDLK_RIGHT)
        gate_.key(engine::Key::Right, down);
      else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
        gate_.key(engine::Key::Escape, down);
      break;
    }
    default:
      break;
  }
}

bool SdlBackend::takesScriptedInput(const engine::InputEvent& event) {
  return overlay_.takesScripted(event);
}

bool SdlBackend::pollEvents(engine::InputSink& input) {
  // Done before the queue is drained, because `overlayTakes` asks the overlay about its card for
  // each event.
  overlay_.noticeShownAds();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  overlay_.tick();
  // A member rather than a local, so its memory is reused from frame to frame. Its events are
  // moved out below, so it must be emptied before the gate fills it again.
  taken_.clear();
  gate_.take(taken_);
  for (engine::InputEvent& ev : taken_) input.queueInput(std::move(ev));
  return !closed_;
}

// Paints without presenting, which lets `screenshot` read the result back. `viewport()` goes by
// the screen of `last_`, so `list` has to be that same list, as it is for both callers.
void SdlBackend::draw(const engine::DrawList& list) {
  const PixelRect box = viewport();
  const SDL_Rect area{box.x, box.y, box.w, box.h};
  // The bars beside the screen stay black; the painter fills the screen's own background.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const engine::ScreenSize& s = list.screen();
  painter_->paint(list, s.width, s.height, area, list.clearColor());
  // The overlay's layers get a fully transparent clear colour, so that the game painted beneath
  // them stays visible.
  const engine::Color none{0, 0, 0, 0};
  layers_.clear();
  overlay_.layers(layers_);
  for (const engine::DrawList* layer : layers_)
    painter_->paint(*layer, s.width, s.height, area, none);
}

void SdlBackend::paint(const engine::DrawList& list) {
  // Only the address is kept: the caller's list must stay alive until the next paint, as
  // `present`, `screenshot` and the mapping of input all read it. It is set before `draw`, whose
  // letterbox depends on it.
  last_ = &list;
  overlay_.setScreen(list.screen());
  draw(list);
  SDL_RenderPresent(renderer_);
}

void SdlBackend::present() {
  paint(*last_);
}

std::string SdlBackend::screenshotPath(const std::string& file) const {
  const std::filesystem::path path(file);
  // With the folder "shots", "a.png" becomes "shots/a.png"; an absolute name is left as it is.
  if (path.is_relative() && !screenshotFolder_.empty())
    return (std::filesystem::path(screenshotFolder_) / path).string();
  return file;
}

bool SdlBackend::screenshot(const std::string& file, std::string& error) {
  const std::filesystem::path path(screenshotPath(file));
  // The path differs only when the screenshot folder was put in front, so folders are created only
  // then. A failure to create them is not reported here; the result comes from writing the file.
  if (path.string() != file) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
  }
  // What was presented is gone from the back buffer: paint the same frame again, then read it.
  draw(*last_);
  const PixelRect box = viewport();
  // Only the letterboxed screen is read, without the bars. Nothing is presented, so the window
  // keeps showing what it did.
  const SDL_Rect area{box.x, box.y, box.w, box.h};
  return savePng(renderer_, &area, path.string(), error);
}

}  // namespace sdl
