// Counts heap allocations made by this program, so a benchmark can show a frame makes none.
#pragma once

#include <cstdint>

namespace bench {

/// Allocations (operator new, any form) since the program started.
uint64_t allocations();

}  // namespace bench
