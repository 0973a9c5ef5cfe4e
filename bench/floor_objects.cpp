// The floor's objects, out of sight of the loop that calls them.
#include "bench/floor_objects.h"

#include <benchmark/benchmark.h>

namespace bench {
namespace {
struct Counting final : Ticker {
  int n = 0;
  void tick() override { benchmark::DoNotOptimize(++n); }
};
}  // namespace

Ticker* makeTicker() {
  return new Counting();
}

}  // namespace bench
