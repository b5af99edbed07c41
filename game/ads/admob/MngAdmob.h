#pragma once
// The AdMob adapter: loads and shows the waterfall's AdMob units for the manager (app-open,
// banner, MREC, interstitial, rewarded) and one fixed fallback unit per format (the ...Low
// members), gathers consent on the first launch, holds the loading screen around the start-up
// app-open ad, and reports every paid impression to analytics and attribution.
//
// One load, one set of handlers and one show serve its five full-screen ads (FullAd, over the
// shared FullScreenSlot steps), and one load and one set of handlers its four banner views (View).
// Handles: a full-screen ad is held from its load until its paid event releases it (the SDK keeps
// it on screen until it closes); a new load of a slot destroys the ad it replaces. An answer of a
// walk the manager has since restarted, or of a request since replaced, is dropped and its ad
// destroyed. A full-screen ad that fails to show is released and a fresh one asked for, so the
// format never waits for a paid event that cannot come. App-open ads are usable for four hours
// (local clock) after they load.
#include <cstdint>
#include <memory>
#include <string>

#include "game/ads/Adapters.h"
#include "game/ads/FullScreenSlot.h"
#include "sdk/admob/BannerView.h"
#include "sdk/admob/FullScreenAd.h"

class MngUMP;

class MngAdmob : public AdapterAdmob {
 public:
  static constexpr int64_t kOpenAdLifetimeTicks = 4LL * 3600 * 10'000'000;  ///< four hours

  /// A full-screen ad slot and the ad it holds (null when none is held).
  struct FullAd {
    explicit FullAd(FullScreenSlot s) : slot(std::move(s)) {}
    FullScreenSlot slot;
    std::shared_ptr<admob::FullScreenAd> ad;
    int64_t expireTime = 0;  ///< app-open: local-time ticks from which it is no longer shown
  };
  /// A banner or MREC view: a waterfall unit's (walk set) or the fallback unit's.
  struct View {
    View(AdFormat f, bool isFallback) : format(f), fallback(isFallback) {}
    AdFormat format;
    bool fallback;
    std::shared_ptr<admob::BannerView> view;
    std::string id;
    WalkId walk = 0;
  };

  // ---- scene data ----
  Ref<MngUMP> ump;
  std::string idOpenAdLow, idBannerLow, idMrecLow, idInterstitialLow;

  // ---- state ----
  bool isInitialized = false;
  FullAd appOpenAd{FullScreenSlot(AdFormat::open, FullScreenSlot::Source::waterfall, "ShowOpenAd: Admob")};
  FullAd appOpenAdLow{FullScreenSlot(AdFormat::open, FullScreenSlot::Source::own, "ShowOpenAd: Admob", [this] { LoadOpenAdLow(); })};
  FullAd interstitialView{FullScreenSlot(AdFormat::interstitial, FullScreenSlot::Source::waterfall, "ShowInterAd: Admob")};
  FullAd interstitialViewLow{
      FullScreenSlot(AdFormat::interstitial, FullScreenSlot::Source::own, "ShowInterAd: AdmobLow", [this] { LoadInterstitialAdLow(); })};
  FullAd rewardedView{FullScreenSlot(AdFormat::rewarded, FullScreenSlot::Source::waterfall, "ShowRewardAd: Admob")};
  View bannerView{AdFormat::banner, false}, bannerLowView{AdFormat::banner, true};
  View mrecView{AdFormat::mrec, false}, mrecLowView{AdFormat::mrec, true};

  void OnDestroy() override;
  void DumpState(nlohmann::json& out) const override;

  // ---- the manager ----
  void Initialized() override;
  bool LoadAd(AdFormat format, const std::string& id, WalkId walk) override;
  bool ShowOpenAds() override { return ShowFull(appOpenAd); }
  bool ShowOpenAdsLow() override { return ShowFull(appOpenAdLow); }
  void ShowBanner() override;
  void HideBanner() override;
  void ShowMrec() override;
  void HideMrec() override;
  bool ShowInterstitialAd(const std::string&) override { return ShowFull(interstitialView); }
  bool ShowInterstitialAdLow() override { return ShowFull(interstitialViewLow); }
  void LoadInterstitialAdLow() override { LoadFull(interstitialViewLow, idInterstitialLow); }
  bool ShowRewardedAd(const std::string&, std::function<void()> onReward) override { return ShowFull(rewardedView, std::move(onReward)); }
  void ShowBannerLow() override;
  void HideBannerLow() override;
  void ShowMrecLow() override;
  void HideMrecLow() override;
  float BannerHeightOnScreen() const override;

  // ---- also offered ----
  void LoadOpenAdLow() { LoadFull(appOpenAdLow, idOpenAdLow); }
  void LoadBannerLowAd() { LoadView(bannerLowView, idBannerLow); }
  void LoadMrecLowAd() { LoadView(mrecLowView, idMrecLow); }
  bool OpenAdAvailable() const { return Ready(appOpenAd); }
  bool OpenAdLowAvailable() const { return Ready(appOpenAdLow); }
  void DestroyOpenAd();
  void DestroyOpenAdLow();
  bool IsInterstitialLoaded() const { return interstitialViewLow.ad != nullptr; }

  /// Local time now, in ticks (the clock of the app-open expiry).
  static int64_t LocalNowTicks();

 private:
  void OnSdkInitialized();
  /// Analytics and attribution of one paid impression; the value in dollars (single precision).
  float ReportImpression(const admob::ResponseInfo& response, const admob::AdValue& value, const char* format) const;

  void LoadFull(FullAd& s, const std::string& id, WalkId walk = 0);
  void OnFullAnswer(FullAd& s, std::shared_ptr<admob::FullScreenAd> ad, const std::string& error);
  void AttachFull(FullAd& s, const std::shared_ptr<admob::FullScreenAd>& ad);
  void OnFullPaid(FullAd& s, const std::shared_ptr<admob::FullScreenAd>& paid, const admob::AdValue& value);
  bool Ready(const FullAd& s) const;
  bool ShowFull(FullAd& s, std::function<void()> onReward = {});
  void Release(FullAd& s, const std::shared_ptr<admob::FullScreenAd>& ad);
  void LoadRewardedAgain();

  void LoadView(View& v, const std::string& id, WalkId walk = 0);
  void OnViewLoaded(View& v);
  void OnViewFailed(View& v);
  void OnViewPaid(View& v, const admob::AdValue& value);
};
