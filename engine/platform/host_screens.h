// The host's own screens, as a desktop window pictures them for a simulated host.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// A screen the host shows over the game on a phone.
enum class HostScreen {
  Tip,        ///< a short text that shows for a moment, then goes
  Video,      ///< a rewarded video
  Privacy,    ///< the privacy notice
  MoreGames,  ///< the page of the publisher's other games
  Exit,       ///< the question whether to leave the game
};

/// Pictures the host's screens (a window backend does, on the desktop). The pictures are the
/// picturer's own: the game does not wait for them, and nothing of them is logged or saved.
class HostScreens {
 public:
  virtual ~HostScreens() = default;
  /// Shows `screen` (`text`: a tip's text). `finished` runs when it ends the way that completes
  /// the host's request (a video played to its end, the exit confirmed); a screen dismissed
  /// otherwise runs nothing. A screen shown replaces an earlier one of the same place.
  virtual void showHostScreen(HostScreen screen, std::string text,
                              std::function<void()> finished) = 0;
  /// Takes `screen`'s picture away, if it shows, without running its `finished`: the host's
  /// request was completed another way (a script delivered the video's report).
  virtual void closeHostScreen(HostScreen screen) = 0;
};

}  // namespace engine
