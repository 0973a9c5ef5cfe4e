// Scripts against the host bridge on each road: test mode, the desktop and the simulated host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;

// Every script-callable operation of the bridge, then its caches. Two frames first: in test mode
// the notice skips to the main menu, whose first frame reports its own state.
const char* kEveryOperation =
    "frames 2\n"
    "echo begin\n"
    "call Constant getStatus\n"
    "call Constant getAdProj\n"
    "call Constant getReward\n"
    "call Constant getOrder\n"
    "call Constant getChannel\n"
    "call Constant getAge\n"
    "call Constant getPlan\n"
    "call Constant moreGame\n"
    "call Constant clickYS\n"
    "call Constant wuchu\n"
    "get Constant sChannel\n"
    "get Constant nAge\n"
    "get Constant bReward\n"
    "get Constant bOrder\n"
    "get RewardController isReward\n"
    "call Constant exit\n"
    "echo after exit\n";

/// The log and host lines after "begin", up to the first answer.
std::vector<std::string> bridgeLines(const testing_support::RunResult& r) {
  std::vector<std::string> out;
  for (int i = r.indexOf("begin") + 1; i > 0 && i < static_cast<int>(r.lines.size()); ++i) {
    const std::string& l = r.lines[static_cast<size_t>(i)];
    if (l.starts_with("Constant.")) break;
    out.push_back(l);
  }
  return out;
}

const std::vector<std::string> kDefaultQueryLines = {
    "[info] getStatus0",      "[info] getAdProjTrue",      "[info] getReward：True",
    "[info] getOrder：False", "[info] getChannel：xiaomi", "[info] getAge：8",
    "[info] getPlan0"};

TEST(HostBridge, TestModeAnswersByItselfAndQuitsOnExit) {
  auto r = runScript(kEveryOperation, {"--test-mode", "on", "--host", "sim", "--channel", "oppo"});
  ASSERT_EQ(r.status, 0) << r.joined();
  std::vector<std::string> expected = kDefaultQueryLines;
  expected.push_back("[info] moreGame");  // clickYS and wuchu are silent in test mode
  EXPECT_EQ(bridgeLines(r), expected) << r.joined();
  // The caches keep the scene's values; the router heard "no rewards".
  EXPECT_EQ(r.value("Constant.sChannel"), "xiaomi");
  EXPECT_EQ(r.value("Constant.nAge"), "8");
  EXPECT_EQ(r.value("RewardController.isReward"), "False");
  for (const auto& l : r.lines) EXPECT_FALSE(l.starts_with("[host]")) << l;
  // exit quits at once: nothing after it runs, and the status is 0.
  EXPECT_EQ(r.indexOf("[info] exit") + 1, r.indexOf("[app] quit"));
  EXPECT_FALSE(r.has("after exit"));
}

TEST(HostBridge, OnTheDesktopTheCachesAnswerAndNoHostIsCalled) {
  auto r = runScript(kEveryOperation);  // the desktop defaults: --host none --test-mode off
  ASSERT_EQ(r.status, 0) << r.joined();
  std::vector<std::string> expected = kDefaultQueryLines;
  for (const char* l : {"[info] moreGame", "[info] clickYS", "[info] wuchu"}) expected.push_back(l);
  EXPECT_EQ(bridgeLines(r), expected) << r.joined();
  EXPECT_EQ(r.value("RewardController.isReward"), "True");
  EXPECT_TRUE(r.has("[info] exit"));
  EXPECT_FALSE(r.has("[app] quit"));
  EXPECT_TRUE(r.has("after exit"));
  for (const auto& l : r.lines) {
    EXPECT_FALSE(l.starts_with("[host]")) << l;
    EXPECT_FALSE(l.starts_with("[error]")) << l;
  }
}

TEST(HostBridge, TheSimulatedHostIsAskedAndEachQueryLogsTheCacheBeforeIt) {
  auto r = runScript(
      "frames 1\n"
      "call Constant getChannel\n"
      "call Constant getChannel\n"
      "call Constant getAge\n"
      "call Constant getAge\n"
      "call Constant getOrder\n"
      "call Constant getOrder\n"
      "get Constant sChannel\n"
      "get RewardController isReward\n"
      "call Constant wuchu\n"
      "call Constant exit\n",
      {"--host", "sim", "--channel", "oppo", "--age", "12", "--order", "on", "--reward", "off"});
  ASSERT_EQ(r.status, 0) << r.joined();
  std::vector<std::string> seq;
  for (const auto& l : r.lines)
    if (l.starts_with("[info] get") || l.starts_with("[host]")) seq.push_back(l);
  // The notice asks the channel on its first frame: three comparisons and the language.
  std::vector<std::string> notice = {"[info] getChannel：xiaomi", "[host] getChannel"};
  for (int i = 0; i < 3; ++i)
    notice.insert(notice.end(), {"[info] getChannel：oppo", "[host] getChannel"});
  EXPECT_EQ(std::vector<std::string>(seq.begin() + 2, seq.begin() + 10), notice) << r.joined();
  seq.erase(seq.begin() + 2, seq.begin() + 10);
  EXPECT_EQ(seq, (std::vector<std::string>{
                     "[info] getReward：True", "[host] getReward",  // the router's first frame
                     "[info] getChannel：oppo", "[host] getChannel", "[info] getChannel：oppo",
                     "[host] getChannel", "[info] getAge：8", "[host] getAge", "[info] getAge：12",
                     "[host] getAge", "[info] getOrder：False", "[host] getOrder",
                     "[info] getOrder：True", "[host] getOrder", "[host] wuchu", "[host] exit"}))
      << r.joined();
  EXPECT_EQ(r.value("Constant.sChannel"), "oppo");
  EXPECT_EQ(r.value("RewardController.isReward"), "False");
  EXPECT_FALSE(r.has("[app] quit"));
}

TEST(HostBridge, AChannelNameCannotForgeAnOutputLine) {
  auto r = runScript(
      "frames 1\n"
      "call Constant getChannel\n"
      "call Constant getChannel\n"
      "get Constant sChannel\n",
      {"--host", "sim", "--channel", "oppo\n[app] quit\r\xff"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.has("[info] getChannel\xEF\xBC\x9Aoppo\\n[app] quit\\r\\xFF")) << r.joined();
  EXPECT_EQ(r.value("Constant.sChannel"), "oppo\\n[app] quit\\r\\xFF");
  EXPECT_FALSE(r.has("[app] quit")) << r.joined();
  for (const auto& l : r.lines) EXPECT_EQ(l.find_first_of("\n\r"), std::string::npos) << l;
}

TEST(HostBridge, TheRunsOneBridgeKeepsWhatTheHostSaidAcrossLoads) {
  // One bridge lives for the whole run: a scene load makes no second one and keeps its caches.
  auto r = runScript(
      "frames 1\n"
      "call Constant getChannel\n"
      "load MainMenu\n"
      "frames 1\n"
      "get Constant sChannel\n"
      "get Constant isTest\n",
      {"--host", "sim", "--channel", "hw"});
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.count("[info] Constant Start"), 1);
  EXPECT_EQ(r.value("Constant.sChannel"), "hw");
  EXPECT_EQ(r.value("Constant.isTest"), "False");
  EXPECT_EQ(runScript("get Constant isTest\n", {"--test-mode", "on"}).value("Constant.isTest"),
            "True");
}

}  // namespace
