// The advertising service: interstitial and rewarded-video ads at one default placement.
#pragma once

#include "engine/ports/ads_overlay.h"

namespace engine {

/// An advertising service. Nothing the game asks of it is waited for, except the readiness answer.
class AdsService {
 public:
  virtual ~AdsService() = default;
  /// Asks for an interstitial to be fetched and kept ready.
  virtual void cacheInterstitial() = 0;
  /// Asks for a rewarded video to be fetched and kept ready.
  virtual void cacheRewardedVideo() = 0;
  /// True when an interstitial can be shown now.
  virtual bool isInterstitialReady() const = 0;
  /// Shows the ready interstitial (it is used up); does nothing when none is ready.
  virtual void showInterstitial() = 0;
  /// Tells `overlay` (null: nobody) of each interstitial it shows, when it shows none of its own.
  virtual void setOverlay(AdsOverlay* /*overlay*/) {}
};

/// The desktop stand-in. With `fills` set an interstitial is ready once it has been cached,
/// otherwise never. Prints "[ads] cache interstitial", "[ads] cache rewarded" and
/// "[ads] show interstitial"; each shown one is reported to the overlay (a window draws it as a
/// closable card).
class DesktopAds final : public AdsService {
 public:
  explicit DesktopAds(bool fills) : fills_(fills) {}

  void cacheInterstitial() override;
  void cacheRewardedVideo() override;
  bool isInterstitialReady() const override { return interstitialReady_; }
  void showInterstitial() override;
  void setOverlay(AdsOverlay* overlay) override { overlay_ = overlay; }

  /// Counts shown interstitials (for a window backend's card and for tests).
  int shownCount() const { return shown_; }

 private:
  bool fills_;
  bool interstitialReady_ = false;
  int shown_ = 0;
  AdsOverlay* overlay_ = nullptr;
};

}  // namespace engine
