// The letterbox and the window's input gate: where the screen sits in a window of any shape,
// and how a burst of input is spread over frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/common/input_gate.h"
#include "backends/common/letterbox.h"

namespace {
using common::PixelRect;
using engine::InputEvent;
using engine::Key;

struct BoxCase {
  const char* name;
  int outW, outH;
  PixelRect box;
};

class Letterbox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Letterbox, KeepsTheScreensShapeCentredInTheOutput) {
  const BoxCase& c = GetParam();
  const PixelRect b = common::letterbox(c.outW, c.outH, 720, 1280);
  EXPECT_EQ(b.x, c.box.x);
  EXPECT_EQ(b.y, c.box.y);
  EXPECT_EQ(b.w, c.box.w);
  EXPECT_EQ(b.h, c.box.h);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, Letterbox,
    ::testing::Values(BoxCase{"DefaultWindow", 540, 960, {0, 0, 540, 960}},
                      BoxCase{"HiDpiTwice", 1080, 1920, {0, 0, 1080, 1920}},
                      BoxCase{"WideBarsLeftAndRight", 1000, 960, {230, 0, 540, 960}},
                      BoxCase{"TallBarsAboveAndBelow", 540, 1200, {0, 120, 540, 960}},
                      BoxCase{"Tiny", 1, 1, {0, 0, 1, 1}}, BoxCase{"Empty", 0, 500, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, PointsMapOntoTheScreenAndTheBarsFallOutside) {
  const PixelRect b = common::letterbox(1000, 960, 720, 1280);  // bars of 230 pixels each side
  common::ScreenPoint centre = common::toScreen(b, 720, 1280, 500, 480);
  EXPECT_FLOAT_EQ(centre.x, 360);
  EXPECT_FLOAT_EQ(centre.y, 640);
  EXPECT_TRUE(centre.inside);
  common::ScreenPoint corner = common::toScreen(b, 720, 1280, 230, 0);
  EXPECT_FLOAT_EQ(corner.x, 0);
  EXPECT_FLOAT_EQ(corner.y, 0);
  EXPECT_TRUE(corner.inside);
  common::ScreenPoint bar = common::toScreen(b, 720, 1280, 100, 480);
  EXPECT_FALSE(bar.inside);
  EXPECT_LT(bar.x, 0);  // still on the screen's scale: a release there reaches nothing
  EXPECT_FALSE(common::toScreen(b, 720, 1280, 770, 480).inside);  // the right edge is outside
  EXPECT_FLOAT_EQ(common::screenPerOutputPixel(b, 720), 720.0f / 540.0f);
}

/// One line per event: "down 0 @x,y", "up 0", "key 1 down", "move dx,dy", "focus off".
std::vector<std::string> take(common::InputGate& gate) {
  std::vector<InputEvent> events;
  gate.take(events);
  std::vector<std::string> out;
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        out.push_back("down " + std::to_string(e.pointer) + " @" +
                      std::to_string(static_cast<int>(e.x)) + "," +
                      std::to_string(static_cast<int>(e.y)));
        break;
      case InputEvent::Type::PointerUp:
        out.push_back("up " + std::to_string(e.pointer));
        break;
      case InputEvent::Type::KeyChange:
        out.push_back("key " + std::to_string(static_cast<int>(e.key)) +
                      (e.down ? " down" : " up"));
        break;
      case InputEvent::Type::TouchMove:
        out.push_back("move " + std::to_string(static_cast<int>(e.x)) + "," +
                      std::to_string(static_cast<int>(e.y)));
        break;
      case InputEvent::Type::FocusChange:
        out.push_back(e.down ? "focus on" : "focus off");
        break;
      default:
        out.push_back("other");
    }
  }
  return out;
}

using Lines = std::vector<std::string>;

TEST(InputGate, APressAndItsReleaseNeverShareAFrameAndOnePointerChangeGoesPerFrame) {
  common::InputGate gate;
  // A quick click, a drag, a second finger and its release, all polled in one frame.
  gate.pointerDown(10, 20, 0);
  gate.touchMove(1, 0);
  gate.touchMove(2, 3);
  gate.pointerUp(11, 20, 0);
  gate.pointerDown(30, 40, 1);
  gate.pointerUp(30, 40, 1);
  EXPECT_EQ(take(gate), (Lines{"down 0 @10,20", "move 3,3"}));
  EXPECT_EQ(take(gate), (Lines{"up 0"}));
  EXPECT_EQ(take(gate), (Lines{"down 1 @30,40"}));
  EXPECT_EQ(take(gate), (Lines{"up 1"}));
  EXPECT_EQ(take(gate), Lines{});
  EXPECT_EQ(gate.waiting(), 0u);
}

TEST(InputGate, KeysChangeOncePerFrameAndWhatFollowsAWaitingEventWaitsWithIt) {
  common::InputGate gate;
  gate.key(Key::Left, true);
  gate.key(Key::Right, true);  // another key may change in the same frame
  gate.key(Key::Left, false);  // Left's release waits...
  gate.focus(false);           // ... and so does everything after it
  gate.pointerDown(5, 5, 0);
  EXPECT_EQ(take(gate), (Lines{"key 0 down", "key 1 down"}));
  EXPECT_EQ(gate.waiting(), 3u);
  gate.key(Key::Escape, true);  // polled in the next frame: after what waited
  EXPECT_EQ(take(gate), (Lines{"key 0 up", "focus off", "down 0 @5,5", "key 2 down"}));
}

}  // namespace
