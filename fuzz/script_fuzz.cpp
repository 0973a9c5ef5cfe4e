// Fuzzes the script reader and runner: the input is a script, run on a booted game (headless,
// a memory-only save, at most a few hundred frames whatever the script asks). Any script runs
// to its end, its `quit` or the frame cap without a crash, and a script that fails names the
// line at fault: its last script line is "line N: ..." for a line N of the script.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/script_runner.h"
#include "engine/platform/log.h"
#include "fuzz/booted_game.h"
#include "fuzz/fuzz_support.h"

namespace {
using fuzzing::check;

constexpr long kMaxFrames = 300;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // long scripts are many short ones; the line limit has its test
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::string lastScriptLine;
  engine::ScopedLogSink sink([&](std::string_view channel, std::string_view text) {
    if (channel == "script") lastScriptLine = text;
  });
  fuzzing::BootedGame game("health", kMaxFrames);
  app::ScriptRunner runner(game.loop, [&game](const std::string& method, const std::string& text) {
    game.deliver(method, text);
  });
  std::istringstream in(script);
  const int status = runner.run(in);
  check(status == 0 || status == 2);
  if (status == 2) {
    // "line N: reason", N within the script (one past its last line break at most).
    check(lastScriptLine.rfind("line ", 0) == 0);
    const size_t colon = lastScriptLine.find(": ", 5);
    check(colon != std::string::npos && colon > 5);
    long n = 0;
    for (size_t i = 5; i < colon; ++i) {
      check(lastScriptLine[i] >= '0' && lastScriptLine[i] <= '9');
      n = n * 10 + (lastScriptLine[i] - '0');
      check(n < 1000000);
    }
    long lines = 1;
    for (char c : script) lines += c == '\n';
    check(n >= 1 && n <= lines);
  }
  return 0;
}
