// What the play field shows back for a tap, beside what the tap does. All of it is presentation:
// the state the scripts read and the lines the game logs stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/facades.h"
#include "engine/physics/collider.h"
#include "engine/platform/resources.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/common/item_kind.h"
#include "game/play/basket.h"
#include "game/play/compartments.h"
#include "game/play/level_data.h"
#include "game/play/level_solver.h"
#include "tests/game/play_world.h"

namespace {

engine::GameObject* findIn(play_test::World& w, const std::string& path) {
  return w.engine.activeScene()->findPath(path);
}

float alphaOf(const engine::GameObject& o) {
  const auto* r = o.GetComponent<engine::MeshRenderer>();
  return r ? r->color.a : -1;
}

struct RefusalCase {
  const char* open;
  const char* pressed;
  bool refused;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, TheRefusedCoverWobblesAndTheOpenOneInItsWayFlashesThenBothRest) {
  const RefusalCase& c = GetParam();
  const std::string open = c.open, pressed = c.pressed;
  play_test::World w;
  w.run("frames 1\npress " + open + "\nframes 30\n");
  engine::GameObject* cover = findIn(w, "Fridge/" + pressed);
  engine::GameObject* flash = findIn(w, "Fridge/" + open + "Flash");
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(flash, nullptr) << "no flash over " << open << "'s shelf";
  const size_t before = w.lines.size();
  w.run("press " + pressed + "\n");
  float widest = 0, brightest = 0;
  for (int f = 0; f < 40; ++f) {
    widest = std::max(widest, std::abs(cover->transform().localRotationZ()));
    brightest = std::max(brightest, alphaOf(*flash));
    w.run("frames 1\n");
  }
  // A refused press logs what it logged before: the bottom covers' line at most.
  std::vector<std::string> logged(w.lines.begin() + static_cast<std::ptrdiff_t>(before),
                                  w.lines.end());
  if (c.refused) {
    std::vector<std::string> expected;
    if (game::compartmentByName(pressed)->pressLog)
      expected.push_back("[info] The pressed object is destroyed after the click");
    EXPECT_EQ(logged, expected);
  }
  w.run("get " + pressed + " is" + pressed + "\nget " + open + " is" + open + "\nget " + pressed +
        " Animator.refused\nget " + open + "Flash Animator.flash\n");
  EXPECT_EQ(w.value(pressed + ".is" + pressed), c.refused ? "False" : "True");
  EXPECT_EQ(w.value(open + ".is" + open), "True");
  EXPECT_EQ(w.value(pressed + ".Animator.refused"), c.refused ? "True" : "False");
  EXPECT_EQ(w.value(open + "Flash.Animator.flash"), c.refused ? "True" : "False");
  if (c.refused) {
    EXPECT_GT(widest, 2.0f);
    EXPECT_GT(brightest, 0.5f);
  } else {
    EXPECT_EQ(widest, 0.0f);
    EXPECT_EQ(brightest, 0.0f);
  }
  // Over by itself: upright and dark again, nothing left playing.
  EXPECT_EQ(cover->transform().localRotationZ(), 0.0f);
  EXPECT_EQ(alphaOf(*flash), 0.0f);
  EXPECT_FALSE(cover->GetComponent<engine::Animator>()->playing());
  EXPECT_FALSE(flash->GetComponent<engine::Animator>()->playing());
}

INSTANTIATE_TEST_SUITE_P(Lists, Refusal,
                         ::testing::Values(RefusalCase{"midbox1", "topbox", true},
                                           RefusalCase{"bottombox3", "bottombox2", true},
                                           RefusalCase{"topbox2", "bottombox1", false},
                                           RefusalCase{"bottombox2", "bottombox3", false}),
                         [](const auto& info) {
                           return std::string(info.param.open) + "_" + info.param.pressed;
                         });

TEST(RefusedCover, AnOpenCoverWobblesInItsOpenPlaceAndStaysThere) {
  // topbox2 does not keep bottombox1 shut, but bottombox1 keeps topbox2 from opening again.
  play_test::World w;
  w.run("frames 1\npress topbox2\npress bottombox1\nframes 30\n");
  engine::GameObject* cover = findIn(w, "Fridge/topbox2");
  ASSERT_NE(cover, nullptr);
  const engine::Vector3 position = cover->transform().localPosition();
  const engine::Vector3 scale = cover->transform().localScale();
  w.run("press topbox2\nframes 3\n");
  EXPECT_NE(cover->transform().localRotationZ(), 0.0f);
  w.run("frames 30\nget topbox2 istopbox2\n");
  EXPECT_EQ(w.value("topbox2.istopbox2"), "True");
  EXPECT_EQ(cover->transform().localRotationZ(), 0.0f);
  EXPECT_EQ(cover->transform().localPosition(), position);
  EXPECT_EQ(cover->transform().localScale(), scale);
}

// Two slots of the packaged first layout, of different kinds and in one compartment, whose
// boxes overlap over some area: an item in the first takes the second's place.
struct Overlap {
  game::SlotSpec taker, taken;
  std::string takerName, takenName;
};

Overlap firstOverlap() {
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  const game::LevelData data = game::loadLevel(0);
  const std::vector<std::string> names = game::slotNames(data);
  for (size_t i = 0; i < data.slots.size(); ++i)
    for (size_t j = 0; j < data.slots.size(); ++j) {
      const game::SlotSpec &a = data.slots[i], &b = data.slots[j];
      if (a.kind == b.kind || a.compartment != b.compartment) continue;
      const engine::Aabb x = game::worldBox(a), y = game::worldBox(b);
      const float w = std::min(x.max.x, y.max.x) - std::max(x.min.x, y.min.x);
      const float h = std::min(x.max.y, y.max.y) - std::max(x.min.y, y.min.y);
      if (w > 0.05f && h > 0.05f) return {a, b, names[i], names[j]};
    }
  ADD_FAILURE() << "no overlapping slots of two kinds in the first layout";
  return {};
}

TEST(Flash, APlacedItemFlashesOnceWhenItTakesTheFreePlaceOfAnotherKind) {
  const Overlap o = firstOverlap();
  const std::string taker = "Levels/Level1/" + o.takerName, taken = "Levels/Level1/" + o.takenName;
  const std::string takerBasket(game::traits(o.taker.kind).basketClass);
  const std::string takenBasket(game::traits(o.taken.kind).basketClass);
  play_test::World w;
  w.run("frames 1\npress door1\npress " + std::string(game::traits(o.taker.compartment).className) +
        "\npress " + takerBasket + "\npress " + taker + "\nframes 30\n");
  engine::GameObject* flash = findIn(w, taker + "/Flash");
  ASSERT_NE(flash, nullptr) << taker << " has no Flash child";
  EXPECT_EQ(alphaOf(*flash), 0.0f);
  // The other kind's basket: its slot's outline shows for a moment and goes, and the item that
  // took its place lights up once.
  auto brightestOver = [&](int frames) {
    float a = 0;
    for (int f = 0; f < frames; ++f) {
      w.run("frames 1\n");
      a = std::max(a, alphaOf(*flash));
    }
    return a;
  };
  w.run("press " + takenBasket + "\n");
  EXPECT_GT(brightestOver(40), 0.5f);
  EXPECT_EQ(alphaOf(*flash), 0.0f);
  w.run("get " + taken + " isSpace\nget " + taken + "/Ghost MeshRenderer.isVisible\nget " + taker +
        "/Flash Animator.flash\n");
  EXPECT_EQ(w.value(taken + ".isSpace"), "False");
  EXPECT_EQ(w.value(taken + "/Ghost.MeshRenderer.isVisible"), "False");
  EXPECT_EQ(w.value(taker + "/Flash.Animator.flash"), "True");
  // Once: the place stays taken, and choosing its kind again shows nothing more.
  w.run("press " + takerBasket + "\npress " + takenBasket + "\n");
  EXPECT_EQ(brightestOver(40), 0.0f);
}

TEST(Outlines, AnEmptyBasketsKindShowsNoOutlinesUntilItHasItemsAgain) {
  play_test::World w;
  engine::Resources::setRoot(FF_DEFAULT_ASSETS);
  const game::LevelData data = game::loadLevel(0);
  const std::vector<std::string> names = game::slotNames(data);
  std::string ask;
  int cokeSlots = 0;
  for (size_t i = 0; i < data.slots.size(); ++i)
    if (data.slots[i].kind == game::ItemKind::Coke) {
      ask += "get Levels/Level1/" + names[i] + "/Ghost MeshRenderer.isVisible\n";
      ++cokeSlots;
    }
  ASSERT_GT(cokeSlots, 1);
  auto shown = [&](const std::string& step) {
    w.run("echo STEP " + step + "\n" + ask);
    int n = 0;
    for (size_t i = static_cast<size_t>(w.indexOf("STEP " + step)); i < w.lines.size(); ++i)
      n += w.lines[i].ends_with("/Ghost.MeshRenderer.isVisible = True") ? 1 : 0;
    return n;
  };
  w.run("frames 1\npress basketCoke\n");
  EXPECT_EQ(shown("selected"), cokeSlots);
  // One placed: its own outline goes, the others stay while items are left.
  w.run("press Levels/Level1/coke1\n");
  EXPECT_EQ(shown("one placed"), cokeSlots - 1);
  w.run("set basketCoke countCoke 9\nframes 1\n");
  EXPECT_EQ(shown("empty"), 0);
  w.run("get basketCoke Animator.isEmpty\nget basketCoke countCoke\n");
  EXPECT_EQ(w.value("basketCoke.Animator.isEmpty"), "True");
  EXPECT_EQ(w.value("basketCoke.countCoke"), "9");
  w.run("set basketCoke countCoke 8\nframes 1\n");
  EXPECT_EQ(shown("one back"), cokeSlots - 1);
}

// The points the hand's steps tap at, in pixels from the screen centre (y up): the lower end
// of the door's handle, 0.3 units above the lower edge of midbox1, the lower edge of the basket
// standing on the second basket place, and the middle of midbox1's shelf.
struct Target {
  float x, y;
};

std::vector<Target> handTargets(play_test::World& w) {
  engine::GameObject* cam = findIn(w, "MainCamera");
  const float size = cam->GetComponent<engine::Camera>()->orthographicSize;
  const engine::Vector3 eye = cam->transform().position();
  const float perUnit = static_cast<float>(engine::Screen::height()) / 2 / size;
  auto px = [&](float x, float y) { return Target{(x - eye.x) * perUnit, (y - eye.y) * perUnit}; };
  engine::GameObject* door = findIn(w, "Fridge/door1");
  const auto* doorShape = door->GetComponent<engine::MeshRenderer>();
  const engine::Vector3 d = door->transform().position();
  // art/door1 is 400 x 480; the handle runs down x 356 to y 330.
  const Target handle = px(d.x - doorShape->size.x / 2 + doorShape->size.x * 356 / 400,
                           d.y + doorShape->size.y / 2 - doorShape->size.y * 330 / 480);
  const game::CompartmentTraits& mid = game::traits(game::CompartmentId::midbox1);
  const engine::Vector3 place = findIn(w, "ItemBoxPositions/ItemBoxPos2")->transform().position();
  const float basketHeight =
      findIn(w, "ItemBoxes/basketCoke")->GetComponent<engine::MeshRenderer>()->size.y;
  return {handle, px(mid.x, mid.y - mid.height / 2 + 0.3f), px(place.x, place.y - basketHeight / 2),
          px(mid.x, mid.y)};
}

TEST(Hand, EachStepTapsBesideItsTargetWithoutCoveringIt) {
  play_test::World w;
  // The world's first load took the first run's hand; this one shows it by hand.
  w.run("frames 1\nset HandTutorial activeSelf True\n");
  const std::vector<Target> targets = handTargets(w);
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Canvas/HandTutorial/Step" + std::to_string(i);
    engine::GameObject* step = findIn(w, name);
    ASSERT_NE(step, nullptr);
    step->SetActive(true);
    ASSERT_TRUE(step->activeInHierarchy()) << name;
    const auto* rect = step->GetComponent<engine::RectTransform>();
    const Target t = targets[static_cast<size_t>(i)];
    float nearest = 1e9f, lowY = 1e9f, highY = -1e9f, smallest = 1e9f, largest = 0;
    std::vector<engine::Vector3> path;
    for (int f = 0; f < 96; ++f) {
      w.run("frames 1\n");
      const engine::Vector3 at = step->transform().position();
      const float s = step->transform().localScale().x;
      const float halfW = rect->width * s / 2, halfH = rect->height * s / 2;
      // The target stays in sight: never under the hand.
      EXPECT_FALSE(std::abs(t.x - at.x) < halfW && std::abs(t.y - at.y) < halfH)
          << name << " covers its target at frame " << f;
      // The fingertip is at the top of the picture.
      nearest = std::min(nearest, std::hypot(t.x - at.x, t.y - (at.y + halfH)));
      lowY = std::min(lowY, at.y);
      highY = std::max(highY, at.y);
      smallest = std::min(smallest, s);
      largest = std::max(largest, s);
      path.push_back(at);
    }
    EXPECT_LT(nearest, 12.0f) << name << " does not reach its target";
    EXPECT_GT(highY - lowY, 5.0f) << name << " does not move";
    EXPECT_GT(largest - smallest, 0.05f) << name << " keeps its size";
    // A tap every 0.8 s: 48 frames later it is where it was.
    for (size_t f = 0; f + 48 < path.size(); ++f)
      EXPECT_NEAR(path[f].y, path[f + 48].y, 0.5f) << name << " frame " << f;
    step->SetActive(false);
  }
}

}  // namespace
