// Every log line stays one line: control bytes, Unicode line breaks and broken UTF-8 print
// escaped, the rest as given.
#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Log;
using engine::ScopedLogSink;

struct Seen {
  std::string channel;
  std::string text;
};

struct EscapeCase {
  const char* name;
  std::string bytes;    ///< what a caller hands to Log::line
  std::string printed;  ///< what every sink receives
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const EscapeCase& c, std::ostream* out) {
  *out << c.name;
}

class LogEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LogEscape, TheSinkSeesTheEscapedText) {
  std::vector<Seen> seen;
  ScopedLogSink sink([&](std::string_view channel, std::string_view text) {
    seen.push_back({std::string(channel), std::string(text)});
  });
  Log::line("info", GetParam().bytes);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].channel, "info");
  EXPECT_EQ(seen[0].text, GetParam().printed);
  // Messages that go elsewhere (stderr) escape the same way.
  EXPECT_EQ(Log::escaped(GetParam().bytes), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, LogEscape,
    ::testing::Values(EscapeCase{"Plain", "budan 12", "budan 12"}, EscapeCase{"Empty", "", ""},
                      EscapeCase{"Backslashes", "a\\nb\\x00\\", "a\\nb\\x00\\"},
                      EscapeCase{"ForgedLine", "budan 12\n[app] quit", "budan 12\\n[app] quit"},
                      EscapeCase{"CrAndTab", "a\rb\tc", "a\\rb\\tc"},
                      EscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                      EscapeCase{"OtherControls", "\x01\x1b[2J\x1f\x7f", "\\x01\\x1B[2J\\x1F\\x7F"},
                      EscapeCase{"Chinese", "\xE5\x86\xB0\xE7\xAE\xB1", "\xE5\x86\xB0\xE7\xAE\xB1"},
                      EscapeCase{"FullWidthColon", "getChannel\xEF\xBC\x9Axiaomi",
                                 "getChannel\xEF\xBC\x9Axiaomi"},
                      // U+00A0 is the first two-byte code point that is not a control.
                      EscapeCase{"LargestCodePoints",
                                 "\xC2\xA0\xDF\xBF\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                                 "\xC2\xA0\xDF\xBF\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
                      // Readers that split lines the Unicode way end a line at U+0085, U+2028
                      // and U+2029; the other C1 controls act on terminals as the C0 ones do.
                      EscapeCase{"NextLine", "budan 12\xC2\x85[error] forged",
                                 "budan 12\\xC2\\x85[error] forged"},
                      EscapeCase{"LineAndParagraphSeparators",
                                 "a\xE2\x80\xA8[app] quit\xE2\x80\xA9"
                                 "b",
                                 "a\\xE2\\x80\\xA8[app] quit\\xE2\\x80\\xA9b"},
                      EscapeCase{"C1Controls",
                                 "\xC2\x80\xC2\x9B"
                                 "2J\xC2\x9F",
                                 "\\xC2\\x80\\xC2\\x9B"
                                 "2J\\xC2\\x9F"},
                      // Their neighbours are ordinary text.
                      EscapeCase{"NextToTheBreaks", "\xC2\xA0\xE2\x80\xA7\xE2\x80\xAA\xE2\x81\x9F",
                                 "\xC2\xA0\xE2\x80\xA7\xE2\x80\xAA\xE2\x81\x9F"},
                      EscapeCase{"Latin1", "caf\xE9!", "caf\\xE9!"},
                      EscapeCase{"StrayContinuation", "\x80\xBF", "\\x80\\xBF"},
                      EscapeCase{"NotUtf8", "\xFF\xFE\xC3(", "\\xFF\\xFE\\xC3("},
                      EscapeCase{"Overlong", "\xC0\x80\xC1\xBF\xE0\x80\x80\xF0\x80\x80\x80",
                                 "\\xC0\\x80\\xC1\\xBF\\xE0\\x80\\x80\\xF0\\x80\\x80\\x80"},
                      EscapeCase{"Surrogates", "\xED\xA0\x80\xED\xBF\xBF",
                                 "\\xED\\xA0\\x80\\xED\\xBF\\xBF"},
                      EscapeCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80\xF5\x80\x80\x80",
                                 "\\xF4\\x90\\x80\\x80\\xF5\\x80\\x80\\x80"},
                      EscapeCase{"TruncatedAtTheEnd", "ok\xE5\x86", "ok\\xE5\\x86"},
                      EscapeCase{"TruncatedBeforeText", "\xF0\x9F\xA7x", "\\xF0\\x9F\\xA7x"},
                      EscapeCase{"TruncatedBeforeNewline", "\xE5\n", "\\xE5\\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogLine, TheChannelIsEscapedToo) {
  std::vector<Seen> seen;
  ScopedLogSink sink([&](std::string_view channel, std::string_view text) {
    seen.push_back({std::string(channel), std::string(text)});
  });
  Log::line("app] quit\n[info", "x");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].channel, "app] quit\\n[info");
  EXPECT_EQ(seen[0].text, "x");
}

TEST(LogLine, ALineWithNothingToEscapeReachesTheSinkUncopied) {
  const std::string channel = "info";
  const std::string text = "getChannel\xEF\xBC\x9Axiaomi, a long enough line to live on the heap";
  const char* channelSeen = nullptr;
  const char* textSeen = nullptr;
  ScopedLogSink sink([&](std::string_view ch, std::string_view t) {
    channelSeen = ch.data();
    textSeen = t.data();
  });
  Log::line(channel, text);
  EXPECT_EQ(channelSeen, channel.data());
  EXPECT_EQ(textSeen, text.data());
}

TEST(LogLine, StandardOutputGetsOneLinePerCall) {
  ScopedLogSink defaultSink(nullptr);  // an empty sink selects the one printing to stdout
  ::testing::internal::CaptureStdout();
  Log::line("info", std::string("budan 12\n[app] quit\r\0\xff", 22));
  Log::line("", "answer");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "[info] budan 12\\n[app] quit\\r\\x00\\xFF\nanswer\n");
}

}  // namespace
