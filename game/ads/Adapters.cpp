#include "game/ads/Adapters.h"

#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"

const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::open: return "open";
    case AdFormat::banner: return "banner";
    case AdFormat::mrec: return "mrec";
    case AdFormat::interstitial: return "interstitial";
    case AdFormat::rewarded: return "rewarded";
  }
  return "open";
}

namespace {
AdapterAdmob* Admob() {
  Mng* m = Mng::ins();
  return m ? m->admob.get() : nullptr;
}
}  // namespace

// Without a MAX banner or MREC of its own, MAX puts the AdMob fallback view in its place.
void AdapterMax::ShowBanner() {
  if (AdapterAdmob* a = Admob()) a->ShowBannerLow();
}
void AdapterMax::HideBanner() {
  if (AdapterAdmob* a = Admob()) a->HideBannerLow();
}
void AdapterMax::ShowMRec() {
  if (AdapterAdmob* a = Admob()) a->ShowMrecLow();
}
void AdapterMax::HideMRec() {
  if (AdapterAdmob* a = Admob()) a->HideMrecLow();
}

void AdapterMax::ShowInterstitialAd(std::function<void()> onShowed) {
  if (onShowed) onShowed();
}

void AdapterUnityAds::LoadInterstitialAd(const std::string& id, WalkId walk) {
  AdServices::Log("Interstitial Load Fail Unity: " + id + " (Unity Ads is not available here)");
  if (Mng* m = Mng::ins()) m->LoadInterstitialFail(walk);
}

void AdapterUnityAds::LoadRewardedAd(const std::string& id, WalkId walk) {
  AdServices::Log("Rewarded Load Fail Unity: " + id + " (Unity Ads is not available here)");
  if (Mng* m = Mng::ins()) m->LoadRewardedFail(walk);
}
