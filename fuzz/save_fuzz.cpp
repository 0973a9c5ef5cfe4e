// Fuzzes the save file: the input is the whole file the SQLite preference store opens. Whatever
// it holds, the store opens it without a crash, reads, takes writes, closes, and opened again
// reads back what it wrote; a file it cannot use is moved aside with an "[error]" line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "fuzz/fuzz_support.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"

namespace {
using fuzzing::check;

std::filesystem::path folder() {
  static const std::filesystem::path dir = fuzzing::scratchFolder("save");
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return 0;
  const std::filesystem::path dir = folder();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  const std::string file = (dir / "prefs.db").string();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  int errors = 0;
  engine::ScopedLogSink sink([&errors](std::string_view channel, std::string_view) {
    if (channel == "error") ++errors;
  });
  {
    engine::SqlitePrefStore store(file);
    // Whatever the file held, reads answer.
    (void)store.getInt("Coins", 0);
    (void)store.getString("Language", "");
    (void)store.hasKey("Current_Level");
    if (!store.movedAsidePath().empty()) check(errors > 0);  // a damaged file is reported
    store.setInt("Coins", 1234);
    store.setString("fuzz \xe2\x9c\x93", std::string("one\0two", 7));
    store.setInt("Current_Level", 7);
    check(store.getInt("Coins") == 1234);
    check(store.writable());
  }
  {
    engine::SqlitePrefStore again(file);
    check(again.movedAsidePath().empty());
    check(again.getInt("Coins") == 1234);
    check(again.getString("fuzz \xe2\x9c\x93") == std::string("one\0two", 7));
    check(again.getInt("Current_Level") == 7);
  }
  std::filesystem::remove_all(dir, ec);
  return 0;
}
