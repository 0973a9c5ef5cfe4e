// Scripts delivering the host's reports: successes with nothing pending, and re-delivered orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;
using testing_support::TempDir;

struct OrderText {
  const char* name;
  std::string script;  ///< the order number as written in the script (escapes allowed)
  std::string bytes;   ///< the bytes the host sent
};

class ReDelivery : public ::testing::TestWithParam<OrderText> {};

TEST_P(ReDelivery, StoresExactlyThatKeyAndBreaksNothing) {
  const OrderText& c = GetParam();
  TempDir dir;
  std::string prefs = dir.file("prefs.db");
  auto r = runScript("host budan " + c.script + "\nframes 1\npref budan" + c.script +
                         "\npref budan0\necho still running\n",
                     {}, prefs);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.has("[info] budan" + c.bytes)) << r.joined();
  EXPECT_EQ(r.value("pref budan" + c.script), "1");
  if (c.bytes != "0") {
    EXPECT_TRUE(r.has("pref budan0 absent"));
  }
  EXPECT_TRUE(r.has("still running"));
  for (const auto& l : r.lines) EXPECT_FALSE(l.starts_with("[error]")) << l;

  // The entry is saved: a later run reads it back under the same key.
  auto again = runScript("pref budan" + c.script + "\n", {}, prefs);
  EXPECT_EQ(again.value("pref budan" + c.script), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Host, ReDelivery,
    ::testing::Values(OrderText{"Zero", "0", "0"}, OrderText{"Empty", "", ""},
                      OrderText{"Spaces", "  12 34\\x20\\x20", "  12 34  "},
                      OrderText{"TrailingBlanks", " 8  ", " 8  "},
                      OrderText{"Quotes", "\"7'\\\\\"", "\"7'\\\""},
                      OrderText{"NotANumber", "-0x1F.5e3", "-0x1F.5e3"},
                      OrderText{"Long", std::string(10000, '9'), std::string(10000, '9')},
                      OrderText{"NotUtf8", "\\xff\\xfe\\xc3(", "\xff\xfe\xc3("},
                      OrderText{"ControlBytes", "a\\x00b\\x0a", std::string("a\0b\n", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostCallbacks, ASuccessWithNothingPendingOnlyLogs) {
  for (const char* report : {"RewardSuccess", "buySuccess"}) {
    auto r =
        runScript(std::string("frames 1\necho begin\nhost ") + report + "\nframes 1\necho end\n",
                  {"--host", "sim", "--sim-video", "manual"});
    ASSERT_EQ(r.status, 0) << r.joined();
    int begin = r.indexOf("begin");
    EXPECT_EQ(std::vector<std::string>(r.lines.begin() + begin + 1, r.lines.end()),
              (std::vector<std::string>{"[info] " + std::string(report), "end"}));
  }
}

TEST(HostCallbacks, TheReceiverSurvivesEverySceneAndStaysSingle) {
  auto r = runScript(
      "frames 1\n"
      "load MainMenu\nframes 1\n"
      "load GamePlay\nframes 1\n"
      "load health\nframes 1\n"
      "host budan 5\nframes 1\n"
      "pref budan5\n"
      "ls\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("pref budan5"), "1");
  EXPECT_EQ(r.count("RewardNode [on] RewardNode"), 1) << r.joined();
  EXPECT_EQ(r.count("RewardController [on] RewardController"), 1) << r.joined();
  EXPECT_EQ(r.count("Constant [on] Constant"), 1) << r.joined();
  for (const auto& l : r.lines) EXPECT_FALSE(l.starts_with("[error]")) << l;
}

}  // namespace
