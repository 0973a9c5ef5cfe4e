// Layout facts of the screens, read from the running scenes: what must stay on the screen and
// what must not cover what.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/common/item_kind.h"
#include "game/play/basket.h"
#include "tests/support/run_script.h"

namespace {
using testing_support::RunResult;
using testing_support::runScript;

// These are floats so that the halves and the pixels-per-unit division below are not cut to whole
// numbers.
constexpr float kScreenW = 720, kScreenH = 1280;

/// A rectangle in screen pixels from the screen centre, y up.
struct Box {
  // The order matters: kScreen, around and the corner boxes fill these by position, both low edges
  // first and then both high ones.
  float left, bottom, right, top;
  // Edges may coincide, so a box that exactly fills the other still counts as inside.
  bool inside(const Box& o) const {
    return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
  }
  // The comparisons are strict, so boxes that merely share an edge do not overlap: 0..10 and
  // 10..20 are clear of each other.
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  std::string str() const {
    char b[96];
    std::snprintf(b, sizeof b, "[%g..%g] x [%g..%g]", left, right, bottom, top);
    return b;
  }
};
const Box kScreen{-kScreenW / 2, -kScreenH / 2, kScreenW / 2, kScreenH / 2};

// Turns a centre and a full size into edges: around(100, 50, 40, 20) gives 80..120 across and
// 40..60 up.
Box around(float x, float y, float w, float h) {
  return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

/// The numbers of a printed vector "(x, y, z)".
std::vector<float> numbers(const std::string& v) {
  // Stays empty unless all three numbers parse, so callers test for a size of 3 before indexing.
  std::vector<float> out;
  float a = 0, b = 0, c = 0;
  if (std::sscanf(v.c_str(), "(%f, %f, %f)", &a, &b, &c) == 3) out = {a, b, c};
  return out;
}

/// Script lines asking for a UI element's centre, size and scale.
std::string askRect(const std::string& sel) {
  // The answers are filed under the selector as written here, so uiRect must be given the very
  // same string.
  return "get " + sel + " Transform.position\nget " + sel + " RectTransform.width\nget " + sel +
         " RectTransform.height\nget " + sel + " Transform.localScale\n";
}

/// The element's screen rectangle grown by `scale` (its own scale when 0), from `askRect`'s
/// answers.
Box uiRect(const RunResult& r, const std::string& sel, float scale = 0) {
  // UI positions are already pixels from the screen centre and need no camera conversion, unlike
  // those in worldRect.
  const std::vector<float> p = numbers(r.value(sel + ".Transform.position"));
  const std::vector<float> s = numbers(r.value(sel + ".Transform.localScale"));
  EXPECT_EQ(p.size(), 3u) << sel << ": " << r.joined();
  EXPECT_EQ(s.size(), 3u) << sel;
  // A function that returns a value cannot use the ASSERT macros, so the EXPECTs above record the
  // failure and an all-zero box goes back to the caller.
  if (p.size() != 3 || s.size() != 3) return {};
  // A positive `scale` replaces both of the element's own factors. A width of 200 with scale 1.1
  // measures 220, whatever the element's scale was when it was read.
  const float sx = scale > 0 ? scale : s[0], sy = scale > 0 ? scale : s[1];
  return around(p[0], p[1], std::stof(r.value(sel + ".RectTransform.width")) * sx,
                std::stof(r.value(sel + ".RectTransform.height")) * sy);
}

// ---- the play screen ----

/// Script lines asking for a world object's centre and drawn size.
std::string askWorld(const std::string& sel) {
  // The camera's position and size are not asked for here, yet worldRect needs both, so the script
  // must request them itself.
  return "get " + sel + " Transform.position\nget " + sel + " MeshRenderer.size\n";
}

/// A world object's screen rectangle, raised by `lift` world units.
Box worldRect(const RunResult& r, const std::string& sel, float lift = 0) {
  const std::vector<float> cam = numbers(r.value("MainCamera.Transform.position"));
  const float size = std::stof(r.value("MainCamera.Camera.orthographicSize"));
  // The orthographic size is half the view's height in world units, so half the screen height
  // divided by it gives pixels per unit. A size of 5 would give 640 / 5 = 128.
  const float ppu = kScreenH / 2 / size;
  const std::vector<float> p = numbers(r.value(sel + ".Transform.position"));
  const std::vector<float> s = numbers(r.value(sel + ".MeshRenderer.size"));
  EXPECT_EQ(p.size(), 3u) << sel << ": " << r.joined();
  EXPECT_EQ(s.size(), 3u) << sel;
  if (p.size() != 3 || s.size() != 3 || cam.size() != 3) return {};
  // The lift is in world units, so it is added before scaling. At 128 pixels per unit with the
  // camera at y 0, an object at y 1 lifted by 0.5 is centred at 192.
  return around((p[0] - cam[0]) * ppu, (p[1] + lift - cam[1]) * ppu, s[0] * ppu, s[1] * ppu);
}

// Gathers in one run what both tests that call it measure. A part they want to check must be asked
// for here first, or its rectangle has no answer to read.
RunResult playScreen() {
  std::string s =
      "load GamePlay\nframes 1\nget MainCamera Transform.position\n"
      "get MainCamera Camera.orthographicSize\n"
      "get NextLevelBtn ButtonScaleEff.scaleEndValue\n" +
      askRect("NextLevelBtn") + askRect("LevelTxt") + askRect("PauseBtn") + askRect("BoxOffBtn");
  for (const game::ItemKindTraits& k : game::kItemKinds) s += askWorld(std::string(k.basketClass));
  for (const char* part : {"RailBar", "StopLeft", "StopRight", "Magnet"}) s += askWorld(part);
  return runScript(s, {"--seed", "3"});
}

TEST(PlayScreen, TheNextLevelButtonAtTheTopOfItsPulseStaysOnScreenAndOffTheBaskets) {
  const RunResult r = playScreen();
  ASSERT_EQ(r.status, 0) << r.joined();
  // The button is measured at its pulse's end value, because the scale read after one frame may be
  // any point of the pulse.
  const float largest = std::stof(r.value("NextLevelBtn.ButtonScaleEff.scaleEndValue"));
  const Box next = uiRect(r, "NextLevelBtn", largest);
  EXPECT_TRUE(next.inside(kScreen)) << next.str();
  for (const game::ItemKindTraits& k : game::kItemKinds) {
    const std::string basket(k.basketClass);
    // At rest and lifted, as the chosen basket is.
    for (float lift : {0.0f, game::Basket::kLift}) {
      const Box b = worldRect(r, basket, lift);
      EXPECT_FALSE(next.overlaps(b))
          << basket << " lifted " << lift << ": " << b.str() << " under the button " << next.str();
    }
  }
  // Nor over the level label or the other buttons, which may show with it.
  for (const char* other : {"LevelTxt", "PauseBtn", "BoxOffBtn"})
    EXPECT_FALSE(next.overlaps(uiRect(r, other))) << other;
}

TEST(PlayScreen, TheLevelLabelIsOnScreenAndOffTheRail) {
  const RunResult r = playScreen();
  ASSERT_EQ(r.status, 0) << r.joined();
  const Box label = uiRect(r, "LevelTxt");
  EXPECT_TRUE(label.inside(kScreen)) << label.str();
  // The magnet runs along the whole rail: the rail's band across the screen is taken.
  for (const char* part : {"RailBar", "StopLeft", "StopRight", "Magnet"}) {
    Box band = worldRect(r, part);
    // Widening the part to the full screen leaves only its height to decide, so a label standing
    // beside the part at the same height fails too.
    band.left = kScreen.left;
    band.right = kScreen.right;
    EXPECT_FALSE(label.overlaps(band)) << part << " " << band.str() << " label " << label.str();
  }
}

TEST(PlayScreen, TheFridgesPlainStripsKeepOutOfTheDoorsRoundedCorners) {
  std::string s =
      "load GamePlay\nframes 1\nget MainCamera Transform.position\n"
      "get MainCamera Camera.orthographicSize\n" +
      askWorld("door1") + askWorld("FridgeBack");
  const char* const strips[] = {"FridgeSideLeft", "FridgeSideRight", "FridgeTop"};
  for (const char* strip : strips) s += askWorld(strip);
  const RunResult r = runScript(s);
  ASSERT_EQ(r.status, 0) << r.joined();
  // Their pictures round the corners by 26 (the door) and 28 (the back) of 400 units across.
  const std::pair<const char*, float> roundedParts[] = {{"door1", 26}, {"FridgeBack", 28}};
  for (const auto& [rounded, radius] : roundedParts) {
    const Box d = worldRect(r, rounded);
    // The radius is scaled to the drawn width: a door 300 pixels wide has corners of 300 * 26 /
    // 400 = 19.5 pixels.
    const float c = (d.right - d.left) * radius / 400;
    // Each corner is tested as a full square rather than an arc, and reaches 20 pixels beyond the
    // outline, so a strip poking out just past the corner is caught as well.
    const Box corners[] = {{d.left - 20, d.top - c, d.left + c, d.top + 20},
                           {d.right - c, d.top - c, d.right + 20, d.top + 20},
                           {d.left - 20, d.bottom - 20, d.left + c, d.bottom + c},
                           {d.right - c, d.bottom - 20, d.right + 20, d.bottom + c}};
    for (const char* strip : strips) {
      const Box b = worldRect(r, strip);
      for (const Box& corner : corners)
        EXPECT_FALSE(b.overlaps(corner))
            << strip << " " << b.str() << " in a corner of " << rounded << " " << corner.str();
    }
  }
}

// ---- the level grid ----

TEST(LevelGrid, EachLockBadgeSitsInItsTileClearOfTheNumber) {
  const std::string levels = "Canvas/LevelMenu/Levels/Level";
  std::string s = "load MainMenu\nframes 1\nclick StartBtn\n";
  for (int level = 1; level <= 20; ++level) {
    const std::string b = levels + std::to_string(level);
    // The number and the badge are children of the tile, and all three are measured on the screen,
    // so their boxes compare directly.
    s += askRect(b) + askRect(b + "/Num") + askRect(b + "/Lock/Badge");
  }
  const RunResult r = runScript(s);
  ASSERT_EQ(r.status, 0) << r.joined();
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string b = levels + std::to_string(level);
    const Box tile = uiRect(r, b), number = uiRect(r, b + "/Num"),
              badge = uiRect(r, b + "/Lock/Badge");
    EXPECT_TRUE(number.inside(tile)) << number.str() << " in " << tile.str();
    EXPECT_TRUE(badge.inside(tile)) << badge.str() << " in " << tile.str();
    EXPECT_FALSE(badge.overlaps(number)) << badge.str() << " over " << number.str();
  }
}

// ---- the service row ----

struct RowCase {
  const char* name;
  std::vector<std::string> args;
};

TEST(ServiceRow, TheShownButtonsAreEvenlySpacedAndCentredWithTheirCaptionsInside) {
  // Listed from left to right: the gap checks below take neighbours in this order.
  const char* const buttons[] = {"RewardBtn", "OrderBtn", "MoreGameBtn", "YinsiBtn",
                                 "KefuBtn",   "ExitBtn",  "AgeBtn",      "LangBtn"};
  const std::string row = "Canvas/ServiceButtons/";
  auto sim = [](const char* channel, std::vector<std::string> more) {
    std::vector<std::string> a = {"--first-scene", "MainMenu",  "--host",
                                  "sim",           "--channel", channel};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const RowCase cases[] = {
      {"defaults", {"--first-scene", "MainMenu"}},
      {"vivo", sim("vivo", {"--age", "12", "--order", "on"})},
      {"vivo 18", sim("vivo", {"--age", "18"})},
      {"hw", sim("hw", {"--order", "on"})},
      {"oppo", sim("oppo", {"--order", "on"})},
      {"test mode", {"--first-scene", "MainMenu", "--test-mode", "on"}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string s = "load MainMenu\nframes 1\n";
    for (const char* b : buttons) {
      // Rectangles are asked for hidden buttons as well, since which ones a case shows is known
      // only from the answers.
      s += "active " + row + b + "\n" + askRect(row + b);
      // The age button's caption child is called Text, where the others have Label.
      s += askRect(row + b + (std::string(b) == "AgeBtn" ? "/Text" : "/Label"));
    }
    const RunResult r = runScript(s, c.args);
    ASSERT_EQ(r.status, 0) << r.joined();
    std::vector<Box> shown;
    for (const char* b : buttons) {
      if (r.value("active " + row + b) != "True") continue;
      const Box button = uiRect(r, row + b);
      const Box caption = uiRect(r, row + b + (std::string(b) == "AgeBtn" ? "/Text" : "/Label"));
      EXPECT_TRUE(button.inside(kScreen)) << b << " " << button.str();
      // Clear of the tile's rounded edges.
      const Box face{button.left + 4, button.bottom + 4, button.right - 4, button.top - 4};
      EXPECT_TRUE(caption.inside(face))
          << b << " caption " << caption.str() << " in " << button.str();
      shown.push_back(button);
    }
    // front() and back() below need at least one shown button.
    ASSERT_FALSE(shown.empty());
    // The origin is the screen centre, so a centred row has outer edges that cancel out, such as
    // -200 and 200.
    EXPECT_NEAR(shown.front().left + shown.back().right, 0, 0.01f) << "not centred";
    // The gap between the first two buttons is the reference, so comparison starts at the third.
    // With one or two shown there is nothing to compare.
    for (size_t i = 2; i < shown.size(); ++i)
      EXPECT_NEAR(shown[i].left - shown[i - 1].right, shown[1].left - shown[0].right, 0.01f)
          << "gap " << i;
    // Equal gaps could still all be negative, so this also demands real space between neighbours;
    // touching buttons fail.
    for (size_t i = 1; i < shown.size(); ++i)
      EXPECT_GT(shown[i].left, shown[i - 1].right) << "gap " << i;
  }
}

}  // namespace
