#pragma once
// What the waterfall manager (Mng) calls on each ad network's adapter. Each network has its own
// interface because each offers different operations; the MAX, Mintegral and Unity Ads ones have
// null defaults that never fill, so the manager's walks run through to AdMob until those adapters
// exist. An adapter is a component on the manager's object tree and reaches the manager through
// Mng::ins(). Its full-screen ads go through FullScreenSlot (game/ads/FullScreenSlot.h), which
// holds what every network does at each step.
//
// Walks: every waterfall load the manager starts carries the walk it belongs to (WalkId). The
// adapter hands it back with the result (Mng::LoadAdLoaded / LoadAdFail(format, walk)) and drops
// a result whose walk has since restarted (Mng::IsCurrentWalk).
//
// Calls into an adapter come on the main thread; an adapter's Show... that returns true held a
// ready ad and started showing it. Reward and close callbacks run in later frames.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "game/ads/DataIdAd.h"

enum class AdFormat { open, banner, mrec, interstitial, rewarded };
constexpr int kAdFormats = 5;
constexpr AdFormat kAllAdFormats[kAdFormats] = {AdFormat::open, AdFormat::banner, AdFormat::mrec, AdFormat::interstitial,
                                                AdFormat::rewarded};
/// "open", "banner", ... (dumps).
const char* AdFormatName(AdFormat f);
/// "App open", "Banner", "Mrec", "Interstitial", "Rewarded" (the start of log lines).
const char* AdFormatTitle(AdFormat f);
using WalkId = uint32_t;

/// A network whose units stand in the waterfall lists (AdMob, Unity Ads).
class WaterfallNetwork : public Component {
 public:
  /// Starts loading unit `id` for `format`'s walk `walk`; false when this network serves no such
  /// format, and the walk moves on.
  virtual bool LoadAd(AdFormat format, const std::string& id, WalkId walk) = 0;
};

/// AdMob (game/ads/admob/MngAdmob).
class AdapterAdmob : public WaterfallNetwork {
 public:
  virtual void Initialized() = 0;
  virtual bool ShowOpenAds() = 0;
  virtual bool ShowOpenAdsLow() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowMrec() = 0;
  virtual void HideMrec() = 0;
  virtual bool ShowInterstitialAd(const std::string& id) = 0;
  virtual bool ShowInterstitialAdLow() = 0;
  virtual void LoadInterstitialAdLow() = 0;
  virtual bool ShowRewardedAd(const std::string& id, std::function<void()> onReward) = 0;
  /// The fallback banner and MREC, which the MAX adapter puts on screen in place of its own.
  virtual void ShowBannerLow() = 0;
  virtual void HideBannerLow() = 0;
  virtual void ShowMrecLow() = 0;
  virtual void HideMrecLow() = 0;
  /// Screen pixels its banners (the fallback one too) cover now; 0 when none is on screen.
  virtual float BannerHeightOnScreen() const { return 0; }
};

/// AppLovin MAX: a bidding source. The null adapter holds nothing and, like MAX without its own
/// banner or MREC, puts the AdMob fallback banner and MREC on screen in their place.
class AdapterMax : public Component {
 public:
  bool isBannerLoaded = false;
  double revenueBanner = 0;       ///< US dollars per impression
  bool isMrecLoaded = false;
  double revenueMrec = 0;
  double revenueInterstitial = 0;
  double revenueRewarded = 0;

  virtual void Initialized() {}
  virtual void ShowBanner();
  virtual void HideBanner();
  virtual void ShowMRec();
  virtual void HideMRec();
  virtual bool IsInterstitialLoaded() { return false; }
  /// `onShowed` runs in every case, as the real adapter's fallback chain guarantees.
  virtual void ShowInterstitialAd(std::function<void()> onShowed);
  virtual bool IsRewardedAdLoaded() { return false; }
  virtual void ShowRewardedAd(std::function<void()> /*onReward*/) {}
  /// The connectivity guard's reload when the network returns.
  virtual void LoadAllAd() {}
  /// Screen pixels its own banner covers now.
  virtual float BannerHeightOnScreen() const { return 0; }
};

/// One Mintegral slot as the manager reads it; eCPM in US dollars per thousand impressions.
struct SlotMintegral {
  std::string id;
  double ecpm = 0;
  int isLoaded = -1;  ///< 0 ready
};

/// Mintegral: a bidding source; the null adapter has no ready slot.
class AdapterMintegral : public Component {
 public:
  virtual void Initialize() {}
  virtual std::optional<SlotMintegral> GetBannerAd() { return std::nullopt; }
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
  virtual float BannerHeightOnScreen() const { return 0; }
  virtual std::optional<SlotMintegral> GetInterstitialAd() { return std::nullopt; }
  virtual void ShowInterstitialAd(const SlotMintegral& /*interstitial*/) {}
  virtual bool ShowInterstitialLowAd() { return false; }
  virtual std::optional<SlotMintegral> GetRewardedAd() { return std::nullopt; }
  virtual void ShowRewardedAd(const SlotMintegral& /*rewarded*/, std::function<void()> /*onReward*/) {}
};

/// Unity Ads: waterfall interstitials and rewarded ads. The null adapter behaves as the real one on
/// a platform the SDK does not support: every load fails at once.
class AdapterUnityAds : public WaterfallNetwork {
 public:
  virtual void Initialized() {}
  bool LoadAd(AdFormat format, const std::string& id, WalkId walk) override;
  virtual bool ShowInterstitialAd(const DataIdAd& /*dataId*/) { return false; }
  virtual void LoadInterstitialLowAd() {}
  virtual bool ShowInterstitialLowAd() { return false; }
  virtual bool ShowRewardedAd(const DataIdAd& /*dataId*/, std::function<void()> /*onReward*/, std::function<void()> /*onClose*/) {
    return false;
  }
};
