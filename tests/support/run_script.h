// Runs the fridgefill program in-process on a script and collects its output lines.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

/// Output of one run: exit status, every output line ("[info] ..." or plain answers), stderr.
struct RunResult {
  int status = 0;
  std::vector<std::string> lines;
  std::string out;  ///< --help/--version text
  std::string err;  ///< usage errors
  /// True when some line equals `line`.
  bool has(const std::string& line) const;
  /// Number of lines equal to `line`.
  int count(const std::string& line) const;
  /// The value printed after "PREFIX = " (first match), or "<missing>".
  std::string value(const std::string& prefix) const;
  /// Index of the first line equal to `line` at or after `from`, or -1.
  int indexOf(const std::string& line, int from = 0) const;
  /// All lines joined with newlines (for failure messages).
  std::string joined() const;
};

/// A temporary folder removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// Runs `fridgefill --headless --script - --prefs PREFS ARGS...` with `script` as standard input.
/// An empty `prefsFile` uses a fresh file in a temporary folder.
RunResult runScript(const std::string& script, std::vector<std::string> args = {},
                    const std::string& prefsFile = "");
/// Runs the program with exactly `args` (no defaults added).
RunResult runArgs(const std::vector<std::string>& args, const std::string& stdinText = "");

}  // namespace testing_support
