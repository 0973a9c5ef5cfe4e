// One soak run: the game played at random for a number of frames on one save, every frame
// checked against the rules that must always hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace soak {

/// What one soak run plays.
struct ChildConfig {
  uint64_t seed = 1;    ///< everything the run does follows from it
  long frames = 10000;  ///< frames to play (over as many launches as the game's own quits need)
  std::string prefs;    ///< the save (an SQLite file); it is played on, not reset
  std::string assets;   ///< the resources folder
  /// Where the run reports its writes and its progress, one line each (see soak.cpp); -1: none.
  int reportFd = -1;
  bool verbose = false;  ///< print the game's own lines too
  /// A fault put in on purpose, to show the soak catches it: "lower-coins" (a line lowers the
  /// saved "Coins" once the run is some frames in), "lose-save" (every fifth preference write
  /// is acknowledged without being made). "" for none.
  std::string inject;
};

/// Exit statuses of a run.
inline constexpr int kRunPassed = 0;
inline constexpr int kRunViolation = 3;  ///< a rule broke; the message is on stderr
inline constexpr int kRunBadSave = 4;    ///< the save could not be opened for writing

/// Plays the run. A broken rule stops it at once with a message on stderr naming the frame, the
/// seed and the last inputs. `framesPlayed`, when given, receives the frames played.
int runChild(const ChildConfig& config, long* framesPlayed = nullptr);

/// The line a pipe report carries a key or a string value in: lower-case hex of its bytes.
std::string hex(const std::string& bytes);
std::string unhex(const std::string& text);

}  // namespace soak
