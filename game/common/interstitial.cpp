// The interstitial step on the engine's advertising service.
#include "game/common/interstitial.h"

#include "engine/core/engine.h"
#include "engine/platform/ads_service.h"

namespace game {

void InterstitialStep() {
  engine::AdsService& ads = engine::Engine::current().ads();
  if (!ads.isInterstitialReady()) return;
  ads.showInterstitial();
  ads.cacheInterstitial();
}

}  // namespace game
