// Scripts delivering the host's reports: successes with nothing pending, and re-delivered orders.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"
#include "tests/support/run_script.h"

namespace {
using testing_support::runScript;
using testing_support::TempDir;

struct OrderText {
  const char* name;
  std::string script;   ///< the order number as written in the script (escapes allowed)
  std::string bytes;    ///< the bytes the host sent
  std::string printed;  ///< how the log line shows them (control bytes and bad UTF-8 escaped)
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const OrderText& c, std::ostream* out) {
  *out << c.name;
}

class ReDelivery : public ::testing::TestWithParam<OrderText> {};

TEST_P(ReDelivery, StoresExactlyThatKeyAndBreaksNothing) {
  const OrderText& c = GetParam();
  TempDir dir;
  std::string prefs = dir.file("prefs.db");
  auto r = runScript("host budan " + c.script + "\nframes 1\npref budan" + c.script +
                         "\npref budan0\necho still running\n",
                     {}, prefs);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.has("[info] budan" + c.printed)) << r.joined();
  EXPECT_EQ(r.value("pref budan" + c.script), "1");
  if (c.bytes != "0") {
    EXPECT_TRUE(r.has("pref budan0 absent"));
  }
  EXPECT_TRUE(r.has("still running"));
  for (const auto& l : r.lines) EXPECT_FALSE(l.starts_with("[error]")) << l;

  // The entry is saved under exactly the bytes sent: a later run reads it back under the same key.
  auto again = runScript("pref budan" + c.script + "\n", {}, prefs);
  EXPECT_EQ(again.value("pref budan" + c.script), "1");
  engine::ScopedLogSink quiet([](std::string_view, std::string_view) {});
  EXPECT_EQ(engine::SqlitePrefStore(prefs).getInt("budan" + c.bytes), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Host, ReDelivery,
    ::testing::Values(
        OrderText{"Zero", "0", "0", "0"}, OrderText{"Empty", "", "", ""},
        OrderText{"Spaces", "  12 34\\x20\\x20", "  12 34  ", "  12 34  "},
        OrderText{"TrailingBlanks", " 8  ", " 8  ", " 8  "},
        OrderText{"Quotes", "\"7'\\\\\"", "\"7'\\\"", "\"7'\\\""},
        OrderText{"NotANumber", "-0x1F.5e3", "-0x1F.5e3", "-0x1F.5e3"},
        OrderText{"Long", std::string(10000, '9'), std::string(10000, '9'),
                  std::string(10000, '9')},
        OrderText{"NotUtf8", "\\xff\\xfe\\xc3(", "\xff\xfe\xc3(", "\\xFF\\xFE\\xC3("},
        OrderText{"ControlBytes", "a\\x00b\\x0a", std::string("a\0b\n", 4), "a\\x00b\\n"},
        // A reader splitting lines the Unicode way must not see a second line.
        OrderText{"UnicodeLineEnds", "\\xc2\\x85[error] x\\xe2\\x80\\xa8y",
                  "\xc2\x85[error] x\xe2\x80\xa8y", "\\xC2\\x85[error] x\\xE2\\x80\\xA8y"},
        OrderText{"Chinese", "\xe8\xae\xa2\xe5\x8d\x95", "\xe8\xae\xa2\xe5\x8d\x95",
                  "\xe8\xae\xa2\xe5\x8d\x95"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostCallbacks, AnOrderNumberCannotForgeAnOutputLine) {
  TempDir dir;
  const std::string prefs = dir.file("prefs.db");
  auto r = runScript(
      "host budan 12\\n[app] quit\\r\\x00\nframes 1\npref budan12\\n[app] quit\\r\\x00\n"
      "echo still running\n",
      {}, prefs);
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.linesWith("[info] budan"),
            (std::vector<std::string>{"[info] budan12\\n[app] quit\\r\\x00"}))
      << r.joined();
  EXPECT_FALSE(r.has("[app] quit")) << r.joined();
  EXPECT_EQ(r.value("pref budan12\\n[app] quit\\r\\x00"), "1");
  EXPECT_TRUE(r.has("still running"));
  for (const auto& l : r.lines) {
    EXPECT_EQ(l.find_first_of(std::string("\n\r\0", 3)), std::string::npos) << l;
  }

  // The key is stored byte for byte; only the printed line is escaped.
  engine::ScopedLogSink quiet([](std::string_view, std::string_view) {});
  engine::SqlitePrefStore store(prefs);
  EXPECT_EQ(store.getInt(std::string("budan12\n[app] quit\r\0", 20)), 1);
  EXPECT_FALSE(store.hasKey("budan12\\n[app] quit\\r\\x00"));
}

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
