// What the ads service tells a window that pictures its ads over the game.
#pragma once

namespace engine {

/// Pictures the ads a stand-in ads service shows (a window backend does, on the desktop). The
/// pictures are the overlay's own: the game does not wait for them, and nothing of them is
/// logged or saved.
class AdsOverlay {
 public:
  virtual ~AdsOverlay() = default;
  /// An interstitial was just shown.
  virtual void interstitialShown() = 0;
};

}  // namespace engine
