// The window's stand-ins without a window: the ad's card, the host's cards and toast as
// draw-list items over the game, and the taps and keys they take.
#include "backends/common/overlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using common::Overlay;
using common::ScreenPoint;
using engine::HostScreen;

// The close mark of a card on the default 720x1280 screen, and a point on no place of it.
constexpr ScreenPoint kCloseMark{569, 338, true};
constexpr ScreenPoint kOnCard{360, 640, true};

std::vector<const engine::DrawList*> layers(const Overlay& o) {
  std::vector<const engine::DrawList*> out;
  o.layers(out);
  return out;
}

TEST(Overlay, AShownInterstitialIsACardFromTheNextLookUntilItsCloseMarkIsTapped) {
  Overlay o;
  EXPECT_TRUE(layers(o).empty());
  o.interstitialShown();
  EXPECT_FALSE(o.cardShowing());  // not before the window looks at its input again
  o.noticeShownAds();
  ASSERT_TRUE(o.cardShowing());
  ASSERT_EQ(layers(o).size(), 1u);
  EXPECT_EQ(layers(o)[0]->size(), 2u);  // the dimmed screen and the card's art
  // A tap beside the close mark closes nothing; one on it does.
  EXPECT_TRUE(o.press(kOnCard));
  EXPECT_TRUE(o.release(kOnCard, false));
  EXPECT_TRUE(o.cardShowing());
  EXPECT_TRUE(o.press(kCloseMark));
  EXPECT_TRUE(o.release(kCloseMark, false));
  EXPECT_FALSE(o.cardShowing());
  EXPECT_FALSE(o.press(kCloseMark));  // without a card the game gets it
}

TEST(Overlay, APressFromBeforeTheCardEndsInTheGame) {
  Overlay o;
  o.interstitialShown();
  o.noticeShownAds();
  EXPECT_FALSE(o.release(kCloseMark, true));
  EXPECT_TRUE(o.cardShowing());
}

TEST(Overlay, TheBackKeyClosesTheCardAndItsReleaseStaysThere) {
  Overlay o;
  o.interstitialShown();
  o.noticeShownAds();
  constexpr int kEscape = 27, kLeft = 1;
  EXPECT_TRUE(o.keyDown(kLeft, false, false));
  EXPECT_TRUE(o.cardShowing());
  EXPECT_TRUE(o.keyDown(kEscape, true, false));
  EXPECT_FALSE(o.cardShowing());
  EXPECT_TRUE(o.keyUp(kEscape));
  EXPECT_TRUE(o.keyUp(kLeft));
  EXPECT_FALSE(o.keyUp(kLeft));  // released once
  EXPECT_FALSE(o.keyDown(kLeft, false, false));
}

TEST(Overlay, TheVideoCountsDownAndReportsOnlyWhenPlayedToItsEnd) {
  Overlay o;
  int finished = 0;
  o.showHostScreen(HostScreen::Video, "", [&finished] { ++finished; });
  ASSERT_EQ(o.hostCard(), HostScreen::Video);
  for (int i = 0; i < Overlay::kVideoFrames - 1; ++i) o.tick();
  EXPECT_EQ(o.hostCard(), HostScreen::Video);
  o.tick();
  EXPECT_FALSE(o.hostCard());
  EXPECT_EQ(finished, 1);
  // Closed by its close mark, it reports nothing.
  o.showHostScreen(HostScreen::Video, "", [&finished] { ++finished; });
  EXPECT_TRUE(o.press(kCloseMark));
  EXPECT_TRUE(o.release(kCloseMark, false));
  EXPECT_FALSE(o.hostCard());
  EXPECT_EQ(finished, 1);
}

TEST(Overlay, TheExitQuestionsYesConfirmsAndTheAdLiesOverIt) {
  Overlay o;
  int confirmed = 0;
  o.showHostScreen(HostScreen::Exit, "", [&confirmed] { ++confirmed; });
  const std::vector<engine::Rect> yes = o.hostCardPlaces(true);
  ASSERT_EQ(yes.size(), 1u);
  const ScreenPoint atYes{yes[0].x + yes[0].w / 2, yes[0].y + yes[0].h / 2, true};
  o.interstitialShown();
  o.noticeShownAds();
  EXPECT_EQ(layers(o).size(), 2u);
  EXPECT_TRUE(o.press(atYes));  // the ad's card takes it: no place of its own there
  EXPECT_TRUE(o.release(atYes, false));
  EXPECT_EQ(confirmed, 0);
  EXPECT_TRUE(o.press(kCloseMark));
  EXPECT_TRUE(o.release(kCloseMark, false));  // the ad goes, the question stays
  EXPECT_EQ(o.hostCard(), HostScreen::Exit);
  EXPECT_TRUE(o.press(atYes));
  EXPECT_TRUE(o.release(atYes, false));
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(o.cardShowing());
}

TEST(Overlay, ATipIsAToastForItsFramesAndTakesNoInput) {
  Overlay o;
  o.showHostScreen(HostScreen::Tip, "Hello", nullptr);
  EXPECT_TRUE(o.toastShowing());
  EXPECT_FALSE(o.cardShowing());
  EXPECT_FALSE(o.press(kOnCard));
  ASSERT_EQ(layers(o).size(), 1u);
  for (int i = 0; i < Overlay::kToastFrames; ++i) o.tick();
  EXPECT_FALSE(o.toastShowing());
  EXPECT_TRUE(layers(o).empty());
}

TEST(Overlay, AScriptsTapAndBackKeyMeetTheCardAsThePlayersDo) {
  Overlay o;
  using Type = engine::InputEvent::Type;
  EXPECT_FALSE(o.takesScripted({.type = Type::PointerDown, .x = kCloseMark.x, .y = kCloseMark.y}));
  EXPECT_FALSE(o.takesScripted({.type = Type::PointerUp, .x = kCloseMark.x, .y = kCloseMark.y}));
  o.interstitialShown();  // the script's next event looks first
  EXPECT_TRUE(o.takesScripted({.type = Type::PointerDown, .x = kCloseMark.x, .y = kCloseMark.y}));
  EXPECT_TRUE(o.takesScripted({.type = Type::PointerUp, .x = kCloseMark.x, .y = kCloseMark.y}));
  EXPECT_FALSE(o.cardShowing());
  o.interstitialShown();
  EXPECT_TRUE(o.takesScripted({.type = Type::KeyChange, .key = engine::Key::Escape, .down = true}));
  EXPECT_FALSE(o.cardShowing());
}

}  // namespace
