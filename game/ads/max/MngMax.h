#pragma once
// The MAX adapter: MAX bids beside the waterfall with one ad unit per format. It loads its
// interstitial and rewarded ad on its own and retries a failed load after 2, 4, 6, 8, 10 and then
// 12 s for every further attempt, without end; its banner and MREC load themselves inside the SDK.
// It reports the revenue of the ad it holds (0 while none is loaded) for the manager to weigh, and
// puts the AdMob fallback banner or MREC on screen in place of its own while that is not loaded.
//
// Sound forms kept here:
//   - the reward wait of a shown rewarded ad ends when the ad is hidden or fails to show, so a
//     reward of a later ad never reaches an earlier callback; a reward that arrived before the
//     hide is still granted, once;
//   - LoadAllAd cancels a pending retry before it starts a load, so retry chains never multiply;
//   - a banner or MREC load failure swaps in the AdMob fallback only while MAX holds that place on
//     screen, so it never draws a second banner beside another network's.
// The reward callback sets the game's time scale to 1, as the game has always done.
//
// Its interstitial and rewarded ad take the steps every network's full-screen ad takes
// (FullScreenSlot); ad unit ids and the stored form of the SDK key are settings (data/settings.json).
#include <functional>
#include <string>

#include "engine/time/Routine.h"
#include "game/ads/Adapters.h"
#include "game/ads/FullScreenSlot.h"
#include "sdk/max/MaxTypes.h"

class MngMax : public AdapterMax {
 public:
  // ---- settings ----
  std::string MaxSdkKey;  ///< the stored form of the SDK key (DataToKey)
  std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId, MRecAdUnitId;

  // ---- state ----
  int interstitialRetryAttempt = 0;  ///< consecutive failed interstitial loads
  int rewardedRetryAttempt = 0;
  bool isReward = false;    ///< the reward of the rewarded ad on screen has arrived
  bool isFirstAOA = true;   ///< no interstitial has loaded yet (the first one starts the rewarded loads)
  /// The steps every network's full-screen ad takes, for MAX's own two units.
  FullScreenSlot interstitial{AdFormat::interstitial, FullScreenSlot::Source::own, "ShowInterAd: Max", [this] { LoadInterstitial(); }};
  FullScreenSlot rewarded{AdFormat::rewarded, FullScreenSlot::Source::own, "ShowRewardAd: Max", [this] { LoadRewardedAd(); }};

  /// The SDK key from its stored form: the filler run taken out at its place, the rest read as
  /// Base64. "" (with a log line that shows nothing of the text) when the form is not one.
  static std::string DataToKey(const std::string& text);
  static constexpr const char* kKeyFiller = "Lr0x";
  static constexpr size_t kKeyFillerAt = 9;
  /// Seconds before the next load after `attempt` consecutive failures: 2 × min(6, attempt).
  static float RetryDelay(int attempt);

  void OnDestroy() override;
  void DumpState(nlohmann::json& out) const override;

  // ---- the manager ----
  void Initialized() override;
  void ShowBanner() override;
  void HideBanner() override;
  void ShowMRec() override;
  void HideMRec() override;
  bool IsInterstitialLoaded() override;
  void ShowInterstitialAd(std::function<void()> onShowed) override;
  bool IsRewardedAdLoaded() override;
  void ShowRewardedAd(std::function<void()> onReward) override;
  void LoadAllAd() override;
  float BannerHeightOnScreen() const override;

  void LoadInterstitial();
  void LoadRewardedAd();
  /// A rewarded ad's reward is awaited now.
  bool WaitingForReward() const { return static_cast<bool>(pendingReward_); }
  /// MAX (its own view or the AdMob fallback in its place) holds the banner / MREC place now.
  bool BannerOnScreen() const { return bannerOnScreen_; }
  bool MrecOnScreen() const { return mrecOnScreen_; }

 private:
  void OnSdkInitialized(maxsdk::SdkConfiguration config);
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void InitializeMRecAds();

  void OnInterstitialLoaded(std::string id, maxsdk::AdInfo info);
  void OnInterstitialLoadFailed(std::string id, maxsdk::ErrorInfo error);
  void OnInterstitialDisplayFailed(std::string id, maxsdk::ErrorInfo error, maxsdk::AdInfo info);
  void OnInterstitialHidden(std::string id, maxsdk::AdInfo info);
  void OnInterstitialDisplayed(std::string id, maxsdk::AdInfo info);
  void OnInterstitialRevenuePaid(std::string id, maxsdk::AdInfo info);

  void OnRewardedLoaded(std::string id, maxsdk::AdInfo info);
  void OnRewardedLoadFailed(std::string id, maxsdk::ErrorInfo error);
  void OnRewardedDisplayFailed(std::string id, maxsdk::ErrorInfo error, maxsdk::AdInfo info);
  void OnRewardedHidden(std::string id, maxsdk::AdInfo info);
  void OnRewardedReceivedReward(std::string id, maxsdk::Reward reward, maxsdk::AdInfo info);
  void OnRewardedRevenuePaid(std::string id, maxsdk::AdInfo info);

  void OnBannerLoaded(std::string id, maxsdk::AdInfo info);
  void OnBannerLoadFailed(std::string id, maxsdk::ErrorInfo error);
  void OnBannerClicked(std::string id, maxsdk::AdInfo info);
  void OnBannerRevenuePaid(std::string id, maxsdk::AdInfo info);
  void OnMRecLoaded(std::string id, maxsdk::AdInfo info);
  void OnMRecLoadFailed(std::string id, maxsdk::ErrorInfo error);
  void OnMRecClicked(std::string id, maxsdk::AdInfo info);
  void OnMRecRevenuePaid(std::string id, maxsdk::AdInfo info);

  /// Analytics and attribution of one paid MAX impression.
  static void TrackAdRevenue(const maxsdk::AdInfo& info);
  Routine WaitReward();
  /// Ends the reward wait: grants a reward that has arrived (once), else drops the callback.
  void EndRewardWait();

  std::function<void()> pendingReward_;  // the callback the reward wait holds
  Coroutine rewardWait_;
  bool bannerOnScreen_ = false, mrecOnScreen_ = false;
};
