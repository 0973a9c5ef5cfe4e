// The simulated host: what it prints, answers and reports, and the calls it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/host_activity.h"
#include "game/publisher/sim_host.h"
#include "tests/game/publisher_world.h"

namespace {
using publisher_test::Platform;
using publisher_test::World;

// Checks the simulated host through what it leaves behind: the lines it prints, the values it
// returns and the messages it queues. Each test builds a World of its own, and those that compare
// lines first clear what start-up printed. Accepted calls go through the typed helpers, while
// refused ones use the raw invoke with a table of bad cases. Reports need a further frame, because
// a call only queues them and the receiver runs when the frame delivers them.
engine::HostActivity& host(World& w) {
  return w.engine.host();
}

TEST(PublisherHost, DesktopIsNotAndroidAndTheSimulatedHostIs) {
  World desktop({});
  EXPECT_FALSE(desktop.engine.isAndroid);
  World sim({.platform = Platform::SimHost});
  EXPECT_TRUE(sim.engine.isAndroid);
}

TEST(PublisherHost, AnswersTheQueriesFromItsSettings) {
  // The three numbers differ (16, 2 and 9), so a query answered from the wrong number setting
  // fails here.
  game::SimHostSettings s;
  s.channel = "vivo";
  s.age = 16;
  s.reward = false;
  s.order = true;
  s.status = 2;
  s.plan = 9;
  s.adProj = false;
  World w({.platform = Platform::SimHost, .sim = s});
  w.lines.clear();
  engine::HostActivity& h = host(w);
  EXPECT_EQ(h.queryString("getChannel"), "vivo");
  EXPECT_EQ(h.queryInt("getAge"), 16);
  EXPECT_EQ(h.queryBool("getReward"), false);
  EXPECT_EQ(h.queryBool("getOrder"), true);
  EXPECT_EQ(h.queryInt("getStatus"), 2);
  EXPECT_EQ(h.queryInt("getPlan"), 9);
  EXPECT_EQ(h.queryBool("getAdProj"), false);
  // The argument is printed after a space, so an empty string still leaves a trailing space in
  // "[host] showTip ".
  h.callString("showTip", "");
  h.callInt("changeState", -3);
  EXPECT_EQ(w.lines, (std::vector<std::string>{
                         "[host] getChannel", "[host] getAge", "[host] getReward",
                         "[host] getOrder", "[host] getStatus", "[host] getPlan",
                         "[host] getAdProj", "[host] showTip ", "[host] changeState -3"}));
}

struct BadCall {
  const char* name;
  const char* method;
  // The argument and the wanted result kind are set per case, so a row can get just one of them
  // wrong.
  engine::HostArg arg;
  engine::HostResultKind want;
  std::string error;
};

class RefusedCalls : public ::testing::TestWithParam<BadCall> {};

TEST_P(RefusedCalls, AreAnErrorLineAndAnEmptyAnswer) {
  const BadCall& c = GetParam();
  World w({.platform = Platform::SimHost});
  w.lines.clear();
  engine::HostResult r = host(w).invoke(c.method, c.arg, c.want);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(r));
  // Stops the test here if a line is missing, since both lines are indexed next. The call itself
  // is printed even when it is refused, with the error after it.
  ASSERT_EQ(w.lines.size(), 2u) << w.joined();
  EXPECT_EQ(w.lines[0], "[host] " + engine::describeHostCall(c.method, c.arg));
  EXPECT_EQ(w.lines[1], c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Publisher, RefusedCalls,
    ::testing::Values(BadCall{"Unknown", "share", engine::HostArg{}, engine::HostResultKind::None,
                              "[error] the simulated host has no method share"},
                      BadCall{"WrongArgument", "showTip", engine::HostArg{std::int32_t{4}},
                              engine::HostResultKind::None,
                              "[error] host method showTip takes one string, not one int"},
                      BadCall{"MissingArgument", "pay", engine::HostArg{},
                              engine::HostResultKind::None,
                              "[error] host method pay takes one int, not no argument"},
                      BadCall{"WrongResult", "getChannel", engine::HostArg{},
                              engine::HostResultKind::Bool,
                              "[error] host method getChannel returns a string, not a bool"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PublisherHost, ReportsGoToTheNamedObjectBeforeTheNextFrameOnlyInAutoMode) {
  for (bool autoReports : {true, false}) {
    game::SimHostSettings s;
    s.autoReports = autoReports;
    World w({.platform = Platform::SimHost, .sim = s});
    w.frames(1);
    w.lines.clear();
    host(w).call("openVideo");
    host(w).callInt("pay", 0);
    // Both calls have returned but nothing is delivered yet: two messages wait in auto mode, none
    // otherwise. The next frame turns them into the receiver's lines.
    EXPECT_EQ(w.engine.pendingMessages(), autoReports ? 2u : 0u);
    w.frames(1);
    EXPECT_EQ(w.has("[info] RewardSuccess"), autoReports);
    EXPECT_EQ(w.has("[info] buySuccess"), autoReports);
  }
}

TEST(PublisherHost, NoHostRefusesEveryCall) {
  World w({});
  w.lines.clear();
  // A typed query turns the refusal into an empty optional, so callers can tell it from an empty
  // string.
  EXPECT_EQ(host(w).queryString("getChannel"), std::nullopt);
  EXPECT_EQ(w.lines, std::vector<std::string>{"[error] no host activity to call getChannel"});
}

}  // namespace
