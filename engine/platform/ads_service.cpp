// The desktop advertising stand-in: readiness from a setting, one line per request.
#include "engine/platform/ads_service.h"

#include "engine/platform/log.h"

namespace engine {

void DesktopAds::cacheInterstitial() {
  Log::line("ads", "cache interstitial");
  if (fills_) interstitialReady_ = true;
}

void DesktopAds::cacheRewardedVideo() {
  Log::line("ads", "cache rewarded");
}

void DesktopAds::showInterstitial() {
  if (!interstitialReady_) return;
  interstitialReady_ = false;
  ++shown_;
  Log::line("ads", "show interstitial");
  if (overlay_) overlay_->interstitialShown();
}

}  // namespace engine
