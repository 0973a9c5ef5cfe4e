// Real time turned into the engine's frames of 1/60 s, for a window that plays in real time.
#pragma once

namespace common {

/// Real time turned into engine frames of 1/60 s: a refresh gets as many frames as the time
/// since the last one allows (none, one, or a few after a slow refresh). A longer stall runs at
/// most kMaxFrames and drops the rest, so a slow machine does not fall further and further
/// behind. The first refresh gets a frame at once.
class FramePacer {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMaxFrames = 4;
  /// Refresh intervals this close to a whole number of steps count as exactly that many: the
  /// display's clock and ours only differ by jitter.
  static constexpr double kSnap = 0.0005;
  /// Frames due after `elapsed` more seconds of real time.
  int advance(double elapsed);
  /// Seconds until the next frame is due.
  double untilNext() const { return kStep - owed_ > 0 ? kStep - owed_ : 0; }

 private:
  double owed_ = kStep;
};

}  // namespace common
