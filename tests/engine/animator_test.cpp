// Animator controllers: flags and their warnings, clips in scaled game time, take-over, looping
// shakes, colour, and clips on objects that go inactive or away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "tests/support/line_log.h"

namespace {
using namespace engine;

AnimKey rotationKey(float time, float degrees) {
  AnimKey k;
  k.time = time;
  k.localRotationZ = degrees;
  return k;
}

/// The door: a quarter turn in half a second, sliding to (1, 0, 0) at the end.
AnimClip doorOpen(std::string flag) {
  AnimKey last = rotationKey(0.5f, 90);
  last.localPosition = Vector3{1, 0, 0};
  return {std::move(flag), {rotationKey(0.25f, 45), last}};
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.registerScene("A", [](Scene&) {});
    engine.start("A");
  }
  GameObject& make(std::string name) { return engine.activeScene()->create(std::move(name)); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }
  testing_support::CapturedLog log;
  Engine engine;
};

TEST_F(AnimatorTest, FlagsReadTheirStartingValuesAndUndeclaredOnesWarnOnceAndChangeNothing) {
  GameObject& door = make("door1");
  auto& anim = door.AddComponent<Animator>();
  anim.declare("door1Open");
  anim.declare("locked", true);
  anim.addClip(doorOpen("door1Open"));
  anim.addClip(doorOpen("door1Shut"));  // no such flag: left out, with a warning
  EXPECT_EQ(anim.flagNames(), (std::vector<std::string>{"door1Open", "locked"}));
  EXPECT_FALSE(anim.GetBool("door1Open"));
  EXPECT_TRUE(anim.GetBool("locked"));
  anim.SetBool("locked", false);
  EXPECT_FALSE(anim.GetBool("locked"));

  // Reads and writes of a misspelt flag, each more than once.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(anim.GetBool("door1Opn"));
    anim.SetBool("door1Opn", true);
    anim.SetBool("door1Shut", true);
  }
  frames(40);
  EXPECT_FALSE(anim.hasFlag("door1Opn"));
  EXPECT_FALSE(anim.GetBool("door1Opn"));
  EXPECT_FALSE(anim.GetBool("door1Open"));
  EXPECT_FALSE(anim.playing());
  EXPECT_EQ(door.transform().localRotationZ(), 0);
  EXPECT_EQ(door.transform().localPosition(), Vector3{});
  EXPECT_EQ(log.linesWith("[warning]"),
            (std::vector<std::string>{
                "[warning] Animator on door1: clip for undeclared flag \"door1Shut\" left out",
                "[warning] Animator on door1: no flag \"door1Opn\"",
                "[warning] Animator on door1: no flag \"door1Shut\""}));
}

struct PaceCase {
  float timeScale;
  int framesToHalf;  ///< 1/60 s frames until the door is half open; 0: it never moves
};

class AnimatorPace : public AnimatorTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(AnimatorPace, ADoorReachesItsLastKeyAfterItsDurationInScaledGameTime) {
  GameObject& door = make("door1");
  door.transform().setLocalPosition({2, 3, 0});
  auto& anim = door.AddComponent<Animator>();
  anim.declare("door1Open");
  anim.addClip(doorOpen("door1Open"));
  engine.timeScale = GetParam().timeScale;
  frames(1);
  anim.SetBool("door1Open", true);
  EXPECT_TRUE(anim.playing());
  const int half = GetParam().framesToHalf;
  if (half == 0) {
    frames(120);  // paused: the clip stands still
    EXPECT_TRUE(anim.playing());
    EXPECT_EQ(door.transform().localRotationZ(), 0);
    EXPECT_EQ(door.transform().localPosition(), (Vector3{2, 3, 0}));
    return;
  }
  frames(half);
  EXPECT_NEAR(door.transform().localRotationZ(), 45, 1e-3);
  EXPECT_NEAR(door.transform().localPosition().x, 1.5, 1e-4);  // from where it started
  EXPECT_NEAR(door.transform().localPosition().y, 1.5, 1e-4);
  anim.SetBool("door1Open", true);  // the same value again does not restart it
  frames(half);
  EXPECT_FALSE(anim.playing());
  EXPECT_EQ(door.transform().localRotationZ(), 90);
  EXPECT_EQ(door.transform().localPosition(), (Vector3{1, 0, 0}));
  frames(30);  // and holds its last key
  EXPECT_EQ(door.transform().localRotationZ(), 90);
  EXPECT_TRUE(anim.GetBool("door1Open"));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, AnimatorPace,
                         ::testing::Values(PaceCase{1, 15}, PaceCase{0.5f, 30}, PaceCase{0, 0}),
                         [](const ::testing::TestParamInfo<PaceCase>& info) {
                           return "Scale" + std::to_string(info.index);
                         });

TEST_F(AnimatorTest, ANewerClipTakesOverFromWhereTheObjectIs) {
  GameObject& door = make("door1");
  auto& anim = door.AddComponent<Animator>();
  anim.declare("door1Open");
  anim.declare("door1Close");
  anim.addClip({"door1Open", {rotationKey(1, 90)}});
  anim.addClip({"door1Close", {rotationKey(0.25f, 0)}});  // quicker than the opening
  // A lift on another field, started with the opening, is not interrupted by the closing.
  AnimKey lifted;
  lifted.time = 1;
  lifted.localPosition = Vector3{0, 2, 0};
  anim.addClip({"door1Open", {lifted}});

  anim.SetBool("door1Open", true);
  frames(30);
  ASSERT_NEAR(door.transform().localRotationZ(), 45, 1e-3);
  anim.SetBool("door1Close", true);
  frames(6);
  EXPECT_NEAR(door.transform().localRotationZ(), 27, 1e-3);  // 40% of the way from half open
  frames(9);
  EXPECT_EQ(door.transform().localRotationZ(), 0);
  EXPECT_NEAR(door.transform().localPosition().y, 1.5, 1e-4);
  EXPECT_TRUE(anim.playing());  // the lift is still going
  frames(15);
  EXPECT_EQ(door.transform().localRotationZ(), 0);  // the opening does not come back
  EXPECT_EQ(door.transform().localPosition(), (Vector3{0, 2, 0}));
  EXPECT_FALSE(anim.playing());

  // A fall and a rise between two frames starts the clip again, from the pose it has now.
  anim.SetBool("door1Open", false);
  anim.SetBool("door1Open", true);
  EXPECT_TRUE(anim.playing());
  frames(30);
  EXPECT_NEAR(door.transform().localRotationZ(), 45, 1e-3);
  EXPECT_EQ(door.transform().localPosition(), (Vector3{0, 2, 0}));
}

TEST_F(AnimatorTest, ALoopingShakeRepeatsWhileItsFlagIsTrueAndReturnsToRestWhenItFalls) {
  GameObject& basket = make("basket");
  basket.transform().setLocalPosition({0, -1, 0});
  basket.transform().setLocalRotationZ(3);
  auto& anim = basket.AddComponent<Animator>();
  anim.declare("isEmpty");
  AnimKey squash;
  squash.time = 0.25f;
  squash.localRotationZ = -8;
  squash.localScale = Vector3{1.2f, 0.8f, 1};
  AnimClip shake{"isEmpty", {rotationKey(0.125f, 8), squash, rotationKey(0.5f, 3)}, true};
  anim.addClip(shake);

  // Frames of 1/64 s add up to the key times exactly.
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 64.0);
  };
  anim.SetBool("isEmpty", true);
  step(8);
  EXPECT_FLOAT_EQ(basket.transform().localRotationZ(), 8);
  step(8);
  EXPECT_FLOAT_EQ(basket.transform().localRotationZ(), -8);
  EXPECT_FLOAT_EQ(basket.transform().localScale().x, 1.2f);
  step(16 + 32 + 8);  // the end of the cycle, one more cycle, and an eighth of a second again
  EXPECT_TRUE(anim.playing());
  EXPECT_FLOAT_EQ(basket.transform().localRotationZ(), 8);

  step(4);  // mid-way between two keys
  anim.SetBool("isEmpty", false);
  EXPECT_FALSE(anim.playing());
  EXPECT_EQ(basket.transform().localRotationZ(), 3);
  EXPECT_EQ(basket.transform().localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(basket.transform().localPosition(), (Vector3{0, -1, 0}));  // never animated
  step(20);
  EXPECT_EQ(basket.transform().localRotationZ(), 3);

  // Shaking again starts from rest.
  anim.SetBool("isEmpty", true);
  step(4);
  EXPECT_FLOAT_EQ(basket.transform().localRotationZ(), 5.5f);
}

TEST_F(AnimatorTest, ColourKeysAnimateTheMeshRendererOfTheSameObjectOnly) {
  AnimKey red;
  red.time = 0.5f;
  red.color = Color{1, 0, 0, 1};
  red.localScale = Vector3{2, 2, 2};

  GameObject& lamp = make("lamp");
  auto& mesh = lamp.AddComponent<MeshRenderer>();
  mesh.color = {1, 1, 1, 0.5f};
  GameObject& child = lamp.addChild("shade");
  auto& childMesh = child.AddComponent<MeshRenderer>();
  GameObject& bare = make("bare");  // no renderer: its scale still animates

  for (GameObject* o : {&lamp, &bare}) {
    auto& anim = o->AddComponent<Animator>();
    anim.declare("glow");
    anim.addClip({"glow", {red}});
    anim.SetBool("glow", true);
  }
  frames(15);
  EXPECT_NEAR(mesh.color.g, 0.5, 1e-4);
  EXPECT_NEAR(mesh.color.a, 0.75, 1e-4);
  frames(15);
  EXPECT_EQ(mesh.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(childMesh.color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(bare.transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(bare.GetComponent<Animator>()->playing());
}

TEST_F(AnimatorTest, AClipStandsStillWhileItsObjectIsInactiveAndGoesOnWhenItIsBack) {
  GameObject& door = make("door1");
  auto& mesh = door.AddComponent<MeshRenderer>();
  auto& anim = door.AddComponent<Animator>();
  anim.declare("door1Open");
  AnimClip open = doorOpen("door1Open");
  open.keys.back().color = Color{0, 0, 1, 1};
  anim.addClip(open);

  anim.SetBool("door1Open", true);
  frames(15);
  door.SetActive(false);
  frames(60);
  EXPECT_NEAR(door.transform().localRotationZ(), 45, 1e-3);
  EXPECT_TRUE(anim.playing());
  door.SetActive(true);
  frames(15);
  EXPECT_EQ(door.transform().localRotationZ(), 90);
  EXPECT_FALSE(anim.playing());

  // The renderer goes away mid-clip: the transform goes on; then the object itself goes.
  anim.SetBool("door1Open", false);
  anim.SetBool("door1Open", true);
  GameObject::Destroy(mesh);
  frames(10);
  EXPECT_TRUE(anim.playing());
  GameObject::Destroy(door);
  frames(30);
  EXPECT_EQ(engine.activeScene()->findPath("door1"), nullptr);
}

}  // namespace
