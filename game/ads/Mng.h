#pragma once
// The ad waterfall manager: one long-lived component that decides, per ad format, which network
// serves the next impression. It walks an ordered list of ad units per format (AdMob and Unity Ads
// entries), weighs the current entry against the bidding sources (MAX and Mintegral), shows the
// banner or the MREC (never both) and refreshes them every 25 s, and runs the full-screen requests
// of the game's screens. Adapters (game/ads/Adapters.h) report back through the Load...Fail calls
// and the public flags.
//
// Entry points of the game's screens, all safe to call in any state:
//   ShowBanner / HideBanner, ShowMRec / HideMRec (hiding the MREC brings the banner back),
//   ShowInterstitialAd(isCapping), ShowRewardedAd(onReward), ShowOpenAd(isResumeAd), StartLoadAd,
//   ConfigId / FixEcpm (remote configuration), and onCappedInterstitialClosed for the HUD.
// Nothing is reported back to callers except through onReward, which runs in a later frame when
// the serving network grants the reward, or never.
//
// Walks have generations: restarting a walk (Load...) makes every answer of its earlier loads
// stale, and a stale answer changes nothing. Lists may be empty: the format is then left failed
// and no entry is read. Revenues are US dollars per impression; Mintegral eCPMs per thousand.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Signal.h"
#include "game/ads/Adapters.h"
#include "game/ads/DataIdAd.h"

class Mng : public Component {
 public:
  static Mng* ins() { return ins_.get(); }

  // ---- scene data ----
  Ref<AdapterUnityAds> unityAds;
  Ref<AdapterAdmob> admob;
  Ref<AdapterMintegral> mintegral;
  Ref<AdapterMax> max;
  int timeRefreshBannerTarget = 25;  ///< seconds of banner display between refreshes
  int timeRefreshMrecTarget = 25;
  int timeCappingInterstitial = 30;  ///< least seconds between two capped interstitials
  PosBanner posBanner = PosBanner::bottom;
  bool isShowAds = true;             ///< master switch of the show operations and the refresh
  bool isConfigError = false;        ///< remote configuration failed: no bidding for interstitials
  std::vector<DataIdAd> openAdIds, bannerAdIds, mrecAdIds, interstitialAdIds, rewardedAdIds;
  Ref<GameObject> mrecMax;    ///< its screen position gives posMrec
  Ref<GameObject> mrecAdmob;  ///< its screen position gives posMrecAdmob
  /// Starts the walks (StartLoadAd) before the first frame: for a scene without a loading screen.
  bool startLoadOnStart = false;

  // ---- state ----
  Vector2 posMrec, posMrecAdmob;  ///< dp from the screen's top-left corner
  bool isStartLoadAd = false;
  int indexOpenAdCurr = 0;
  bool isEndShowAOA = false;
  int indexBannerCurr = -1;
  float timeRefreshBannerCurrent = 0;
  float timeRefreshMrecCurrent = 0;
  bool isShowBanner = false;
  StatusAds isBannerLoaded = StatusAds::none;
  StatusAds isMrecLoaded = StatusAds::none;
  int indexMrecCurr = -1;
  bool isShowMrec = false;
  bool isLoadingInterstitial = false;
  int indexInterstitialCurr = -1;
  int64_t timeShowInterLast = -1;  ///< UTC ticks of the last capped interstitial; -1 none yet
  bool isCappingInter = false;
  bool isLoadingRewarded = false;
  int indexRewardedCurr = -1;
  bool isSkipResumeAd = false;  ///< the next return to the foreground shows no app-open ad

  /// Raised when a capped interstitial closes (the HUD restarts its break-time clock on it).
  Signal<> onCappedInterstitialClosed;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void DumpState(nlohmann::json& out) const override;
  /// The "ads" section of a state dump: walks, revenues, what is on screen.
  nlohmann::json DumpAds() const;

  // ---- the game's screens ----
  void ShowBanner();
  void HideBanner();
  void ShowMRec();
  void HideMRec();
  /// Screen pixels of the bottom edge a banner covers now (0 for none, or one at the top): the HUD
  /// lifts its bottom controls above it.
  float BannerInsetBottom() const;
  void ShowInterstitialAd(bool isCapping);
  void ShowRewardedAd(std::function<void()> onReward);
  void ShowOpenAd(bool isResumeAd);
  void StartLoadAd();
  /// Remote eCPM lists per format (JSON arrays of {"id", "ecpm"}); a list that does not parse is
  /// left as it was. `nativeAdAdmobString` and `isShowOpenAd` have no effect.
  void ConfigId(const std::string& nativeAdAdmobString, const std::string& openAdIdString, const std::string& bannerAdIdString,
                const std::string& mrecAdIdString, const std::string& interstitialAdIdString,
                const std::string& rewardedAdIdString, bool isShowOpenAd);
  /// Remote fix list (JSON array of {"id", "network"}): names entries; changes nothing.
  void FixEcpm(const std::string& fixString);

  // ---- the adapters ----
  void LoadOpenAd();
  void LoadBannerAd();
  void LoadMrecAd();
  void LoadInterstitialAd();
  void LoadRewardedAd();
  void LoadOpenAdFail(WalkId walk);
  void LoadBannerFail(WalkId walk);
  void LoadMrecFail(WalkId walk);
  void LoadInterstitialFail(WalkId walk);
  void LoadRewardedFail(WalkId walk);
  bool IsCurrentWalk(AdFormat format, WalkId walk) const { return walks_[static_cast<int>(format)] == walk; }
  WalkId CurrentWalk(AdFormat format) const { return walks_[static_cast<int>(format)]; }
  void ShowBannerNetwork(Network network);
  void ShowMrecNetwork(Network network);
  void OnInterstitialAdClose();
  void OnRewardedAdClose() {}
  void CancleShowInterstitialAgain();
  void ShowInterstitialAgain();
  /// The fallback interstitials in their order (AdMob, then Mintegral, then Unity Ads, reloading
  /// the AdMob and Unity Ads ones when they showed nothing); `stamp` runs after, in every case.
  void FallbackInterstitialChain(const std::function<void()>& stamp);

  /// T = r(i) + 0.3 × |r(i) − r(i − 1)| (0.3 as a float widened to double) for 1 ≤ i ≤ count − 1.
  static std::optional<double> Threshold(const std::vector<DataIdAd>& list, int i);
  /// Places posMrec / posMrecAdmob from the placeholders under the main camera.
  void SetPosMrec();
  void SetPosMrecAdmob();

  static constexpr const char* kPrefOpenGame = "openGame";

 private:
  void CallWaitLoadInterAds();
  void CallWaitLoadRewardedAds();
  WalkId NextWalk(AdFormat format) { return ++walks_[static_cast<int>(format)]; }
  void LoadOpenEntry(WalkId walk);
  void LoadBannerEntry(WalkId walk);
  void LoadMrecEntry(WalkId walk);
  void LoadInterstitialEntry(WalkId walk);
  void LoadRewardedEntry(WalkId walk);
  void OpenExhausted();
  void MrecExhausted();
  void BannerBidding();
  Vector2 PlaceholderDp(GameObject* placeholder, const char* label) const;

  static inline Ref<Mng> ins_;
  WalkId walks_[5] = {};
};
