// Fuzzes the level layout reader: any text must read without a crash or an exception, and every
// slot it keeps must be one the game can build (a known kind and compartment, a finite positive
// size, inside its shelf), every rack inside its compartment; every fault names the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "game/play/level_data.h"

namespace {

using fuzzing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::LevelData level;
  try {
    level = game::parseLevel(text, "fuzz.json");
  } catch (...) {
    std::abort();  // the reader must never throw
  }
  for (const game::SlotSpec& s : level.slots) {
    check(static_cast<int>(s.kind) >= 0 && static_cast<int>(s.kind) < game::kItemKindCount);
    check(static_cast<int>(s.compartment) >= 0 &&
          static_cast<int>(s.compartment) < game::kCompartmentCount);
    check(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.w) && std::isfinite(s.h));
    check(s.w > 0 && s.h > 0);
    const game::CompartmentTraits& shelf = game::traits(s.compartment);
    const float tol = game::kShelfTolerance * 2;
    check(std::abs(s.x) + s.w / 2 <= shelf.width / 2 + tol);
    check(std::abs(s.y) + s.h / 2 <= shelf.height / 2 + tol);
  }
  for (const game::RackSpec& r : level.racks) {
    check(static_cast<int>(r.compartment) >= 0 &&
          static_cast<int>(r.compartment) < game::kCompartmentCount);
    check(std::isfinite(r.height));
    check(std::abs(r.height) < game::traits(r.compartment).height / 2);
  }
  for (const std::string& f : level.faults) check(f.rfind("fuzz.json: ", 0) == 0);
  return 0;
}
