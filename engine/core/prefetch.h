// Hints that memory is about to be read, for passes over objects that lie all over the heap.
#pragma once

namespace engine {

/// Asks the cache for the `lines` 64-byte lines from `p` on; it changes nothing else.
inline void prefetch(const void* p, int lines = 1) {
  const char* c = static_cast<const char*>(p);
  for (int i = 0; i < lines; ++i) __builtin_prefetch(c + 64 * i);
}

}  // namespace engine
