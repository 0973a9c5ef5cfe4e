// Measures what a preference read and a durable preference write cost the game.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "ports/prefs_sqlite/sqlite_pref_store.h"

namespace {

namespace fs = std::filesystem;

// Reads are served from memory, so a lookup among a typical number of entries is what matters.
void BM_PrefRead(benchmark::State& state) {
  engine::SqlitePrefStore store("");
  for (int i = 0; i < 64; ++i) store.setInt("level " + std::to_string(i) + " best", i);
  store.setInt("coins", 250);
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("coins"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefRead);

// Each iteration is one committed, synced write, so the time is dominated by the disk flush.
void BM_PrefDurableWrite(benchmark::State& state) {
  std::string folder = (fs::temp_directory_path() / "ff_prefs_bench_XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  {
    engine::SqlitePrefStore store((fs::path(folder) / "prefs.db").string());
    if (!store.writable()) state.SkipWithError("the preference file cannot be written");
    int value = 0;
    for (auto _ : state) store.setInt("coins", ++value);
    if (!store.writable()) state.SkipWithError("a write failed");
    state.SetItemsProcessed(state.iterations());
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}
// Wall-clock time: the process mostly waits for the disk, which CPU time would not show.
BENCHMARK(BM_PrefDurableWrite)->UseRealTime();

}  // namespace
