// The shared random generator: seedable, the same sequence on every platform for a seed.
#pragma once

#include <cstdint>

namespace engine {

/// One process-wide generator (xoshiro128**), seeded from the clock unless `seed` is called.
class Random {
 public:
  static void seed(uint64_t s);
  /// Uniform integer in [minInclusive, maxExclusive), unbiased (no modulo skew); returns min when
  /// the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [min, max].
  static float Range(float minInclusive, float maxInclusive);
  /// Raw 32 bits.
  static uint32_t next();
};

}  // namespace engine
