// The window's stand-ins over the game: cards and a toast laid out as draw-list items, and the
// taps and keys that close or confirm them.
#include "backends/common/overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/resources.h"

namespace common {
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

// A fresh item of `kind` at the end of `list`, placed, clipped and coloured.
engine::DrawItem& pushItem(engine::DrawList& list, engine::DrawItem::Kind kind, engine::Rect rect,
                           engine::Rect clip, engine::Color color) {
  engine::DrawItem& d = list.push();
  d = engine::DrawItem{};
  d.kind = kind;
  d.rect = rect;
  d.layer = 0;
  d.color = color;
  d.clip = clip;
  return d;
}

void pushImage(engine::DrawList& list, engine::Rect rect, engine::Rect clip, engine::Color color,
               std::string_view art) {
  engine::DrawItem& d = pushItem(list, engine::DrawItem::Kind::Image, rect, clip, color);
  d.sprite = art.empty() ? 0 : engine::Resources::artSprite(art).handle;
}

void pushLabel(engine::DrawList& list, engine::Rect rect, engine::Rect clip, engine::Color color,
               std::string text, float pixels, engine::TextAnchor alignment) {
  engine::DrawItem& d = pushItem(list, engine::DrawItem::Kind::Text, rect, clip, color);
  d.text = std::move(text);
  d.fontSize = std::max(1, static_cast<int>(std::lround(pixels)));
  d.alignment = alignment;
}

}  // namespace

int Overlay::Card::placeAt(float x, float y) const {
  for (size_t i = 0; i < places.size(); ++i)
    if (places[i].area.contains(x, y)) return static_cast<int>(i);
  return -1;
}

void Overlay::showAdCard() {
  const engine::ScreenSize& s = screen_;
  const engine::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  const float kx = screen.w / 720.0f, ky = screen.h / 1280.0f;
  ad_.items.clear();
  pushImage(ad_.items, screen, screen, kDim, {});
  pushImage(ad_.items, scaled(kAdCard, kx, ky), screen, {1, 1, 1, 1}, "art/ad_card");
  ad_.places = {{scaled(kAdClose, kx, ky), Card::Choice::Close}};
  ad_.showing = true;
  ad_.pressed = -1;
}

void Overlay::showHostScreen(engine::HostScreen screen, std::string text,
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

void Overlay::closeHostScreen(engine::HostScreen screen) {
  if (screen == engine::HostScreen::Tip) toastFramesLeft_ = 0;
  if (host_.showing && hostScreen_ == screen) endHostCard(Card::Choice::Close);
}

std::optional<engine::HostScreen> Overlay::hostCard() const {
  if (!host_.showing) return std::nullopt;
  return hostScreen_;
}

std::vector<engine::Rect> Overlay::hostCardPlaces(bool confirm) const {
  const Card::Choice want = confirm ? Card::Choice::Confirm : Card::Choice::Close;
  std::vector<engine::Rect> out;
  if (!host_.showing) return out;
  for (const Card::Place& p : host_.places)
    if (p.choice == want) out.push_back(p.area);
  return out;
}

void Overlay::layoutToast() {
  const engine::ScreenSize& s = screen_;
  const engine::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  const float kx = screen.w / 720.0f, ky = screen.h / 1280.0f;
  const engine::Rect bar = scaled(kToast, kx, ky);
  toast_.clear();
  pushImage(toast_, bar, screen, {1, 1, 1, 1}, "art/toast");
  const engine::Rect inside{bar.x + 30 * kx, bar.y + 8 * ky, bar.w - 60 * kx, bar.h - 20 * ky};
  pushLabel(toast_, inside, screen, {1, 1, 1, 1}, toastText_, 34 * ky,
            engine::TextAnchor::MiddleCenter);
}

void Overlay::layoutHostCard() {
  const engine::ScreenSize& s = screen_;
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

void Overlay::endHostCard(Card::Choice choice) {
  host_.showing = false;
  host_.pressed = -1;
  std::function<void()> finished = std::move(hostFinished_);
  hostFinished_ = nullptr;
  if (choice == Card::Choice::Confirm && finished) finished();
}

void Overlay::tick() {
  if (toastFramesLeft_ > 0) --toastFramesLeft_;
  if (!host_.showing || hostScreen_ != engine::HostScreen::Video) return;
  // Played to its end: the video is over as the host reports it.
  if (--videoFramesLeft_ <= 0)
    endHostCard(Card::Choice::Confirm);
  else
    layoutHostCard();
}

Overlay::Card* Overlay::top() {
  // The ad lies over the host's card when both show: it takes the input first.
  if (ad_.showing) return &ad_;
  if (host_.showing) return &host_;
  return nullptr;
}

void Overlay::choose(Card& card, Card::Choice choice) {
  if (&card == &ad_)
    ad_.showing = false;
  else
    endHostCard(choice);
}

bool Overlay::press(const ScreenPoint& p) {
  Card* card = top();
  if (!card) return false;
  card->pressed = p.inside ? card->placeAt(p.x, p.y) : -1;
  return true;
}

bool Overlay::release(const ScreenPoint& p, bool heldInGame) {
  Card* card = top();
  // A press made before the card came up still ends in the game.
  if (!card || heldInGame) return false;
  const int pressed = card->pressed;
  card->pressed = -1;
  if (pressed >= 0 && p.inside && card->placeAt(p.x, p.y) == pressed)
    choose(*card, card->places[static_cast<size_t>(pressed)].choice);
  return true;
}

bool Overlay::keyDown(int code, bool back, bool repeat) {
  Card* card = top();
  if (!card) return false;
  // The back key closes the card, as on a phone. The game sees no key pressed on a card, nor
  // its release; a key held from before the card is released in the game.
  if (repeat) return true;
  if (std::find(keysOnCard_.begin(), keysOnCard_.end(), code) == keysOnCard_.end())
    keysOnCard_.push_back(code);
  if (back) choose(*card, Card::Choice::Close);
  return true;
}

bool Overlay::keyUp(int code) {
  auto onCard = std::find(keysOnCard_.begin(), keysOnCard_.end(), code);
  if (onCard == keysOnCard_.end()) return false;
  keysOnCard_.erase(onCard);
  return true;
}

void Overlay::noticeShownAds() {
  if (adsShown_) showAdCard();
  adsShown_ = false;
}

bool Overlay::takesScripted(const engine::InputEvent& event) {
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

bool Overlay::scriptOnCard(Card& card, const engine::InputEvent& event,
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

void Overlay::layers(std::vector<const engine::DrawList*>& out) const {
  if (host_.showing) out.push_back(&host_.items);
  if (ad_.showing) out.push_back(&ad_.items);
  if (toastFramesLeft_ > 0) out.push_back(&toast_);
}

}  // namespace common
