// The advertising stand-in and the interstitial step between levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ads_service.h"
#include "game/common/interstitial.h"
#include "tests/game/publisher_world.h"

namespace {
using publisher_test::World;

struct AdsCase {
  const char* name;
  bool fills;
  bool cacheFirst;
  std::vector<std::string> lines;  ///< the [ads] lines of one interstitial step
};

class InterstitialStep : public ::testing::TestWithParam<AdsCase> {};

// The service is replaced before the step runs, and fills decides whether a cached ad becomes
// ready. The step asks for the next ad only after showing one.
TEST_P(InterstitialStep, ShowsAReadyAdThenCachesTheNextOtherwiseDoesNothing) {
  const AdsCase& c = GetParam();
  World w({});
  w.engine.setAds(std::make_unique<engine::DesktopAds>(c.fills));
  if (c.cacheFirst) w.engine.ads().cacheInterstitial();
  // Caching logs a line of its own, which must not count as the step's.
  w.lines.clear();
  game::InterstitialStep();
  EXPECT_EQ(w.linesWith("[ads]"), c.lines);
}

// With nothing ready the step logs nothing at all, not even a cache request, whether no ad was
// asked for or the request was not filled.
INSTANTIATE_TEST_SUITE_P(
    Publisher, InterstitialStep,
    ::testing::Values(
        AdsCase{
            "ReadyAndCached", true, true, {"[ads] show interstitial", "[ads] cache interstitial"}},
        AdsCase{"ReadyButNeverCached", true, false, {}}, AdsCase{"NeverFills", false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Works on its own service object; the world is there to capture the log. A rewarded video does
// not make an interstitial ready, and the second show neither logs nor counts, so the shown count
// stays at 1.
TEST(PublisherAds, AnInterstitialIsUsedUpByShowingAndRefilledByTheNextCache) {
  engine::DesktopAds ads(true);
  World w({});
  EXPECT_FALSE(ads.isInterstitialReady());
  ads.cacheRewardedVideo();
  EXPECT_FALSE(ads.isInterstitialReady());
  ads.cacheInterstitial();
  EXPECT_TRUE(ads.isInterstitialReady());
  ads.showInterstitial();
  EXPECT_FALSE(ads.isInterstitialReady());
  ads.showInterstitial();  // nothing ready: nothing shown
  EXPECT_EQ(ads.shownCount(), 1);
  EXPECT_EQ(w.linesWith("[ads]"),
            (std::vector<std::string>{"[ads] cache rewarded", "[ads] cache interstitial",
                                      "[ads] show interstitial"}));
}

}  // namespace
