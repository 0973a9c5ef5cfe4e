// The SDL2 window: opening it, input through the letterbox, painting, presenting, screenshots.
#include "backends/sdl/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "backends/sdl/painter.h"
#include "engine/audio/audio_output.h"
#include "engine/core/engine.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/render/render.h"
#include "ports/audio_openal/openal_output.h"

namespace sdl {
namespace {

// The stand-in ad's card, and the place of the close mark its art draws (at 262, 38 of the
// art's 300x400), in engine screen pixels of a 720x1280 screen.
constexpr engine::Rect kAdCard{80, 267, 560, 746};
constexpr engine::Rect kAdClose{519, 288, 100, 100};
// A tip's bar, low on the screen as a phone's toast.
constexpr engine::Rect kToast{60, 1030, 600, 110};
// Behind a card: the game dimmed.
constexpr engine::Color kDim{0, 0, 0, 0.65f};

engine::Rect scaled(engine::Rect r, float kx, float ky) {
  return engine::Rect{r.x * kx, r.y * ky, r.w * kx, r.h * ky};
}

void pushImage(engine::DrawList& list, engine::Rect rect, engine::Rect clip, engine::Color color,
               std::string_view art) {
  engine::DrawItem& d = list.push();
  d = engine::DrawItem{};
  d.kind = engine::DrawItem::Kind::Image;
  d.rect = rect;
  d.layer = 0;
  d.color = color;
  d.sprite = art.empty() ? 0 : engine::Resources::artSprite(art).handle;
  d.clip = clip;
}

void pushLabel(engine::DrawList& list, engine::Rect rect, engine::Rect clip, engine::Color color,
               std::string text, float pixels, engine::TextAnchor alignment) {
  engine::DrawItem& d = list.push();
  d = engine::DrawItem{};
  d.kind = engine::DrawItem::Kind::Text;
  d.rect = rect;
  d.layer = 0;
  d.color = color;
  d.text = std::move(text);
  d.fontSize = std::max(1, static_cast<int>(std::lround(pixels)));
  d.alignment = alignment;
  d.clip = clip;
}

bool named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

/// The default size, scaled down (shape kept) when the display's usable height is smaller.
void fitToDisplay(int& w, int& h) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) return;
  const double room = std::min(usable.h * 0.95 / h, usable.w * 0.95 / w);
  if (room >= 1) return;
  w = std::max(1, static_cast<int>(w * room));
  h = std::max(1, static_cast<int>(h * room));
}

}  // namespace

bool displayNamed() {
  return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER");
}

void useOffscreenDriver() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // No display, no speakers either: OpenAL mixes into nothing unless the caller picked.
  setenv("ALSOFT_DRIVERS", "null", 0);
  // No GPU to speak of either: SDL's own software renderer, without a GL driver loaded for it.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

std::unique_ptr<SdlBackend> SdlBackend::open(engine::Engine& engine, const WindowSettings& settings,
                                             std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL's video: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend(engine));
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
  b->painter_ = std::make_unique<Painter>(b->renderer_, settings.assets,
                                          settings.fonts ? *settings.fonts : noFonts());
  return b;
}

SdlBackend::SdlBackend(engine::Engine& engine) : engine_(engine) {}

SdlBackend::~SdlBackend() {
  painter_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

std::unique_ptr<engine::AudioOutput> SdlBackend::openAudio() {
  std::string problem;
  if (auto device = engine::openOpenAL(problem)) return device;
  engine::Log::warning("audio: " + problem + "; sounds are silent");
  return std::make_unique<engine::SilentOutput>();
}

std::string SdlBackend::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

std::string SdlBackend::rendererName() const {
  SDL_RendererInfo info;
  return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

PixelRect SdlBackend::viewport() const {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const engine::ScreenSize& s = engine_.screen();
  return letterbox(ow, oh, s.width, s.height);
}

ScreenPoint SdlBackend::fromOutput(float x, float y) const {
  const engine::ScreenSize& s = engine_.screen();
  return toScreen(viewport(), s.width, s.height, x, y);
}

ScreenPoint SdlBackend::fromWindow(float x, float y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // On a HiDPI display one window point covers several output pixels.
  const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
  return fromOutput(x * sx, y * sy);
}

float SdlBackend::screenPerPoint() const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const float pixelsPerPoint = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
  return pixelsPerPoint * screenPerOutputPixel(viewport(), engine_.screen().width);
}

int SdlBackend::freePointer() const {
  for (size_t i = 0; i < pointers_.size(); ++i)
    if (pointers_[i].kind == Holder::Kind::None) return static_cast<int>(i);
  return -1;
}

int SdlBackend::pointerOfFinger(SDL_FingerID finger) const {
  for (size_t i = 0; i < pointers_.size(); ++i)
    if (pointers_[i].kind == Holder::Kind::Finger && pointers_[i].finger == finger)
      return static_cast<int>(i);
  return -1;
}

void SdlBackend::showAdCard() {
  const engine::ScreenSize& s = engine_.screen();
  const engine::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  const float kx = screen.w / 720.0f, ky = screen.h / 1280.0f;
  ad_.items.clear();
  pushImage(ad_.items, screen, screen, kDim, {});
  pushImage(ad_.items, scaled(kAdCard, kx, ky), screen, {1, 1, 1, 1}, "art/ad_card");
  ad_.places = {{scaled(kAdClose, kx, ky), Card::Choice::Close}};
  ad_.showing = true;
  ad_.pressed = -1;
}

void SdlBackend::showHostScreen(engine::HostScreen screen, std::string text,
                                std::function<void()> finished) {
  if (screen == engine::HostScreen::Tip) {
    toastText_ = std::move(text);
    toastFramesLeft_ = kToastFrames;
    layoutToast();
    return;
  }
  // A newer page replaces the one that shows: the older one ends unfinished.
  hostScreen_ = screen;
  hostFinished_ = std::move(finished);
  videoFramesLeft_ = kVideoFrames;
  host_.showing = true;
  host_.pressed = -1;
  layoutHostCard();
}

void SdlBackend::closeHostScreen(engine::HostScreen screen) {
  if (screen == engine::HostScreen::Tip) toastFramesLeft_ = 0;
  if (host_.showing && hostScreen_ == screen) endHostCard(Card::Choice::Close);
}

std::optional<engine::HostScreen> SdlBackend::hostCard() const {
  if (!host_.showing) return std::nullopt;
  return hostScreen_;
}

std::vector<engine::Rect> SdlBackend::hostCardPlaces(bool confirm) const {
  const Card::Choice want = confirm ? Card::Choice::Confirm : Card::Choice::Close;
  std::vector<engine::Rect> out;
  if (!host_.showing) return out;
  for (const Card::Place& p : host_.places)
    if (p.choice == want) out.push_back(p.area);
  return out;
}

void SdlBackend::layoutToast() {
  const engine::ScreenSize& s = engine_.screen();
  const engine::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  const float kx = screen.w / 720.0f, ky = screen.h / 1280.0f;
  const engine::Rect bar = scaled(kToast, kx, ky);
  toast_.clear();
  pushImage(toast_, bar, screen, {1, 1, 1, 1}, "art/toast");
  const engine::Rect inside{bar.x + 30 * kx, bar.y + 8 * ky, bar.w - 60 * kx, bar.h - 20 * ky};
  pushLabel(toast_, inside, screen, {1, 1, 1, 1}, toastText_, 34 * ky,
            engine::TextAnchor::MiddleCenter);
}

void SdlBackend::layoutHostCard() {
  const engine::ScreenSize& s = engine_.screen();
  const engine::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  const float kx = screen.w / 720.0f, ky = screen.h / 1280.0f;
  const engine::Rect card = scaled(kAdCard, kx, ky);
  // A place on the card from the art's 300x400 pixels.
  auto at = [&](float x, float y, float w, float h) {
    const float ax = card.w / 300.0f, ay = card.h / 400.0f;
    return engine::Rect{card.x + x * ax, card.y + y * ay, w * ax, h * ay};
  };
  const float text = ky;  // label pixels per pixel of a 1280 screen
  const engine::Color white{1, 1, 1, 1}, ink{0.17f, 0.22f, 0.29f, 1};
  Card& c = host_;
  c.items.clear();
  c.places = {{scaled(kAdClose, kx, ky), Card::Choice::Close}};
  pushImage(c.items, screen, screen, kDim, {});
  const bool video = hostScreen_ == engine::HostScreen::Video;
  pushImage(c.items, card, screen, white, video ? "art/video_card" : "art/host_card");
  if (video) {
    pushLabel(c.items, at(26, 18, 210, 40), screen, white, "Rewarded video", 38 * text,
              engine::TextAnchor::MiddleLeft);
    const float played = 1.0f - static_cast<float>(videoFramesLeft_) / kVideoFrames;
    const engine::Rect track = at(26, 262, 248, 18);
    pushImage(c.items, {track.x, track.y, track.w * played, track.h}, screen,
              {1.0f, 0.77f, 0.18f, 1}, {});
    const int seconds = (videoFramesLeft_ + 59) / 60;
    pushLabel(c.items, at(26, 296, 248, 70), screen, white,
              "Reward in " + std::to_string(seconds) + " s", 40 * text,
              engine::TextAnchor::MiddleCenter);
    return;
  }
  const char* title = "";
  const char* body = "";
  switch (hostScreen_) {
    case engine::HostScreen::Privacy:
      title = "Privacy notice";
      body =
          "This window stands in for the host app's privacy notice. On a phone it shows the "
          "publisher's privacy policy.";
      break;
    case engine::HostScreen::MoreGames:
      title = "More games";
      body =
          "This window stands in for the host app's page of the publisher's other games. On a "
          "phone it opens their store pages.";
      break;
    case engine::HostScreen::Exit:
      title = "Leave the game?";
      body = "Quit Fridge Fill now? Your progress is saved.";
      break;
    case engine::HostScreen::Tip:
    case engine::HostScreen::Video:
      break;
  }
  pushLabel(c.items, at(24, 14, 214, 50), screen, white, title, 40 * text,
            engine::TextAnchor::MiddleLeft);
  pushLabel(c.items, at(28, 90, 244, 190), screen, ink, body, 34 * text,
            engine::TextAnchor::UpperLeft);
  auto button = [&](engine::Rect r, std::string_view art, const char* caption,
                    Card::Choice choice) {
    pushImage(c.items, r, screen, white, art);
    pushLabel(c.items, {r.x, r.y, r.w, r.h * 0.92f}, screen, white, caption, 36 * text,
              engine::TextAnchor::MiddleCenter);
    c.places.push_back({r, choice});
  };
  if (hostScreen_ == engine::HostScreen::Exit) {
    button(at(30, 310, 112, 50), "art/button_green", "No", Card::Choice::Close);
    button(at(158, 310, 112, 50), "art/button_red", "Yes", Card::Choice::Confirm);
  } else {
    button(at(80, 310, 140, 50), "art/button_green", "OK", Card::Choice::Close);
  }
}

void SdlBackend::endHostCard(Card::Choice choice) {
  host_.showing = false;
  host_.pressed = -1;
  std::function<void()> finished = std::move(hostFinished_);
  hostFinished_ = nullptr;
  if (choice == Card::Choice::Confirm && finished) finished();
}

void SdlBackend::tickHostScreens() {
  if (toastFramesLeft_ > 0) --toastFramesLeft_;
  if (!host_.showing || hostScreen_ != engine::HostScreen::Video) return;
  // Played to its end: the video is over as the host reports it.
  if (--videoFramesLeft_ <= 0)
    endHostCard(Card::Choice::Confirm);
  else
    layoutHostCard();
}

bool SdlBackend::cardTakes(Card& card, const SDL_Event& e, std::optional<Card::Choice>& chosen) {
  if (!card.showing) return false;
  auto placeAt = [&](ScreenPoint p) {
    if (!p.inside) return -1;
    for (size_t i = 0; i < card.places.size(); ++i)
      if (card.places[i].area.contains(p.x, p.y)) return static_cast<int>(i);
    return -1;
  };
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      card.pressed =
          placeAt(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_FINGERDOWN:
      card.pressed = placeAt(
          fromOutput(e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh)));
      return true;
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERUP: {
      // A press made before the card came up still ends in the game.
      const bool mouse = e.type == SDL_MOUSEBUTTONUP;
      if (mouse && e.button.which == SDL_TOUCH_MOUSEID) return true;
      const bool held =
          mouse ? std::any_of(pointers_.begin(), pointers_.end(),
                              [](const Holder& h) { return h.kind == Holder::Kind::Mouse; })
                : pointerOfFinger(e.tfinger.fingerId) >= 0;
      if (held) return false;
      const ScreenPoint p =
          mouse ? fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))
                : fromOutput(e.tfinger.x * static_cast<float>(ow),
                             e.tfinger.y * static_cast<float>(oh));
      if (card.pressed >= 0 && placeAt(p) == card.pressed)
        chosen = card.places[static_cast<size_t>(card.pressed)].choice;
      card.pressed = -1;
      return true;
    }
    case SDL_KEYDOWN:
      // The back key closes the card, as on a phone. The game sees no key pressed on a card,
      // nor its release (`handle`); a key held from before the card is released in the game.
      if (e.key.repeat) return true;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
        chosen = Card::Choice::Close;
      if (std::find(keysOnCard_.begin(), keysOnCard_.end(), e.key.keysym.sym) == keysOnCard_.end())
        keysOnCard_.push_back(e.key.keysym.sym);
      return true;
    default:
      return false;
  }
}

void SdlBackend::handle(const SDL_Event& e) {
  // The ad lies over the host's card when both show: it takes the input first.
  if (e.type == SDL_KEYUP) {
    auto onCard = std::find(keysOnCard_.begin(), keysOnCard_.end(), e.key.keysym.sym);
    if (onCard != keysOnCard_.end()) {
      keysOnCard_.erase(onCard);
      return;
    }
  }
  std::optional<Card::Choice> chosen;
  if (cardTakes(ad_, e, chosen)) {
    if (chosen) ad_.showing = false;
    return;
  }
  if (cardTakes(host_, e, chosen)) {
    if (chosen) endHostCard(*chosen);
    return;
  }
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
      auto held = std::find_if(pointers_.begin(), pointers_.end(),
                               [](const Holder& h) { return h.kind == Holder::Kind::Mouse; });
      const int free = freePointer();
      if (!p.inside || held != pointers_.end() || free < 0) break;
      pointers_[static_cast<size_t>(free)] = {Holder::Kind::Mouse, 0};
      gate_.pointerDown(p.x, p.y, free);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      for (size_t i = 0; i < pointers_.size(); ++i) {
        if (pointers_[i].kind != Holder::Kind::Mouse) continue;
        // Released wherever it is, the bars included: the press it ends reaches the engine.
        const ScreenPoint p =
            fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        pointers_[i] = {};
        gate_.pointerUp(p.x, p.y, static_cast<int>(i));
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const bool held = std::any_of(pointers_.begin(), pointers_.end(),
                                    [](const Holder& h) { return h.kind == Holder::Kind::Mouse; });
      if (!held) break;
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
      const int free = freePointer();
      if (!p.inside || free < 0 || pointerOfFinger(e.tfinger.fingerId) >= 0) break;
      pointers_[static_cast<size_t>(free)] = {Holder::Kind::Finger, e.tfinger.fingerId};
      gate_.pointerDown(p.x, p.y, free);
      break;
    }
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const int i = pointerOfFinger(e.tfinger.fingerId);
      if (i < 0) break;
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      const ScreenPoint p =
          fromOutput(e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh));
      pointers_[static_cast<size_t>(i)] = {};
      gate_.pointerUp(p.x, p.y, i);
      break;
    }
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // The first finger held (the lowest pointer a finger has) moves the view.
      int first = -1;
      for (size_t i = 0; i < pointers_.size() && first < 0; ++i)
        if (pointers_[i].kind == Holder::Kind::Finger) first = static_cast<int>(i);
      if (first < 0 || pointers_[static_cast<size_t>(first)].finger != e.tfinger.fingerId) break;
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      const float k = screenPerOutputPixel(viewport(), engine_.screen().width);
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

void SdlBackend::noticeShownAds() {
  if (auto* ads = dynamic_cast<engine::DesktopAds*>(&engine_.ads())) {
    if (ads->shownCount() > adsSeen_) showAdCard();
    adsSeen_ = ads->shownCount();
  }
}

bool SdlBackend::takesScriptedInput(const engine::InputEvent& event) {
  noticeShownAds();
  // The ad lies over the host's card when both show: it takes the input first.
  std::optional<Card::Choice> chosen;
  if (scriptOnCard(ad_, event, chosen)) {
    if (chosen) ad_.showing = false;
    return true;
  }
  if (scriptOnCard(host_, event, chosen)) {
    if (chosen) endHostCard(*chosen);
    return true;
  }
  return false;
}

bool SdlBackend::scriptOnCard(Card& card, const engine::InputEvent& event,
                              std::optional<Card::Choice>& chosen) {
  const auto placeAt = [&card](float x, float y) {
    for (size_t i = 0; i < card.places.size(); ++i)
      if (card.places[i].area.contains(x, y)) return static_cast<int>(i);
    return -1;
  };
  using Type = engine::InputEvent::Type;
  switch (event.type) {
    case Type::PointerDown:
      if (!card.showing) return false;
      card.scriptPress = true;
      card.pressed = placeAt(event.x, event.y);
      return true;
    case Type::PointerUp:
      // A press made before the card came up still ends in the game.
      if (!card.scriptPress) return false;
      card.scriptPress = false;
      if (card.showing && card.pressed >= 0 && placeAt(event.x, event.y) == card.pressed)
        chosen = card.places[static_cast<size_t>(card.pressed)].choice;
      card.pressed = -1;
      return true;
    case Type::KeyChange:
      if (!card.showing) return false;
      // The back key closes the card, as on a phone; the game sees no key pressed on a card.
      if (event.key == engine::Key::Escape) {
        if (event.down) chosen = Card::Choice::Close;
        return true;
      }
      return event.down;
    default:
      return false;
  }
}

bool SdlBackend::pollEvents(engine::Engine& engine) {
  noticeShownAds();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  tickHostScreens();
  taken_.clear();
  gate_.take(taken_);
  for (engine::InputEvent& ev : taken_) engine.queueInput(std::move(ev));
  return !closed_;
}

void SdlBackend::draw(const engine::DrawList& list) {
  const PixelRect box = viewport();
  const SDL_Rect area{box.x, box.y, box.w, box.h};
  // The bars beside the screen stay black; the painter fills the screen's own background.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  engine::Color background{0, 0, 0, 1};
  if (engine::Camera* cam = engine_.renderer().mainCamera()) background = cam->backgroundColor;
  const engine::ScreenSize& s = engine_.screen();
  painter_->paint(list, s.width, s.height, area, background);
  const engine::Color none{0, 0, 0, 0};
  if (host_.showing) painter_->paint(host_.items, s.width, s.height, area, none);
  if (ad_.showing) painter_->paint(ad_.items, s.width, s.height, area, none);
  if (toastFramesLeft_ > 0) painter_->paint(toast_, s.width, s.height, area, none);
}

void SdlBackend::paint(const engine::DrawList& list) {
  draw(list);
  SDL_RenderPresent(renderer_);
}

void SdlBackend::present() {
  paint(engine_.drawList());
}

std::string SdlBackend::screenshotPath(const std::string& file) const {
  const std::filesystem::path path(file);
  if (path.is_relative() && !screenshotFolder_.empty())
    return (std::filesystem::path(screenshotFolder_) / path).string();
  return file;
}

bool SdlBackend::screenshot(const std::string& file, std::string& error) {
  const std::filesystem::path path(screenshotPath(file));
  if (path.string() != file) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
  }
  // What was presented is gone from the back buffer: paint the same frame again, then read it.
  draw(engine_.drawList());
  const PixelRect box = viewport();
  const SDL_Rect area{box.x, box.y, box.w, box.h};
  return savePng(renderer_, &area, path.string(), error);
}

}  // namespace sdl
