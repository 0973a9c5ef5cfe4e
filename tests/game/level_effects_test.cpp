// The level panels' effects: the accuracy count-up, the complete buttons' grow-in and the pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/ui/ui.h"
#include "game/level/accuracy.h"
#include "game/level/button_effects.h"
#include "game/level/goal_text.h"
#include "game/level/ui_manager.h"
#include "game/publisher/reward_controller.h"
#include "tests/support/line_log.h"

namespace {
using engine::GameObject;
using engine::Vector3;

/// A hand-built level scene: a UIManager whose read-out and fridge are a Text and an Image, a
/// router, and whatever the test adds. Started at once; frames are 1/60 s of real time.
class World : public testing_support::CapturedLog {
 public:
  using Build = std::function<void(World&, engine::Scene&)>;
  explicit World(Build build) {
    engine.registerScene("Level", [this, build](engine::Scene& s) {
      ui = &s.create("UIManager").AddComponent<game::UIManager>();
      readOut = &s.create("AccuracyText").AddComponent<engine::Text>();
      fridge = &s.create("Fridge").AddComponent<engine::Image>();
      fridge->fillAmount = 0;
      ui->AccuracyText = readOut;
      ui->Fridge = fridge;
      router = &s.create("RewardController").AddComponent<game::RewardController>();
      build(*this, s);
    });
    EXPECT_TRUE(engine.start("Level"));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }
  int errors(std::string_view line) const { return count("[error] " + std::string(line)); }

  engine::Engine engine;
  game::UIManager* ui = nullptr;
  engine::Text* readOut = nullptr;
  engine::Image* fridge = nullptr;
  game::RewardController* router = nullptr;
  GameObject* panel = nullptr;
};

// ---- Accuracy ----

/// The accuracy panel, hidden until the level ends, with the count-up on it.
World accuracyWorld(int accuracy, float fill = 0) {
  return World([accuracy, fill](World& w, engine::Scene& s) {
    w.ui->AccuracyValue = accuracy;
    w.fridge->fillAmount = fill;
    w.panel = &s.create("AccuracyPanel");
    w.panel->SetActive(false);
    // Left set by the scene: the first frame clears it.
    w.panel->AddComponent<game::Accuracy>().AccuracyCheck = true;
  });
}
game::Accuracy& accuracyOf(World& w) {
  return *w.panel->GetComponent<game::Accuracy>();
}

/// A change of the read-out and the frame it came in; the panel's first frame up is frame 1.
struct Shown {
  int frame;
  std::string text;
  friend bool operator==(const Shown&, const Shown&) = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.text << "@" << s.frame;
}

/// Runs `n` frames, noting each change of the read-out with its frame number after `first`.
std::vector<Shown> watch(World& w, int n, int first = 0) {
  std::vector<Shown> seen;
  for (int f = 1; f <= n; ++f) {
    const std::string before = w.readOut->text;
    w.frames(1);
    if (w.readOut->text != before) seen.push_back({first + f, w.readOut->text});
  }
  return seen;
}

TEST(AccuracyCountUp, CountsFromZeroToTheAccuracyOneStepPerTwentiethOfASecond) {
  struct Case {
    int accuracy;
    std::vector<Shown> shown;
    float fill;
  };
  const Case cases[] = {
      {0, {{4, "0%"}}, 0.01f},
      {3, {{4, "0%"}, {7, "1%"}, {10, "2%"}, {13, "3%"}}, 0.04f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("accuracy " + std::to_string(c.accuracy));
    World w = accuracyWorld(c.accuracy);
    w.readOut->text = "--";
    w.frames(10);  // the hidden panel counts nothing
    EXPECT_EQ(w.readOut->text, "--");
    EXPECT_EQ(w.engine.routineCount(), 0u);

    w.panel->SetActive(true);
    EXPECT_EQ(watch(w, 120), c.shown);
    EXPECT_NEAR(w.fridge->fillAmount, c.fill, 1e-6);
    EXPECT_EQ(w.engine.routineCount(), 0u);
    EXPECT_TRUE(accuracyOf(w).AccuracyCheck);
  }
}

TEST(AccuracyCountUp, OnlyTheFirstRequestRunsHoweverManyFramesPass) {
  World w = accuracyWorld(5);
  w.panel->SetActive(true);
  game::Accuracy& accuracy = accuracyOf(w);
  for (int f = 0; f < 12; ++f) {
    w.frames(1);
    ASSERT_TRUE(accuracy.AccuracyCheck);
    ASSERT_EQ(w.engine.routineCount(), 1u) << "frame " << f;
  }
  const std::string text = w.readOut->text;
  const float fill = w.fridge->fillAmount;
  // A request made while one runs ends at once and changes nothing.
  accuracy.StartCoroutine(accuracy.AccuracyFun());
  EXPECT_EQ(w.engine.routineCount(), 1u);
  EXPECT_EQ(w.readOut->text, text);
  EXPECT_EQ(w.fridge->fillAmount, fill);
  EXPECT_EQ(watch(w, 300, 12).back(), (Shown{19, "5%"}));
  EXPECT_NEAR(w.fridge->fillAmount, 0.06f, 1e-6);
}

TEST(AccuracyCountUp, StandsStillWhilePausedAndGoesOnWhenResumed) {
  World w = accuracyWorld(3);
  w.panel->SetActive(true);
  w.frames(7);
  ASSERT_EQ(w.readOut->text, "1%");
  w.engine.timeScale = 0;
  EXPECT_TRUE(watch(w, 240).empty());
  EXPECT_NEAR(w.fridge->fillAmount, 0.02f, 1e-6);
  EXPECT_EQ(w.engine.routineCount(), 1u);
  w.engine.timeScale = 1;
  EXPECT_EQ(watch(w, 60), (std::vector<Shown>{{3, "2%"}, {6, "3%"}}));
  EXPECT_NEAR(w.fridge->fillAmount, 0.04f, 1e-6);
}

TEST(AccuracyCountUp, TheFridgeFillStopsAtFull) {
  World w = accuracyWorld(100, 0.5f);
  w.panel->SetActive(true);
  for (int f = 0; f < 101 * 3 + 30; ++f) {
    w.frames(1);
    ASSERT_LE(w.fridge->fillAmount, 1.0f) << "frame " << f;
  }
  EXPECT_EQ(w.readOut->text, "100%");
  EXPECT_EQ(w.fridge->fillAmount, 1.0f);
  EXPECT_EQ(w.engine.routineCount(), 0u);
}

TEST(AccuracyCountUp, FollowsTheAccuracyAsItIsNowAtEveryStep) {
  struct Case {
    int accuracy;
    std::string changeAfter;
    int changeTo;
    std::string last;
  };
  // Lowered to 1 after "1%": step 2 was checked against 5 before the change, so it still shows.
  const Case cases[] = {{1, "0%", 3, "3%"}, {5, "1%", 1, "2%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.accuracy) + " then " + std::to_string(c.changeTo));
    World w = accuracyWorld(c.accuracy);
    w.panel->SetActive(true);
    for (int f = 0; f < 60 && w.readOut->text != c.changeAfter; ++f) w.frames(1);
    ASSERT_EQ(w.readOut->text, c.changeAfter);
    w.ui->AccuracyValue = c.changeTo;
    w.frames(60);
    EXPECT_EQ(w.readOut->text, c.last);
    EXPECT_EQ(w.engine.routineCount(), 0u);
  }
}

TEST(AccuracyCountUp, EndsWhenTheUIManagerIsGone) {
  World w = accuracyWorld(50);
  w.panel->SetActive(true);
  w.frames(8);
  ASSERT_EQ(w.readOut->text, "1%");
  GameObject::Destroy(w.ui->gameObject());
  w.frames(2);  // gone at the end of the first; the step due in the second finds no UIManager
  EXPECT_EQ(w.engine.routineCount(), 0u);
  w.frames(30);
  EXPECT_EQ(w.readOut->text, "1%");
}

// ---- CompleteButtonDelay ----

/// The complete panel, hidden, with its two buttons (full size and shown) as children.
World completeWorld(bool reward, int buttonCount = 2) {
  return World([reward, buttonCount](World& w, engine::Scene& s) {
    w.router->isReward = reward;
    w.panel = &s.create("LevelComp");
    w.panel->SetActive(false);
    auto& delay = w.panel->AddComponent<game::CompleteButtonDelay>();
    const char* names[] = {"NextBtn", "HomeBtn"};
    for (int i = 0; i < buttonCount; ++i) delay.buttons.push_back(&w.panel->addChild(names[i]));
  });
}
GameObject& button(World& w, int i) {
  return *w.panel->GetComponent<game::CompleteButtonDelay>()->buttons[static_cast<size_t>(i)];
}
/// Both buttons shown (or hidden) with the same scale (x, x, 1).
void expectButtons(World& w, bool shown, float x) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(button(w, i).name);
    EXPECT_EQ(button(w, i).activeSelf(), shown);
    if (!shown) continue;
    const Vector3 scale = button(w, i).transform().localScale();
    EXPECT_EQ(scale, (Vector3{x, x, 1})) << engine::formatValue(scale);
  }
}

TEST(CompleteButtonDelay, WithoutRewardsTheButtonsShowAtATenthAtOnceAndGrowInNineSteps) {
  struct Case {
    float timeScale;
    bool router;  ///< without a router rewards count as off
  };
  for (const Case c : {Case{1, true}, Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + (c.router ? "" : ", no router"));
    World w = completeWorld(false);
    if (!c.router) GameObject::Destroy(w.router->gameObject());
    w.engine.timeScale = c.timeScale;
    w.frames(2);
    ASSERT_EQ(game::RewardController::Instance.get() != nullptr, c.router);
    expectButtons(w, true, 1);
    for (int showing = 0; showing < 2; ++showing) {  // full size already, yet 0.1 again
      w.panel->SetActive(true);
      expectButtons(w, true, 0.1f);
      float x = 0.1f;
      for (int step = 1; step <= 9; ++step) {
        w.frames(1);
        x += 0.1f;
        expectButtons(w, true, x);
      }
      EXPECT_EQ(x, 1.0000001f);
      w.frames(30);
      expectButtons(w, true, x);
      EXPECT_EQ(w.engine.routineCount(), 0u);
      w.panel->SetActive(false);
    }
  }
}

TEST(CompleteButtonDelay, WithRewardsTheButtonsStayHiddenForThreeRealSeconds) {
  World w = completeWorld(true);
  w.engine.timeScale = 0;
  w.panel->SetActive(true);
  expectButtons(w, false, 0);
  w.frames(179);
  expectButtons(w, false, 0);
  w.frames(1);
  expectButtons(w, true, 0.1f);
  w.frames(8);
  EXPECT_LT(button(w, 0).transform().localScale().x, 1.0f);
  w.frames(1);
  expectButtons(w, true, 1.0000001f);
  EXPECT_EQ(w.engine.routineCount(), 0u);
}

TEST(CompleteButtonDelay, HiddenMidwayAndShownAgainItStartsOver) {
  struct Case {
    bool reward;
    int hideAfter;  ///< frames shown before the panel is hidden
  };
  for (const Case c : {Case{false, 4}, Case{true, 100}, Case{true, 184}}) {
    SCOPED_TRACE(std::string(c.reward ? "rewards" : "no rewards") + ", hidden after " +
                 std::to_string(c.hideAfter));
    World w = completeWorld(c.reward);
    w.panel->SetActive(true);
    w.frames(c.hideAfter);
    w.panel->SetActive(false);
    w.frames(200);
    EXPECT_EQ(w.engine.routineCount(), 0u);
    w.panel->SetActive(true);
    if (c.reward) {  // the full delay again, counted from this showing
      expectButtons(w, false, 0);
      w.frames(179);
      expectButtons(w, false, 0);
      w.frames(1);
    }
    expectButtons(w, true, 0.1f);
    w.frames(9);
    expectButtons(w, true, 1.0000001f);
  }
}

TEST(CompleteButtonDelay, FewerThanTwoButtonsIsOneErrorAndNothingElse) {
  for (int count : {0, 1}) {
    SCOPED_TRACE(std::to_string(count) + " buttons");
    World w = completeWorld(false, count);
    w.panel->SetActive(true);
    w.frames(20);
    EXPECT_EQ(w.errors("CompleteButtonDelay on LevelComp: needs its two buttons"), 1) << w.joined();
    EXPECT_EQ(w.engine.routineCount(), 0u);
    if (count == 1) {
      EXPECT_TRUE(button(w, 0).activeSelf());
      EXPECT_EQ(button(w, 0).transform().localScale(), (Vector3{1, 1, 1}))
          << engine::formatValue(button(w, 0).transform().localScale());
    }
  }
}

// ---- ButtonScaleEff ----

/// A button pulsing from the first frame with the given bounds.
World pulseWorld(float start, float end) {
  return World([start, end](World& w, engine::Scene& s) {
    w.panel = &s.create("StartBtn");
    auto& pulse = w.panel->AddComponent<game::ButtonScaleEff>();
    pulse.scaleStartValue = start;
    pulse.scaleEndValue = end;
  });
}
float scaleX(World& w) {
  return w.panel->transform().localScale().x;
}

constexpr std::string_view kBoundsError = "缩放参数错误，请重新设置";

TEST(ButtonScaleEff, PulsesBetweenItsBoundsAndWrongBoundsFallBackToOneAndOnePointFour) {
  struct Case {
    float start, end;
    bool wrong;
  };
  const Case cases[] = {{1.5f, 1.2f, true}, {1, 1, true}, {1, 1.4f, false}, {0.8f, 1.1f, false}};
  // The fixed step (0.02 s) turns the pulse, which steps every frame: up to two steps late.
  constexpr float kSlack = 0.025f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " .. " + std::to_string(c.end));
    World w = pulseWorld(c.start, c.end);
    const auto& pulse = *w.panel->GetComponent<game::ButtonScaleEff>();
    EXPECT_EQ(w.errors(kBoundsError), c.wrong ? 1 : 0);
    const float lo = c.wrong ? 1.0f : c.start, hi = c.wrong ? 1.4f : c.end;
    EXPECT_EQ(pulse.scaleStartValue, lo);
    EXPECT_EQ(pulse.scaleEndValue, hi);

    float low = scaleX(w), high = low, last = low;
    int turns = 0, direction = 1;
    for (int f = 0; f < 1200; ++f) {
      w.frames(1);
      const float x = scaleX(w);
      const Vector3 scale = w.panel->transform().localScale();
      ASSERT_FLOAT_EQ(scale.y, x);
      ASSERT_GE(x, lo - kSlack) << "frame " << f;
      ASSERT_LE(x, hi + kSlack) << "frame " << f;
      if (x != last && (x > last ? 1 : -1) != direction) {
        direction = -direction;
        ++turns;
      }
      low = std::min(low, x);
      high = std::max(high, x);
      last = x;
    }
    EXPECT_GE(high, hi - 0.005f);
    EXPECT_LE(low, lo + 0.005f);
    EXPECT_GE(turns, 10);
    EXPECT_EQ(w.errors(kBoundsError), c.wrong ? 1 : 0);
  }
}

TEST(ButtonScaleEff, NeverGoesPastItsBoundsHoweverLateTheFixedStepTurnsIt) {
  // A scene places a pulsing button for its largest scale: that must be scaleEndValue itself.
  const float bounds[][2] = {{1, 1.2f}, {1, 1.4f}, {0.8f, 1.1f}, {1, 1.05f}};
  for (const auto& b : bounds) {
    SCOPED_TRACE(std::to_string(b[0]) + " .. " + std::to_string(b[1]));
    World w = pulseWorld(b[0], b[1]);
    float high = scaleX(w), low = high;
    for (int f = 0; f < 1200; ++f) {
      w.frames(1);
      const Vector3 scale = w.panel->transform().localScale();
      ASSERT_LE(std::max(scale.x, scale.y), b[1]) << "frame " << f;
      ASSERT_GE(std::min(scale.x, scale.y), std::min(b[0], 1.0f)) << "frame " << f;
      high = std::max(high, scale.x);
      low = std::min(low, scale.x);
    }
    // It still reaches both ends.
    EXPECT_GE(high, b[1] - 1e-5f);
    EXPECT_LE(low, b[0] + 1e-5f);
  }
}

TEST(ButtonScaleEff, ShownAgainItGoesOnFromWhereItStoodInTheSameDirection) {
  World w = pulseWorld(1, 1.4f);
  w.frames(50);  // up forty steps, turned, and on the way down
  const float before = scaleX(w);
  w.frames(1);
  const float now = scaleX(w);
  ASSERT_LT(now, before);
  w.panel->SetActive(false);
  w.frames(30);
  EXPECT_EQ(scaleX(w), now);
  w.panel->SetActive(true);  // the first step is taken at once, downwards
  EXPECT_NEAR(scaleX(w), now - 0.01f, 1e-5);
  w.frames(5);
  EXPECT_NEAR(scaleX(w), now - 0.06f, 1e-5);
  EXPECT_EQ(w.errors(kBoundsError), 0);
}

TEST(ButtonScaleEff, StandsStillAtTimeScaleZero) {
  World w = pulseWorld(1, 1.4f);
  w.frames(10);
  w.engine.timeScale = 0;
  const Vector3 held = w.panel->transform().localScale();
  w.frames(240);
  EXPECT_EQ(w.panel->transform().localScale(), held);
  w.engine.timeScale = 1;
  w.frames(1);
  EXPECT_NEAR(scaleX(w), held.x + 0.01f, 1e-5);
}

// ---- GoalText ----

TEST(GoalText, WritesToTheTextThatTookTheDestroyedOnesPlace) {
  engine::Text* first = nullptr;
  engine::Text* second = nullptr;
  World w([&](World&, engine::Scene& s) {
    GameObject& o = s.create("Reached");
    first = &o.AddComponent<engine::Text>();
    o.AddComponent<game::GoalText>().figure = game::GoalFigure::Reached;
  });
  w.frames(1);
  EXPECT_EQ(first->text, "0");
  GameObject& o = first->gameObject();
  GameObject::Destroy(*first);
  second = &o.AddComponent<engine::Text>();
  w.frames(1);  // the first text goes at the end of the frame
  w.ui->AccuracyValue = 42;
  w.frames(1);
  EXPECT_EQ(second->text, "42");
}

}  // namespace
