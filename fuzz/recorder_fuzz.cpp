// Fuzzes what the session recorder writes against what the script reader reads: the input split
// at NUL bytes gives option values (the channel, the save, the assets folder, the recording's
// name), an object's name and host report texts. The recording's header stays comment lines
// whatever the options hold; its `host` lines, run as a script, deliver each report with the
// same text; the selector made for the renamed object reads back as that object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/script_runner.h"
#include "app/selectors.h"
#include "app/session_recorder.h"
#include "engine/platform/log.h"
#include "fuzz/booted_game.h"
#include "fuzz/fuzz_support.h"

namespace {
using fuzzing::check;

using Report = std::pair<std::string, std::string>;
constexpr const char* kMethods[] = {"budan", "RewardSuccess", "buySuccess"};
constexpr std::string_view kMark = "fuzz-mark";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      fields.emplace_back();
    else
      fields.back().push_back(static_cast<char>(data[i]));
  }
  if (fields.size() > 16) return 0;
  fields.resize(std::max<size_t>(fields.size(), 6));

  std::vector<std::string> said;
  engine::ScopedLogSink sink([&said](std::string_view channel, std::string_view text) {
    if (channel.empty() || channel == "script") said.emplace_back(text);
  });
  fuzzing::BootedGame game("health", 8);

  app::Options options;
  options.channel = fields[0];
  options.prefs = fields[1];
  options.assets = fields[2];
  const std::vector<std::string> header = app::recordingHeader(options, 42, fields[3]);
  std::ostringstream out;
  std::vector<Report> sent;
  {
    app::SessionRecorder recorder(game.engine, out, header);
    for (size_t i = 5; i < fields.size(); ++i) {
      // Only budan takes a text; the others are written with theirs all the same.
      sent.emplace_back(kMethods[i % 3], fields[i]);
      recorder.hostReport(sent.back().first, sent.back().second);
    }
    recorder.finish();
  }
  const std::string recording = out.str();
  std::istringstream lines(recording);
  size_t n = 0;
  for (std::string line; std::getline(lines, line); ++n) {
    check(line.find('\r') == std::string::npos);
    if (n < header.size()) check(line.rfind("#", 0) == 0);
  }

  std::vector<Report> got;
  app::ScriptRunner runner(game.loop, [&got](const std::string& method, const std::string& text) {
    got.emplace_back(method, text);
  });
  std::istringstream script(recording);
  check(runner.run(script) == 0);
  check(got == sent);

  // An object's name, in the selector the recorder writes for a press on it.
  engine::Scene* scene = game.engine.activeScene();
  if (!scene || scene->roots().empty()) return 0;
  engine::GameObject& object = *scene->roots()[0];
  object.name = fields[4];
  object.tag = std::string(kMark);
  const std::string sel = app::objectSelector(game.engine, object);
  if (sel.empty()) return 0;
  check(sel.find('\n') == std::string::npos);
  said.clear();
  std::istringstream get("get " + sel + " tag\n");
  check(runner.run(get) == 0);
  check(!said.empty() && said.back() == engine::Log::escaped(sel + ".tag = " + std::string(kMark)));
  return 0;
}
