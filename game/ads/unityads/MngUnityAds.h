#pragma once
// The Unity Ads adapter: the waterfall's Unity Ads interstitial and rewarded placements and one
// fallback interstitial placement (idInterstitialLow), which the manager and the MAX adapter show
// at the end of their fallback chains. Its three ads are FullScreenSlots; the three listener
// classes turn the SDK's listener interfaces into plain callbacks.
//
// As the network does it: a show completes whatever its completion state (a skipped rewarded ad
// still grants its reward); the revenue reported is the list entry's configured revenue (the
// fallback's is always 0.000001); a show that fails is logged and leaves the placement loaded and
// the skip of the next resume ad set. A waterfall interstitial load before the SDK is ready fails
// through at once; a rewarded load is tried regardless.
#include <functional>
#include <string>

#include "game/ads/Adapters.h"
#include "game/ads/FullScreenSlot.h"
#include "sdk/unityads/Advertisement.h"

/// The initialisation listener: `callback` once the SDK is ready.
class UnityInitializedListener : public unityads::IUnityAdsInitializationListener {
 public:
  std::function<void()> callback;
  void OnInitializationComplete() override;
  void OnInitializationFailed(unityads::UnityAdsInitializationError error, const std::string& message) override;
};

/// Load and show listener of interstitial placements (rewarded shows use it too).
class UnityInterstitialListener : public unityads::IUnityAdsLoadListener, public unityads::IUnityAdsShowListener {
 public:
  std::function<void()> onLoaded, onFailed, onComplete;
  std::function<void()> onShowFailed;  ///< the manager counts the ad gone (no other callback runs)
  void OnUnityAdsAdLoaded(const std::string& placementId) override;
  void OnUnityAdsFailedToLoad(const std::string& placementId, unityads::UnityAdsLoadError error, const std::string& message) override;
  void OnUnityAdsShowFailure(const std::string& placementId, unityads::UnityAdsShowError error, const std::string& message) override;
  void OnUnityAdsShowStart(const std::string& placementId) override;
  void OnUnityAdsShowComplete(const std::string& placementId, unityads::UnityAdsShowCompletionState state) override;
};

/// Load listener of rewarded placements: the same, with no analytics at the show's start.
class UnityRewaredlListener : public UnityInterstitialListener {
 public:
  void OnUnityAdsShowStart(const std::string&) override {}
};

class MngUnityAds : public AdapterUnityAds {
 public:
  // ---- scene data ----
  std::string unityId;            ///< the Unity Ads game id
  std::string idInterstitialLow;  ///< placement of the fallback interstitial

  // ---- state ----
  bool isInitialized = false;
  FullScreenSlot interstitial{AdFormat::interstitial, FullScreenSlot::Source::waterfall, "ShowInterAd: Unity"};
  FullScreenSlot interstitialLow{AdFormat::interstitial, FullScreenSlot::Source::own, "ShowInterAd: UnityLow",
                                 [this] { LoadInterstitialLowAd(); }};
  FullScreenSlot rewarded{AdFormat::rewarded, FullScreenSlot::Source::waterfall, "ShowRewardAd: Unity"};
  StatusAds statusInterstitial() const { return interstitial.status(); }
  StatusAds statusInterstitialLow() const { return interstitialLow.status(); }
  StatusAds statusRewarded() const { return rewarded.status(); }

  void DumpState(nlohmann::json& out) const override;

  // ---- the manager ----
  void Initialized() override;
  bool LoadAd(AdFormat format, const std::string& id, WalkId walk) override;
  bool ShowInterstitialAd(const DataIdAd& dataId) override;
  void LoadInterstitialLowAd() override;
  bool ShowInterstitialLowAd() override;
  bool ShowRewardedAd(const DataIdAd& dataId, std::function<void()> onReward, std::function<void()> onClose) override;

  /// The fallback interstitial's fixed revenue, in dollars.
  static constexpr double kLowRevenue = 0.000001;

 private:
  void Load(FullScreenSlot& slot, const std::string& id, WalkId walk, bool checkSdk);
  /// Shows a loaded slot. At the completion `first` runs before anything else (the reward), `last`
  /// after the manager has heard of the close (a fresh ad).
  bool Show(FullScreenSlot& slot, const std::string& id, double revenue, const char* format, std::function<void()> first,
            std::function<void()> last);
  static void Report(const std::string& id, double revenue, const char* format);
};
