// The game-state codes: where the player is, as the host hears it. The numbers go to the host
// and stand in the reward panels' `panelState`, so they never change.
#pragma once

namespace game::state {

inline constexpr int kMainMenu = 1;            ///< the main menu shown (also the free-coins panel)
inline constexpr int kPlayStarted = 2;         ///< the fridge door opened
inline constexpr int kLevelSelect = 3;         ///< level select shown (also the unlock panel)
inline constexpr int kResumedBeforeStart = 4;  ///< play resumed before the door was opened
inline constexpr int kSettings = 5;            ///< the settings shown
inline constexpr int kResumed = 5;             ///< play resumed after the door was opened
inline constexpr int kPaused = 6;              ///< play paused
inline constexpr int kLevelOver = 7;           ///< the accuracy panel shown at a level's end

}  // namespace game::state
