/*
 * Holds the format names and the default behaviour of the MAX and Unity Ads adapters. MAX passes
 * its banner and MREC calls to the AdMob adapter found through the manager, while Unity Ads
 * reports each load it accepts as failed.
 */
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

const char* AdFormatTitle(AdFormat f) {
  switch (f) {
    case AdFormat::open: return "App open";
    case AdFormat::banner: return "Banner";
    case AdFormat::mrec: return "Mrec";
    case AdFormat::interstitial: return "Interstitial";
    case AdFormat::rewarded: return "Rewarded";
  }
  return "App open";
}

namespace {
// Looked up on each call, since the manager or its AdMob adapter may be absent; callers then do
// nothing.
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
  // The callback runs before this method returns.
  if (onShowed) onShowed();
}

bool AdapterUnityAds::LoadAd(AdFormat format, const std::string& id, WalkId walk) {
  if (format != AdFormat::interstitial && format != AdFormat::rewarded) return false;
  AdServices::Log(std::string(AdFormatTitle(format)) + " Load Fail Unity: " + id + " (Unity Ads is not available here)");
  // The failure reaches the manager before LoadAd returns, so the caller's walk may already have
  // changed by then.
  if (Mng* m = Mng::ins()) m->LoadAdFail(format, walk);
  return true;
}
