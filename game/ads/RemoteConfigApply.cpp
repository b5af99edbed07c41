/*
 * Hands the fetched settings to the ad manager; a cap or switch that is absent leaves the
 * manager's current value in force.
 */
#include "game/ads/RemoteConfigApply.h"

#include "game/ads/Mng.h"
#include "game/services/MngFirebase.h"

void ApplyRemoteAdConfig(Mng& mng, const RemoteAdConfig& c) {
  if (c.timeCappingInterstitial) mng.remote.timeCappingInterstitial = *c.timeCappingInterstitial;
  if (c.isShowAds) mng.remote.isShowAds = *c.isShowAds;
  mng.ConfigId(c.nativeAds, c.openAds, c.bannerAds, c.mrecAds, c.interstitialAds, c.rewardedAds, c.showOpenAd);
  mng.FixEcpm(c.fixEcpm);
}
