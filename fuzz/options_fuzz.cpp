// Fuzzes the command line: the input split at NUL bytes is the argument list. Any arguments
// parse or are refused with a message, and the options a recording writes back (each replayed
// option that differs from its default, as the command line takes it) parse again to the same
// values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz/fuzz_support.h"

namespace {
using fuzzing::check;

/// Each replayed option whose value differs from the default, as NAME VALUE, from `o` (what a
/// recording's replay line holds).
std::vector<std::string> writtenBack(const app::Options& o) {
  static const app::Options defaults;
  std::vector<std::string> args;
  for (const app::OptionRow& row : app::optionTable()) {
    if (!row.written || row.written(o) == row.written(defaults)) continue;
    args.emplace_back(row.name);
    args.push_back(row.written(o));
  }
  return args;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  if (args.size() > 64) return 0;
  std::string error;
  const std::optional<app::Options> parsed = app::parseOptions(args, error);
  if (!parsed) {
    check(!error.empty());
    return 0;
  }
  const std::vector<std::string> back = writtenBack(*parsed);
  std::string again;
  const std::optional<app::Options> reparsed = app::parseOptions(back, again);
  check(reparsed.has_value());
  check(writtenBack(*reparsed) == back);
  return 0;
}
