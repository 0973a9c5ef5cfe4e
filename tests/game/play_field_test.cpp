// The play field with the engine at hand: pausing, a basket without stock, the stock emptying
// from the top, and the empty animation under a long pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "engine/anim/animator.h"
#include "game/play/basket.h"
#include "tests/game/play_world.h"

namespace {

TEST(PlayField, WhilePausedTheKeysMoveNothingButATouchStillDoes) {
  play_test::World w;
  w.run("frames 1\nset Magnet TouchSpeed 0.0625\ndown Magnet\n");
  w.engine.timeScale = 0;
  w.run(
      "key left down\nframes 10\nget Magnet Transform.position\nkey left up\n"
      "touch 16 0\nframes 1\nget Magnet Transform.position\n");
  EXPECT_EQ(w.linesWith("Magnet.Transform.position"),
            (std::vector<std::string>{"Magnet.Transform.position = (0, 6.9, -0.5)",
                                      "Magnet.Transform.position = (1, 6.9, -0.5)"}));
}

TEST(PlayField, ABasketWithOnlyItsFirstChildIsEmptyAtOnceAndRefusesEveryPlacement) {
  play_test::World w;
  // Before its first frame, the basket's stock moves out: only child 0 stays.
  engine::GameObject& coke = w.find("ItemBoxes/basketCoke");
  std::vector<engine::GameObject*> stock;
  for (size_t i = 1; i < coke.children().size(); ++i) stock.push_back(coke.children()[i].get());
  for (engine::GameObject* s : stock) s->setParent(nullptr);
  w.run("frames 1\nget basketCoke totalCoke\npress basketCoke\nget basketCoke Animator.isEmpty\n");
  EXPECT_EQ(w.value("basketCoke.totalCoke"), "0");
  EXPECT_EQ(w.value("basketCoke.Animator.isEmpty"), "True");
  // Every coke slot of the shown layout refuses: only the check message.
  w.run("press coke1\nget basketCoke countCoke\n");
  EXPECT_EQ(w.value("basketCoke.countCoke"), "0");
  EXPECT_TRUE(w.has("[info] 可乐放置检测"));
  EXPECT_FALSE(w.has("[info] 放置可乐"));
}

TEST(PlayField, ABasketsStockEmptiesFromTheTop) {
  play_test::World w;
  // One item placed for real (every layout has its first coke slot in the top compartment),
  // then the count set on towards the basket's end.
  w.run("frames 1\npress door1\npress topbox\npress basketCoke\npress coke1\nframes 1\n");
  engine::GameObject& coke = w.find("ItemBoxes/basketCoke");
  for (int count : {1, 2, 3, 4, 7, 9}) {
    if (count > 1) w.run("set basketCoke countCoke " + std::to_string(count) + "\nframes 1\n");
    int hidden = 0;
    float lowestHidden = 1e9f, highestShown = -1e9f;
    for (size_t i = 1; i < coke.children().size(); ++i) {
      const engine::GameObject& item = *coke.children()[i];
      const float y = item.transform().localPosition().y;
      if (item.activeSelf()) {
        highestShown = std::max(highestShown, y);
      } else {
        ++hidden;
        lowestHidden = std::min(lowestHidden, y);
      }
    }
    EXPECT_EQ(hidden, count) << "one stock item hidden per placed item";
    if (count < 9) {
      EXPECT_GE(lowestHidden, highestShown) << count << ": not the topmost first";
    }
  }
}

TEST(PlayField, TheEmptyAnimationStaysBoundedOverALongPause) {
  play_test::World w;
  w.run("frames 1\npress basketCoke\nset basketCoke countCoke 9\nframes 2\n");
  const size_t running = w.engine.routineCount();
  EXPECT_GE(running, 1u);
  w.engine.timeScale = 0;
  for (int i = 0; i < 10000; ++i) w.engine.frame(1.0 / 60.0);
  EXPECT_LE(w.engine.routineCount(), running + 1);
  // Back at time scale 1 the shakes end two seconds after their start.
  w.engine.timeScale = 1;
  w.run("frames 1\nset basketCoke isCoke False\nwait 2.1\n");
  EXPECT_EQ(w.engine.routineCount(), 0u);
  w.run("get basketCoke Animator.isEmpty\n");
  EXPECT_EQ(w.value("basketCoke.Animator.isEmpty"), "False");
}

}  // namespace

namespace {

TEST(PlayField, APlacedCountNeverWrapsPastTheLargestNumber) {
  play_test::World w;
  game::Basket* coke = game::Basket::of(game::ItemKind::Coke);
  ASSERT_NE(coke, nullptr);
  coke->count = INT_MAX - 1;
  coke->addPlaced();
  coke->addPlaced();
  EXPECT_EQ(coke->count, INT_MAX);
}

}  // namespace
