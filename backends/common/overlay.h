// What a desktop window shows over the game in place of a phone's own screens: the ad's card,
// the host's screens' cards and its toast. Plain data: draw-list items and taps in screen pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/letterbox.h"
#include "engine/platform/host_screens.h"
#include "engine/ports/ads_overlay.h"
#include "engine/ports/draw_list.h"
#include "engine/ports/input.h"

namespace common {

/// The window's stand-ins, laid out on the engine screen and painted over the game's list.
///
/// An interstitial the ads service shows (`AdsOverlay`) is a card over the game, from the next
/// look at the input on (`noticeShownAds`), until its close mark is tapped or the back key
/// pressed. The host's screens (`HostScreens`): a tip as a toast for `kToastFrames` frames; a
/// rewarded video as a card counting down `kVideoFrames` frames, whose end runs the screen's
/// `finished` and whose close mark (or the back key) does not; the privacy notice and the other
/// games as cards closed by their button, their close mark or the back key; the exit question
/// as a card whose "Yes" runs `finished` and whose "No" (close mark, back key) closes it. One
/// host card shows at a time; the ad's lies over it and takes the input first. While a card
/// shows, presses and keys go to it, not to the game.
///
/// The SDL backend only maps its events onto the overlay (which mouse button, which finger, and
/// whether the press a release ends was made in the game); everything else here is
/// platform-neutral and tested without SDL. The cards are the window's own: the game does not
/// wait for them and a session recording does not hold them, as a real interstitial or a host's
/// screen lives outside the game.
///
/// "The next look" at the input is the next frame's events or a script's next pointer or key
/// change. The ad's card is the dimmed screen with `art/ad_card` and its close mark at the top
/// right (a script's `tap 569 338` lands on it, `key escape down` closes it too).
///
/// The tip's toast lies low on the screen (`art/toast` with the text) and takes no input. The
/// other host cards (`art/host_card` with a title, a text and buttons: "OK" for the privacy notice
/// and the other games, "No" and "Yes" for the exit question) lie over the dimmed screen; the
/// exit's "Yes" quits as the game's own quit does (`[app] quit`). The video's card
/// (`art/video_card`) shows a progress bar and "Reward in N s" counting down; its `finished`
/// delivers the video's report as a script's `host RewardSuccess` does (so the recording writes
/// that line and a replay matches), and a report delivered meanwhile (a script's) takes the card
/// away without a second one. Times are counted in the window's frames (1/60 s each). A newer
/// host screen replaces the one showing, which ends unfinished. Nothing here is logged or saved:
/// the `[host]` lines are the host's own.
class Overlay final : public engine::HostScreens, public engine::AdsOverlay {
 public:
  static constexpr int kToastFrames = 120;  ///< a tip shows for 2 s
  static constexpr int kVideoFrames = 180;  ///< a video plays for 3 s

  /// The screen the cards are laid out on (the last list the window painted).
  void setScreen(const engine::ScreenSize& screen) { screen_ = screen; }

  void interstitialShown() override { adsShown_ = true; }
  /// Shows the ad's card when an interstitial was shown since the last look.
  void noticeShownAds();

  void showHostScreen(engine::HostScreen screen, std::string text,
                      std::function<void()> finished) override;
  void closeHostScreen(engine::HostScreen screen) override;
  /// The host screen's card that shows, if any (a tip is no card).
  std::optional<engine::HostScreen> hostCard() const;
  /// True while a tip's toast shows.
  bool toastShowing() const { return toastFramesLeft_ > 0; }
  /// Where a tap on the host's card confirms (`confirm`: the exit's "Yes") or closes it (its
  /// close mark first, then its own button), in engine screen pixels.
  std::vector<engine::Rect> hostCardPlaces(bool confirm) const;
  /// True while a card (the ad's or a host screen's) shows.
  bool cardShowing() const { return ad_.showing || host_.showing; }

  /// A press at `p` (engine screen pixels): while a card shows the top one takes it (true).
  bool press(const ScreenPoint& p);
  /// A release at `p`: the top card takes it (true) unless none shows or the press it ends was
  /// made in the game before the card came up (`heldInGame`). A press and release on one of the
  /// card's places chooses it.
  bool release(const ScreenPoint& p, bool heldInGame);
  /// A key pressed (`code`: the window's key code; `back`: the back key): a card takes it, and
  /// the back key closes it. A key pressed on a card is released there too (`keyUp`).
  bool keyDown(int code, bool back, bool repeat);
  bool keyUp(int code);
  /// A script's pointer or key change meeting the cards as the player's would (false: none
  /// takes it).
  bool takesScripted(const engine::InputEvent& event);

  /// One frame of the toast's and the video's time.
  void tick();
  /// The lists to paint over the game, in paint order (the host's card, the ad's, the toast).
  void layers(std::vector<const engine::DrawList*>& out) const;

 private:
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
    int placeAt(float x, float y) const;
  };
  /// The card input goes to: the ad's over the host's; null when none shows.
  Card* top();
  void choose(Card& card, Card::Choice choice);
  bool scriptOnCard(Card& card, const engine::InputEvent& event,
                    std::optional<Card::Choice>& chosen);
  void showAdCard();
  /// Lays out the host screen's card (the video's countdown as it stands).
  void layoutHostCard();
  void layoutToast();
  void endHostCard(Card::Choice choice);

  engine::ScreenSize screen_{};
  bool adsShown_ = false;  ///< an interstitial was shown since the last look
  Card ad_;
  std::vector<int> keysOnCard_;  ///< keys pressed on a card: their release is its
  Card host_;
  engine::HostScreen hostScreen_ = engine::HostScreen::Tip;
  std::function<void()> hostFinished_;
  int videoFramesLeft_ = 0;
  engine::DrawList toast_;
  std::string toastText_;
  int toastFramesLeft_ = 0;
};

}  // namespace common
