// Runs the fridgefill program in-process on a script and collects its output lines.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "tests/support/line_log.h"

namespace testing_support {

/// Output of one run: exit status, every output line ("[info] ..." or plain answers), stderr.
struct RunResult : LineLog {
  int status = 0;
  std::string out;  ///< --help/--version text
  std::string err;  ///< usage errors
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
/// Runs the program with exactly `args` (no defaults added). A headless run with `--host sim` and
/// a `--prefs` file is made again, in a process of its own, with `--host jvm` (the Java host over
/// JNI) from a copy of the save as it was, and must give the same status and lines (a failure of
/// the test otherwise); FF_NO_JVM_PARITY in the environment leaves that out.
RunResult runArgs(const std::vector<std::string>& args, const std::string& stdinText = "");
/// The same, with `in` as standard input.
RunResult runArgs(const std::vector<std::string>& args, std::istream& in);
/// The run in this process only.
RunResult runArgsInProcess(const std::vector<std::string>& args, std::istream& in);

}  // namespace testing_support
