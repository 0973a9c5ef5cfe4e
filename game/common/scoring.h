// The scoring rules of a level, shared by the HUD that scores it and the solver that checks the
// layouts against it.
#pragma once

namespace game {

/// Items in each kind's basket: at most this many placements of a kind.
inline constexpr int kBasketItems = 9;

/// A kind's placed count at the first and at the second threshold adds `kPoints` each, up to
/// `kFullMarks`; `kKindsForNext` kinds past their first threshold show the next-level button; a
/// level ends won at `kWinAt` or more.
inline constexpr int kFirstThreshold = 5, kSecondThreshold = 9;
inline constexpr int kPoints = 10, kFullMarks = 100;
inline constexpr int kKindsForNext = 4;
inline constexpr int kWinAt = 50;

static_assert(kFirstThreshold < kSecondThreshold && kSecondThreshold <= kBasketItems,
              "both thresholds can be reached with one basket");

}  // namespace game
