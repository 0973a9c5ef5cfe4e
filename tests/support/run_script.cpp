// In-process runs of the program with captured output.
#include "tests/support/run_script.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/app.h"
#include "engine/platform/log.h"

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ff-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer; /tmp/ff-test-XXXXXX
  // becomes something like /tmp/ff-test-a1B2c3.
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

RunResult runArgs(const std::vector<std::string>& args, const std::string& stdinText) {
  std::istringstream in(stdinText);
  return runArgs(args, in);
}

RunResult runArgs(const std::vector<std::string>& args, std::istream& in) {
  RunResult r;
  // The sink writes into r by reference, so r is declared first and outlives it.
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
