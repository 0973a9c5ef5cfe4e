// Host reports made on another thread (a phone's UI thread, a player's callback) reach their
// receiver on the game's thread at the start of a frame, each once and in the order they were
// made.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/inspector.h"
#include "engine/platform/host_activity.h"
#include "tests/support/report_receiver.h"

namespace {

using namespace engine;

// A host whose reports a test makes from any thread.
class ThreadedHost final : public HostActivity {
 public:
  bool isAndroid() const override { return true; }
  HostResult invoke(std::string_view, const HostArg&, HostResultKind) override { return {}; }
  void send(std::string text) { report("node", "Take", std::move(text)); }
};

using Receiver = testing_support::ReportReceiver;

TEST(HostReportThreads, TenThousandReportsFromAnotherThreadArriveOnceInOrderOnTheGamesThread) {
  Engine engine;
  auto owned = std::make_unique<ThreadedHost>();
  ThreadedHost& host = *owned;
  engine.setHost(std::move(owned));
  Receiver* receiver = nullptr;
  engine.registerScene("A",
                       [&](Scene& s) { receiver = &s.create("node").AddComponent<Receiver>(); });
  engine.start("A");
  ASSERT_NE(receiver, nullptr);

  constexpr int kReports = 10'000;
  std::atomic<bool> sent{false};
  std::thread other([&] {
    for (int i = 0; i < kReports; ++i) host.send(std::to_string(i));
    sent.store(true);
  });
  // The game runs frames meanwhile; what came in is delivered at the start of each.
  int frames = 0;
  while (!sent.load() || receiver->taken.size() < static_cast<size_t>(kReports)) {
    engine.frame(1.0 / 60.0);
    if (++frames > 1'000'000) break;
  }
  other.join();
  engine.frame(1.0 / 60.0);

  ASSERT_EQ(receiver->taken.size(), static_cast<size_t>(kReports));
  for (int i = 0; i < kReports; ++i) ASSERT_EQ(receiver->taken[static_cast<size_t>(i)], i);
  for (const std::thread::id id : receiver->threads) ASSERT_EQ(id, std::this_thread::get_id());
  EXPECT_GT(frames, 0);
}

}  // namespace
