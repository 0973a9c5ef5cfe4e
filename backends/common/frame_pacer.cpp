// The frame pacer: refresh intervals into whole frames, with jitter snapped and stalls capped.
#include "backends/common/frame_pacer.h"

#include <cmath>

namespace common {

int FramePacer::advance(double elapsed) {
  if (!(elapsed > 0)) elapsed = 0;  // a clock that stood still or went back, or NaN
  const double whole = std::round(elapsed / kStep);
  if (whole >= 1 && std::fabs(elapsed - whole * kStep) < kSnap) elapsed = whole * kStep;
  owed_ += elapsed;
  // A hair of slack so that owing exactly n steps (after float sums) runs n frames.
  int frames = static_cast<int>(std::floor((owed_ + 1e-9) / kStep));
  if (frames > kMaxFrames) {
    owed_ = 0;
    return kMaxFrames;
  }
  owed_ -= frames * kStep;
  if (owed_ < 0) owed_ = 0;
  return frames;
}

}  // namespace common
