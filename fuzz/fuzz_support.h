// What every fuzz target shares: its checks, and a scratch folder of its own for files.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzing {

/// A broken rule ends the run at once, where libFuzzer keeps the input.
inline void check(bool ok) {
  if (!ok) std::abort();
}

/// A folder for this run of target `name` (made by the caller), in memory when the system
/// offers it: the targets' files are written and synced for every input.
inline std::filesystem::path scratchFolder(std::string_view name) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  return base / ("ff-" + std::string(name) + "-fuzz-" + std::to_string(getpid()));
}

}  // namespace fuzzing
