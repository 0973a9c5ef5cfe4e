// In-process runs of the program with captured output.
#include "tests/support/run_script.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/app.h"
#include "engine/platform/log.h"

#ifdef FF_JVM_PARITY
#include <gtest/gtest.h>

extern char** environ;
#endif

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ff-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer; /tmp/ff-test-XXXXXX
  // becomes something like /tmp/ff-test-a1B2c3.
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

#ifdef FF_JVM_PARITY
namespace {

bool has(const std::vector<std::string>& args, const std::string& word) {
  return std::find(args.begin(), args.end(), word) != args.end();
}

// The value after `option`, or null.
const std::string* valueOf(const std::vector<std::string>& args, const std::string& option) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == option) return &args[i + 1];
  return nullptr;
}

std::string readFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program (FF_FRIDGEFILL_BIN) run in a process of its own on `args` with `stdinText` as
// its input: its status and its output lines.
RunResult runProcess(const std::vector<std::string>& args, const std::string& stdinText,
                     const TempDir& dir) {
  RunResult r;
  const std::string inFile = dir.file("stdin"), outFile = dir.file("stdout"),
                    errFile = dir.file("stderr");
  std::ofstream(inFile, std::ios::binary) << stdinText;
  std::vector<std::string> argv = {FF_FRIDGEFILL_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  // Under AddressSanitizer the Java VM keeps its own SIGSEGV handler (it takes faults on
  // purpose), and what it holds at exit is not the game's leak (tests/support/jvm_lsan.supp).
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("ASAN_OPTIONS=") &&
        !std::string_view(*e).starts_with("LSAN_OPTIONS="))
      env.emplace_back(*e);
#if defined(__SANITIZE_ADDRESS__)
  env.push_back(FF_JVM_ASAN_OPTIONS);
  env.push_back(FF_JVM_LSAN_OPTIONS);
#endif
  std::vector<char*> cenv;
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(inFile.c_str(), O_RDONLY);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(readFile(outFile));
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  r.err = readFile(errFile);
  return r;
}

// A headless run with the simulated host is made again with the Java host, each in a process of
// its own (one Java VM a process), from a copy of the save as it was before the first run.
struct JvmParity {
  explicit JvmParity(const std::vector<std::string>& args) {
    const std::string* host = valueOf(args, "--host");
    const std::string* prefs = valueOf(args, "--prefs");
    if (!host || *host != "sim" || !prefs || !has(args, "--headless") || has(args, "--record") ||
        has(args, "--help") || has(args, "--version") || std::getenv("FF_NO_JVM_PARITY"))
      return;
    on = true;
    simPrefs = *prefs;
    jvmPrefs = dir.file("prefs.db");
    std::error_code ec;
    for (const char* tail : {"", "-wal", "-shm", "-journal"})
      if (std::filesystem::exists(simPrefs + tail, ec))
        std::filesystem::copy_file(simPrefs + tail, jvmPrefs + tail, ec);
    jvmArgs = args;
    for (size_t i = 0; i + 1 < jvmArgs.size(); ++i) {
      if (jvmArgs[i] == "--host") jvmArgs[i + 1] = "jvm";
      if (jvmArgs[i] == "--prefs") jvmArgs[i + 1] = jvmPrefs;
    }
  }

  void check(const RunResult& sim, const std::string& stdinText) {
    if (!on) return;
    RunResult jvm = runProcess(jvmArgs, stdinText, dir);
    // A line naming the save names the copy.
    for (std::string& line : jvm.lines)
      for (size_t at = line.find(jvmPrefs); at != std::string::npos; at = line.find(jvmPrefs))
        line.replace(at, jvmPrefs.size(), simPrefs);
    EXPECT_EQ(jvm.status, sim.status) << "--host jvm: " << jvm.err;
    EXPECT_EQ(jvm.lines, sim.lines)
        << "--host jvm printed other lines than --host sim; stderr: " << jvm.err;
  }

  bool on = false;
  TempDir dir;
  std::string simPrefs, jvmPrefs;
  std::vector<std::string> jvmArgs;
};

}  // namespace
#endif

RunResult runArgs(const std::vector<std::string>& args, const std::string& stdinText) {
  std::istringstream in(stdinText);
  return runArgs(args, in);
}

RunResult runArgs(const std::vector<std::string>& args, std::istream& in) {
#ifdef FF_JVM_PARITY
  // The input is read once here, so the Java host's run reads the same.
  JvmParity parity(args);
  if (parity.on) {
    std::string text(std::istreambuf_iterator<char>(in), {});
    std::istringstream again(text);
    RunResult sim = runArgsInProcess(args, again);
    parity.check(sim, text);
    return sim;
  }
#endif
  return runArgsInProcess(args, in);
}

RunResult runArgsInProcess(const std::vector<std::string>& args, std::istream& in) {
  RunResult r;
  engine::ScopedLogSink sink([&](std::string_view channel, std::string_view text) {
    r.lines.push_back(formatLine(channel, text));
  });
  std::ostringstream out, err;
  r.status = app::run(args, in, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

RunResult runScript(const std::string& script, std::vector<std::string> args,
                    const std::string& prefsFile) {
  // Lives until the run returns, then takes the default prefs.db with it; pass prefsFile to
  // inspect the saves afterwards.
  TempDir dir;
  std::vector<std::string> all = {"--headless", "--script", "-", "--prefs",
                                  prefsFile.empty() ? dir.file("prefs.db") : prefsFile};
  all.insert(all.end(), args.begin(), args.end());
  return runArgs(all, script);
}

}  // namespace testing_support
