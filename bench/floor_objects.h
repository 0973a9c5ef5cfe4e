// Plain heap objects behind a virtual call: the floor of the component benchmarks.
#pragma once

namespace bench {

/// A minimal polymorphic object.
struct Ticker {
  virtual ~Ticker() = default;
  virtual void tick() = 0;
};

/// Allocates one ticker that counts on every call. It is defined in a file of its own, so the
/// compiler cannot see the class behind a call and must make a real virtual call, as the
/// engine's frame does for Update (a class it can see gets its call inlined after a guess).
Ticker* makeTicker();

}  // namespace bench
