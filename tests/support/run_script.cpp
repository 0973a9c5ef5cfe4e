// In-process runs of the program with captured output.
#include "tests/support/run_script.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/app.h"
#include "engine/platform/log.h"

namespace testing_support {

bool RunResult::has(const std::string& line) const {
  return indexOf(line) >= 0;
}

int RunResult::count(const std::string& line) const {
  int n = 0;
  for (const auto& l : lines) n += l == line;
  return n;
}

std::string RunResult::value(const std::string& prefix) const {
  const std::string p = prefix + " = ";
  for (const auto& l : lines)
    if (l.rfind(p, 0) == 0) return l.substr(p.size());
  return "<missing>";
}

int RunResult::indexOf(const std::string& line, int from) const {
  for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
    if (lines[i] == line) return static_cast<int>(i);
  return -1;
}

std::string RunResult::joined() const {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ff-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

RunResult runArgs(const std::vector<std::string>& args, const std::string& stdinText) {
  RunResult r;
  engine::ScopedLogSink sink([&](std::string_view channel, std::string_view text) {
    std::string line;
    if (!channel.empty()) line = "[" + std::string(channel) + "] ";
    line += text;
    r.lines.push_back(std::move(line));
  });
  std::istringstream in(stdinText);
  std::ostringstream out, err;
  r.status = app::run(args, in, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

RunResult runScript(const std::string& script, std::vector<std::string> args,
                    const std::string& prefsFile) {
  TempDir dir;
  std::vector<std::string> all = {"--headless", "--script", "-", "--prefs",
                                  prefsFile.empty() ? dir.file("prefs.db") : prefsFile};
  all.insert(all.end(), args.begin(), args.end());
  return runArgs(all, script);
}

}  // namespace testing_support
