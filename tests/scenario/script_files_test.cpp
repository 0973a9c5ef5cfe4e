// The scenario scripts kept as files in tests/scripts/, which the browser build's tests run too:
// each runs headless on a fresh save with the options of its `# args:` line and must print
// exactly its NAME.out and end with the status of its `# exit status:` line (0 without one).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_script.h"

namespace {
namespace fs = std::filesystem;
using testing_support::runArgs;
using testing_support::TempDir;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

/// The words after `prefix` in the script's header lines (the `#` lines it starts with).
std::vector<std::string> header(const std::string& script, const std::string& prefix) {
  for (const std::string& l : lines(script)) {
    if (!l.starts_with("#")) break;
    if (!l.starts_with(prefix)) continue;
    std::vector<std::string> words;
    std::istringstream in(l.substr(prefix.size()));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }
  return {};
}

std::vector<std::string> scriptNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(FF_SCRIPT_FILES_DIR))
    if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ScriptFile : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptFile, PrintsItsOutputFileExactly) {
  const fs::path dir = FF_SCRIPT_FILES_DIR;
  const fs::path script = dir / (GetParam() + ".script"), expected = dir / (GetParam() + ".out");
  ASSERT_TRUE(fs::exists(expected)) << expected << " is missing (tests/scripts/make_outputs.sh)";
  const std::string text = readFile(script);
  const std::vector<std::string> status = header(text, "# exit status:");

  TempDir save;
  std::vector<std::string> args = {"--headless", "--script", script.string(), "--prefs",
                                   save.file("prefs.db")};
  for (const std::string& a : header(text, "# args:")) args.push_back(a);
  const auto r = runArgs(args);
  EXPECT_EQ(r.status, status.empty() ? 0 : std::stoi(status[0])) << r.err << r.joined();
  EXPECT_EQ(r.lines, lines(readFile(expected)));
}

// The list is read when the tests are listed: a new file joins without a change here.
INSTANTIATE_TEST_SUITE_P(Files, ScriptFile, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) { return info.param; });

TEST(ScriptFiles, TheFolderHoldsScripts) {
  EXPECT_GE(scriptNames().size(), 6u);
}

}  // namespace
