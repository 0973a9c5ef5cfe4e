// xoshiro128** with splitmix64 seeding; unbiased integer ranges by rejection.
#include "engine/platform/random.h"

#include <chrono>

namespace engine {
namespace {

// Both Random::Range overloads draw through Random::next, which advances one process-wide state,
// so an extra draw anywhere changes what later callers get. The clock fills that state on first
// use; after Random::seed overwrites it, the same order of calls replays the same values.
struct State {
  uint32_t s[4];
};

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void fill(State& st, uint64_t seed) {
  uint64_t a = splitmix(seed), b = splitmix(seed);
  st.s[0] = static_cast<uint32_t>(a);
  st.s[1] = static_cast<uint32_t>(a >> 32);
  st.s[2] = static_cast<uint32_t>(b);
  st.s[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would stay zero for good, since next only shifts, rotates and xors it.
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

State& state() {
  static State st = [] {
    State s{};
    fill(s, static_cast<uint64_t>(
                std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return s;
  }();
  return st;
}

uint32_t rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::seed(uint64_t s) {
  fill(state(), s);
}

uint32_t Random::next() {
  uint32_t* s = state().s;
  const uint32_t result = rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  return result;
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Largest multiple of span within 2^32; higher draws are retried so no remainder is favoured.
  // Span 6 gives 4294967292, rejecting four values.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do r = next();
  while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float Random::Range(float lo, float hi) {
  // Keeps 24 bits, which a float holds exactly.
  const float unit = static_cast<float>(next() >> 8) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * unit;
}

}  // namespace engine
