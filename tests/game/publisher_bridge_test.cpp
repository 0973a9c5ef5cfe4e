// The host bridge: answers and caches on each road, silent commands, request events, the slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/publisher/constant.h"
#include "tests/game/publisher_world.h"

namespace {
using game::Constant;
using publisher_test::Platform;
using publisher_test::World;

// Valid only while a bridge holds the slot, so a World must be alive.
Constant& bridge() {
  return *Constant::instance;
}

/// What one run of every query gave: the answers, then the caches afterwards.
struct Answers {
  int status;
  bool adProj, reward, order;
  std::string channel;
  int age, plan;
  // Compares member by member, so one check covers a whole round of queries.
  bool operator==(const Answers&) const = default;
};

// The order of the calls matters: queryLines and the expected host lines list the queries in this
// same order.
Answers askAll(Constant& c) {
  Answers a{};
  a.status = c.getStatus();
  a.adProj = c.getAdProj();
  a.reward = c.getReward();
  a.order = c.getOrder();
  a.channel = c.getChannel();
  a.age = c.getAge();
  a.plan = c.getPlan();
  return a;
}

// Reads the fields directly, so it neither logs nor calls the host. The values must follow the
// member order of Answers.
Answers caches(const Constant& c) {
  return {c.nStatus, c.bAdProj, c.bReward, c.bOrder, c.sChannel, c.nAge, c.nPlan};
}

// The caches of a fresh bridge, which are also its answers when it is neither in test mode nor on
// Android.
const Answers kDefaults{0, true, true, false, "xiaomi", 8, 0};
// The fixed answers of test mode. They differ from the defaults in adProj, reward, channel and
// age.
const Answers kTestAnswers{0, false, false, false, "none", 18, 0};
// A host whose every answer differs from the bridge's defaults.
const game::SimHostSettings kOtherHost{.channel = "oppo",
                                       .age = 12,
                                       .reward = false,
                                       .order = true,
                                       .status = 3,
                                       .plan = 5,
                                       .adProj = false,
                                       .autoReports = true};
// The settings of kOtherHost put in the member order of Answers.
const Answers kOtherAnswers{3, false, false, true, "oppo", 12, 5};

// The log line of each query shows the cache held before the call.
std::vector<std::string> queryLines(const Answers& cached) {
  // The lines are matched literally, and some have a full-width colon where others have none:
  // kDefaults gives "[info] getStatus0" but "[info] getAge：8".
  auto b = [](bool v) { return std::string(v ? "True" : "False"); };
  return {"[info] getStatus" + std::to_string(cached.status),
          "[info] getAdProj" + b(cached.adProj),
          "[info] getReward：" + b(cached.reward),
          "[info] getOrder：" + b(cached.order),
          "[info] getChannel：" + cached.channel,
          "[info] getAge：" + std::to_string(cached.age),
          "[info] getPlan" + std::to_string(cached.plan)};
}

struct RoadCase {
  const char* name;
  Platform platform;
  bool testMode;
  Answers answers;      ///< what every query returns
  // Differs from answers in test mode, where getChannel returns "none" while the cache still holds
  // "xiaomi".
  Answers cachesAfter;  ///< the caches after one round of queries
  bool hostCalled;
};

class BridgeRoads : public ::testing::TestWithParam<RoadCase> {};

// Asks everything twice. The first round checks the answers, the caches it leaves and the old
// values it logs; the second shows that the log follows the caches.
TEST_P(BridgeRoads, QueriesAnswerLogTheOldCacheAndKeepOrTakeTheAnswer) {
  const RoadCase& c = GetParam();
  // No frame runs: the router's first frame would ask for rewards itself.
  World w({.platform = c.platform, .testMode = c.testMode, .sim = kOtherHost});
  w.lines.clear();

  EXPECT_EQ(askAll(bridge()), c.answers);
  EXPECT_EQ(caches(bridge()), c.cachesAfter);
  std::vector<std::string> info = w.linesWith("[info]");
  EXPECT_EQ(info, queryLines(kDefaults)) << w.joined();
  // A second round logs what the first left in the caches.
  w.lines.clear();
  // On Android this round logs "oppo" as the channel, taken over from the host in the first round;
  // on the other roads it logs the defaults again.
  askAll(bridge());
  EXPECT_EQ(w.linesWith("[info]"), queryLines(c.cachesAfter)) << w.joined();

  // The log was cleared between the rounds, so these are the calls of the second one. Seven lines
  // mean that a filled cache does not spare the host a call.
  std::vector<std::string> host = w.linesWith("[host]");
  if (c.hostCalled)
    EXPECT_EQ(host,
              (std::vector<std::string>{"[host] getStatus", "[host] getAdProj", "[host] getReward",
                                        "[host] getOrder", "[host] getChannel", "[host] getAge",
                                        "[host] getPlan"}));
  else
    EXPECT_TRUE(host.empty()) << w.joined();
  EXPECT_TRUE(w.linesWith("[error]").empty()) << w.joined();
}

// Test mode comes before the platform: with a simulated host present it still gives the fixed
// answers and calls nothing.
INSTANTIATE_TEST_SUITE_P(
    Publisher, BridgeRoads,
    ::testing::Values(
        RoadCase{"TestModeOnDesktop", Platform::Desktop, true, kTestAnswers, kDefaults, false},
        RoadCase{"TestModeOnAndroid", Platform::SimHost, true, kTestAnswers, kDefaults, false},
        RoadCase{"Elsewhere", Platform::Desktop, false, kDefaults, kDefaults, false},
        RoadCase{"Android", Platform::SimHost, false, kOtherAnswers, kOtherAnswers, true}),
    [](const auto& info) { return std::string(info.param.name); });

/// A host that offers nothing: every call fails.
class SilentHost final : public engine::HostActivity {
 public:
  // Puts the bridge on the Android road, so each query really tries the host before it falls back
  // on its cache.
  bool isAndroid() const override { return true; }
  engine::HostResult invoke(std::string_view, const engine::HostArg&,
                            engine::HostResultKind) override {
    // An empty result stands for a call that failed.
    return {};
  }
};

TEST(PublisherBridge, AHostThatDoesNotAnswerLeavesTheCaches) {
  World w({});
  w.useHost(std::make_unique<SilentHost>());
  w.frames(1);
  EXPECT_EQ(askAll(bridge()), kDefaults);
  EXPECT_EQ(caches(bridge()), kDefaults);
}

struct CommandCase {
  const char* name;
  Platform platform;
  bool testMode;
  std::vector<std::string> lines;  ///< every [info] and [host] line of the command round
};

class BridgeCommands : public ::testing::TestWithParam<CommandCase> {};

// Runs five commands and compares both kinds of line in one sequence, so the order is checked too:
// on Android each command logs first and then reaches the host.
TEST_P(BridgeCommands, LogAndReachTheHostOnlyOnAndroid) {
  const CommandCase& c = GetParam();
  World w({.platform = c.platform, .testMode = c.testMode});
  w.frames(1);
  w.lines.clear();
  Constant& b = bridge();
  b.moreGame();
  b.clickYS();
  b.wuchu();
  b.showTip("关卡未解锁");
  b.changeState(7);
  std::vector<std::string> seen;
  // Keeps only the bridge's and the host's lines, in the order they were logged.
  for (const auto& l : w.lines)
    if (l.starts_with("[info]") || l.starts_with("[host]")) seen.push_back(l);
  EXPECT_EQ(seen, c.lines);
  EXPECT_TRUE(w.linesWith("[error]").empty()) << w.joined();
}

// In test mode clickYS, wuchu and showTip leave no line at all, while moreGame and changeState
// still log but do not reach the host.
INSTANTIATE_TEST_SUITE_P(
    Publisher, BridgeCommands,
    ::testing::Values(
        CommandCase{
            "TestMode", Platform::SimHost, true, {"[info] moreGame", "[info] changeState7"}},
        CommandCase{"Elsewhere",
                    Platform::Desktop,
                    false,
                    {"[info] moreGame", "[info] clickYS", "[info] wuchu",
                     "[info] showTip：关卡未解锁", "[info] changeState7"}},
        CommandCase{"Android",
                    Platform::SimHost,
                    false,
                    {"[info] moreGame", "[host] moreGame", "[info] clickYS", "[host] clickYS",
                     "[info] wuchu", "[host] wuchu", "[info] showTip：关卡未解锁",
                     "[host] showTip 关卡未解锁", "[info] changeState7", "[host] changeState 7"}}),
    [](const auto& info) { return std::string(info.param.name); });

/// The two requests, each with its event and its success report.
struct RequestCase {
  const char* name;
  void (*request)(Constant&, game::Action);
  // Serves both as the message the host sends and as the text of the bridge's log line for it.
  const char* report;
  const char* logLine;
  const char* hostLine;
};

// The lambdas capture nothing, so they convert to plain function pointers and give openVideo and
// pay one common signature.
const RequestCase kRequests[] = {
    {"Video", [](Constant& c, game::Action a) { c.openVideo(std::move(a)); }, "RewardSuccess",
     "[info] openVideo", "[host] openVideo"},
    {"Order", [](Constant& c, game::Action a) { c.pay(0, std::move(a)); }, "buySuccess",
     "[info] pay0", "[host] pay 0"},
};

class BridgeRequests : public ::testing::TestWithParam<RequestCase> {};

// Covers both roads without a host call: test mode with a simulated host, and the desktop without
// test mode.
TEST_P(BridgeRequests, OffAndroidTheActionRunsBeforeTheRequestReturns) {
  for (bool testMode : {true, false}) {
    World w({.platform = testMode ? Platform::SimHost : Platform::Desktop, .testMode = testMode});
    w.frames(1);
    int runs = 0;
    GetParam().request(bridge(), [&runs] { ++runs; });
    EXPECT_EQ(runs, 1) << "test mode " << testMode;
    EXPECT_TRUE(w.has(GetParam().logLine));
    EXPECT_TRUE(w.linesWith("[host]").empty()) << w.joined();
  }
}

TEST_P(BridgeRequests, OnlyTheLatestRequestRunsAndEverySuccessRunsItAgain) {
  game::SimHostSettings manual;
  // Success now comes only from the reports the test sends, so it can hold them back or repeat
  // them.
  manual.autoReports = false;
  World w({.platform = Platform::SimHost, .sim = manual});
  w.frames(1);
  std::vector<std::string> ran;
  GetParam().request(bridge(), [&ran] { ran.push_back("first"); });
  GetParam().request(bridge(), [&ran] { ran.push_back("second"); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(w.count(GetParam().hostLine), 2);

  w.report(GetParam().report);
  w.frames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  w.report(GetParam().report);
  // Two reports before one frame are not merged: the action runs once for each, which brings the
  // total to three.
  w.report(GetParam().report);
  w.frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "second", "second"}));
  // Each of the three reports is logged as well.
  EXPECT_EQ(w.count("[info] " + std::string(GetParam().report)), 3);
}

TEST_P(BridgeRequests, TheSimulatedHostReportsSuccessBeforeTheNextFrame) {
  World w({.platform = Platform::SimHost});
  w.frames(1);
  int runs = 0;
  GetParam().request(bridge(), [&runs] { ++runs; });
  // On Android the request returns before its action runs; the host's report arrives with the next
  // frame, and the later frames bring no second one.
  EXPECT_EQ(runs, 0);
  w.frames(1);
  EXPECT_EQ(runs, 1);
  w.frames(3);
  EXPECT_EQ(runs, 1);
}

TEST_P(BridgeRequests, ActionsAddedByOthersStayAndRunOnEveryFiring) {
  World w({});
  w.frames(1);
  Constant& b = bridge();
  // Picks the event the request under test fires, so the listener is added to the right one.
  game::ActionEvent& event =
      std::string(GetParam().report) == "RewardSuccess" ? b.rewardEvent : b.orderEvent;
  std::vector<std::string> ran;
  event.add([&ran] { ran.push_back("scene"); });
  GetParam().request(b, [&ran] { ran.push_back("a"); });
  GetParam().request(b, [&ran] { ran.push_back("b"); });
  // Each request fires at once. The first runs "scene" and "a"; the second puts "b" in the place
  // of "a", and "scene" runs again.
  EXPECT_EQ(ran, (std::vector<std::string>{"scene", "a", "scene", "b"}));
  // The scene's listener and the latest request's action; requests replace their own entry instead
  // of piling up.
  EXPECT_EQ(event.size(), 2u);
}

TEST_P(BridgeRequests, AnActionMayAskAgainFromInsideItsOwnRun) {
  // The running action is replaced while it runs; it must finish safely (the sanitizer build
  // catches a use of the destroyed action) and the new request runs once.
  World w({});
  w.frames(1);
  std::vector<std::string> ran;
  const RequestCase& c = GetParam();
  // The inner request runs its action before it returns, so "inner" lands between the two outer
  // lines. The outer action goes on using its captures after it has been replaced in the event.
  c.request(bridge(), [&ran, &c] {
    ran.push_back("outer start");
    c.request(bridge(), [&ran] { ran.push_back("inner"); });
    ran.push_back("outer end");
  });
  EXPECT_EQ(ran, (std::vector<std::string>{"outer start", "inner", "outer end"}));
}

INSTANTIATE_TEST_SUITE_P(Publisher, BridgeRequests, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// The simulated host is present in both passes, so test mode alone decides: with it the
// application quits and the host hears nothing, without it the host is told and the application
// runs on. Both passes log the call.
TEST(PublisherBridge, ExitInTestModeQuitsTheApplication) {
  for (bool testMode : {true, false}) {
    World w({.platform = Platform::SimHost, .testMode = testMode});
    w.frames(1);
    bridge().exit();
    EXPECT_EQ(w.engine.quitRequested(), testMode);
    EXPECT_EQ(w.has("[app] quit"), testMode);
    EXPECT_EQ(w.has("[host] exit"), !testMode);
    EXPECT_TRUE(w.has("[info] exit"));
  }
}

TEST(PublisherBridge, ASecondBridgeLeavesTheSlotOnTheFirstUntilTheFirstIsGone) {
  World w({});
  w.frames(1);
  // Kept as a plain pointer to compare identities; it must not be followed once the object is
  // destroyed.
  Constant* first = Constant::instance.get();
  ASSERT_NE(first, nullptr);
  engine::GameObject& extra = w.engine.activeScene()->create("Constant2");
  extra.AddComponent<Constant>();  // a live scene: created and awoken at once
  EXPECT_EQ(Constant::instance.get(), first);
  // Both bridges log their start, although only the first holds the slot.
  EXPECT_EQ(w.count("[info] Constant Start"), 2);

  // The run's bridge outlives scene loads; once it is gone, the next bridge made takes the slot.
  w.engine.loadScene("MainMenu");
  EXPECT_EQ(Constant::instance.get(), first);
  // Destruction is complete after the next frame, and only then does the slot read null. The
  // second bridge does not inherit it; the one added afterwards takes it.
  engine::GameObject::Destroy(first->gameObject());
  w.frames(1);
  EXPECT_EQ(Constant::instance.get(), nullptr);
  engine::GameObject& later = w.engine.activeScene()->create("Constant3");
  Constant& next = later.AddComponent<Constant>();
  EXPECT_EQ(Constant::instance.get(), &next);
}

}  // namespace
