// The host protocol's tables against the pieces that read them: the receiver, the bridge and the
// simulated host.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "game/publisher/constant.h"
#include "game/publisher/host_protocol.h"
#include "game/publisher/reward_node.h"
#include "tests/game/publisher_world.h"

namespace {
using game::HostArgKind;
using game::HostMethod;
using game::HostReport;
using publisher_test::Platform;
using publisher_test::World;

// Walks the report and method tables row by row, so a new row is tested without a new case.
// Reports are checked from the receiving end: object, component, then operation. Methods are
// checked twice, by name on the bridge as scripts call them and directly on the host with an
// argument of the declared kind. The trace in each loop names the row that failed.
TEST(PublisherProtocol, EveryReportReachesAnOperationOfItsReceiver) {
  World w({});
  for (const HostReport& r : game::kHostReports) {
    SCOPED_TRACE(std::string(r.method));
    engine::GameObject* receiver = engine::GameObject::Find(r.object);
    ASSERT_NE(receiver, nullptr);
    game::RewardNode* node = receiver->GetComponent<game::RewardNode>();
    ASSERT_NE(node, nullptr);
    engine::MethodCall call = engine::findMethod(*node, r.method);
    ASSERT_TRUE(call);
    EXPECT_EQ(call.takesText, r.arg == HostArgKind::String);
  }
}

TEST(PublisherProtocol, ScriptsReachExactlyTheMarkedMethodsOnTheBridgeAndTheHost) {
  World w({.platform = Platform::SimHost});
  game::Constant& bridge = *game::Constant::instance;
  for (const HostMethod& m : game::kHostMethods) {
    SCOPED_TRACE(std::string(m.name));
    engine::MethodCall call = engine::findMethod(bridge, m.name);
    // Checked in both directions: a marked method must be found and an unmarked one must not be.
    // Unmarked rows end at the next line, as there is nothing to call.
    ASSERT_EQ(static_cast<bool>(call), m.scriptCallable);
    if (!call) continue;
    EXPECT_FALSE(call.takesText);
    w.lines.clear();
    call.call("");
    // On Android the bridge logs the table's text, then calls the host method of that name.
    ASSERT_EQ(w.lines.size(), 2u) << w.joined();
    // Only the start is compared, so the bridge may add text after the table's. The host line must
    // match whole, which also shows that no argument was passed.
    EXPECT_TRUE(w.lines[0].starts_with("[info] " + std::string(m.logText))) << w.lines[0];
    EXPECT_EQ(w.lines[1], "[host] " + std::string(m.name));
  }
}

// An argument of each kind, for calls the simulated host must accept.
engine::HostArg argumentOf(HostArgKind k) {
  switch (k) {
    case HostArgKind::Int:
      return std::int32_t{1};
    case HostArgKind::String:
      return std::string("1");
    case HostArgKind::None:
      break;
  }
  return {};
}

// An empty answer counts as None, so this alone cannot tell a method without a result from a
// refused call.
engine::HostResultKind kindOf(const engine::HostResult& r) {
  if (std::holds_alternative<bool>(r)) return engine::HostResultKind::Bool;
  if (std::holds_alternative<std::int32_t>(r)) return engine::HostResultKind::Int;
  if (std::holds_alternative<std::string>(r)) return engine::HostResultKind::String;
  return engine::HostResultKind::None;
}

TEST(PublisherProtocol, TheSimulatedHostServesEveryMethodWithItsKindsAndReport) {
  World w({.platform = Platform::SimHost});
  for (const HostMethod& m : game::kHostMethods) {
    SCOPED_TRACE(std::string(m.name));
    w.lines.clear();
    engine::HostResult r = w.engine.host().invoke(m.name, argumentOf(m.arg), m.result);
    EXPECT_EQ(kindOf(r), m.result);
    // Comparing the whole list settles that: a refusal would add an error line after the call.
    EXPECT_EQ(w.lines, std::vector<std::string>{
                           "[host] " + engine::describeHostCall(m.name, argumentOf(m.arg))});
    // A request's report reaches its receiver before the next frame.
    EXPECT_EQ(w.engine.pendingMessages(), m.report.empty() ? 0u : 1u);
    // Runs for rows without a report too. It empties the queue, so the next row's count of pending
    // messages starts from zero.
    w.frames(1);
    if (!m.report.empty()) {
      EXPECT_TRUE(w.has("[info] " + std::string(m.report))) << w.joined();
    }
  }
}

}  // namespace
