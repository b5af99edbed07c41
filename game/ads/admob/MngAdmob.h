#pragma once
// The AdMob adapter: loads and shows the waterfall's AdMob units for the manager (app-open,
// banner, MREC, interstitial, rewarded) and one fixed fallback unit per format (the ...Low
// members), gathers consent on the first launch, holds the loading screen around the start-up
// app-open ad, and reports every paid impression to analytics and attribution.
//
// Handles: a full-screen ad is held from its load until its paid event releases it (the SDK keeps
// it on screen until it closes); a new load of a slot destroys the ad it replaces. An answer of a
// walk the manager has since restarted is dropped and its ad destroyed. A full-screen ad that
// fails to show is released and its walk restarted, so the format never waits for a paid event
// that cannot come. App-open ads are usable for four hours (local clock) after they load.
#include <cstdint>
#include <memory>
#include <string>

#include "game/ads/Adapters.h"
#include "sdk/admob/AppOpenAd.h"
#include "sdk/admob/BannerView.h"
#include "sdk/admob/InterstitialAd.h"
#include "sdk/admob/RewardedAd.h"

class MngUMP;

class MngAdmob : public AdapterAdmob {
 public:
  static constexpr int64_t kOpenAdLifetimeTicks = 4LL * 3600 * 10'000'000;  ///< four hours

  // ---- scene data ----
  Ref<MngUMP> ump;
  std::string idOpenAdLow, idBannerLow, idMrecLow, idInterstitialLow;

  // ---- state ----
  bool isInitialized = false;
  std::shared_ptr<admob::AppOpenAd> appOpenAd, appOpenAdLow;
  int64_t _expireTime = 0, _expireTimeLow = 0;  ///< local-time ticks
  std::shared_ptr<admob::BannerView> bannerView, bannerLowView, mrecView, mrecLowView;
  std::string idBannerCurrent, idMrecCurrent;
  std::shared_ptr<admob::InterstitialAd> interstitialView, interstitialViewLow;
  std::shared_ptr<admob::RewardedAd> rewardedView;

  void OnDestroy() override;
  void DumpState(nlohmann::json& out) const override;

  // ---- the manager ----
  void Initialized() override;
  void LoadOpenAd(const std::string& id, WalkId walk) override;
  bool ShowOpenAds() override;
  bool ShowOpenAdsLow() override;
  void LoadBannerAd(const std::string& id, WalkId walk) override;
  void ShowBanner() override;
  void HideBanner() override;
  void LoadMrecAd(const std::string& id, WalkId walk) override;
  void ShowMrec() override;
  void HideMrec() override;
  void LoadInterstitialAd(const std::string& id, WalkId walk) override;
  bool ShowInterstitialAd(const std::string& id) override;
  bool ShowInterstitialAdLow() override;
  void LoadInterstitialAdLow() override;
  void LoadRewardedAd(const std::string& id, WalkId walk) override;
  bool ShowRewardedAd(const std::string& id, std::function<void()> onReward) override;
  void ShowBannerLow() override;
  void HideBannerLow() override;
  void ShowMrecLow() override;
  void HideMrecLow() override;
  float BannerHeightOnScreen() const override;

  // ---- also offered ----
  void LoadOpenAdLow();
  void LoadBannerLowAd();
  void LoadMrecLowAd();
  bool OpenAdAvailable() const;
  bool OpenAdLowAvailable() const;
  void DestroyOpenAd();
  void DestroyOpenAdLow();
  bool IsInterstitialLoaded() const { return interstitialViewLow != nullptr; }

  /// Local time now, in ticks (the clock of the app-open expiry).
  static int64_t LocalNowTicks();

 private:
  void OnSdkInitialized();
  void OnOpenAdLoaded(const std::string& id, WalkId walk, std::shared_ptr<admob::AppOpenAd> ad, const std::optional<admob::LoadAdError>& error);
  void AttachOpenHandlers(const std::shared_ptr<admob::AppOpenAd>& ad, bool fallback);
  void OnInterstitialLoaded(const std::string& id, WalkId walk, std::shared_ptr<admob::InterstitialAd> ad,
                            const std::optional<admob::LoadAdError>& error);
  void OnRewardedLoaded(const std::string& id, WalkId walk, std::shared_ptr<admob::RewardedAd> ad,
                        const std::optional<admob::LoadAdError>& error);
  void LoadRewardedAgain();
  std::shared_ptr<admob::BannerView> NewBanner(const std::string& id) const;
  std::shared_ptr<admob::BannerView> NewMrec(const std::string& id) const;
  /// Analytics and attribution of one paid impression; the value in dollars (single precision).
  float ReportImpression(const admob::ResponseInfo& response, const admob::AdValue& value, const char* format) const;

  // Banner and MREC handlers (the current view only: a replaced view is destroyed and silent).
  void OnBannerLoaded();
  void OnBannerLoadFailed(admob::LoadAdError error);
  void OnBannerPaid(admob::AdValue value);
  void OnBannerLowLoaded();
  void OnBannerLowLoadFailed(admob::LoadAdError error);
  void OnBannerLowPaid(admob::AdValue value);
  void OnMrecLoaded();
  void OnMrecLoadFailed(admob::LoadAdError error);
  void OnMrecPaid(admob::AdValue value);
  void OnMrecLowLoaded();
  void OnMrecLowLoadFailed(admob::LoadAdError error);
  void OnMrecLowPaid(admob::AdValue value);

  WalkId walkBanner_ = 0, walkMrec_ = 0;
  uint32_t openLowLoads_ = 0, interstitialLowLoads_ = 0;  // a fallback answer older than the last request is dropped
};
