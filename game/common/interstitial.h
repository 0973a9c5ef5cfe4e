// The interstitial step between levels.
#pragma once

namespace game {

/// If the advertising service has an interstitial ready, shows it and then asks for another to be
/// cached; otherwise does nothing. Nothing waits for the ad to close.
void InterstitialStep();

}  // namespace game
