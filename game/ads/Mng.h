#pragma once
// The ad waterfall manager: one long-lived component that decides, per ad format, which network
// serves the next impression. It walks an ordered list of ad units per format (AdMob and Unity Ads
// entries), weighs the current entry against the bidding sources (MAX and Mintegral), shows the
// banner or the MREC (never both) and refreshes them every 25 s, and runs the full-screen requests
// of the game's screens. Adapters (game/ads/Adapters.h) report back through LoadAdLoaded and
// LoadAdFail.
//
// Entry points of the game's screens, all safe to call in any state:
//   ShowBanner / HideBanner, ShowMRec / HideMRec (hiding the MREC brings the banner back),
//   BannerInsetBottom, ShowInterstitialAd(isCapping), ShowRewardedAd(request),
//   ShowOpenAd(isResumeAd), StartLoadAd, and onCappedInterstitialClosed for the HUD.
// Remote configuration sets `remote` (the switches and the cap) and calls ConfigId / FixEcpm.
// Interstitial requests report nothing back. A rewarded request hears of its reward as the network
// grants it (at most once per shown ad, and only while its screen lives) and of its close, which
// says whether the reward was earned.
//
// At most one full-screen ad is on screen: every request made while one is up (FullScreenUp) does
// nothing. The interstitial cap and the app-open expiry read Clock (a headless run's clock follows
// game time); a clock set back counts as the cap having passed.
//
// Walks: one per format (AdWalk), all run by the same steps. A walk has a generation: restarting
// it (LoadAd) makes every answer of its earlier loads stale, and a stale answer changes nothing.
// Lists may be empty: the format is then left failed and no entry is read. Revenues are US dollars
// per impression; Mintegral eCPMs per thousand.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Signal.h"
#include "game/ads/Adapters.h"
#include "game/ads/DataIdAd.h"

/// One format's walk over its waterfall list.
struct AdWalk {
  std::vector<DataIdAd> list;         ///< scene data: the units, best first
  int index = -1;                     ///< the entry loading or loaded; -1 none
  WalkId generation = 0;              ///< raised by every restart
  bool loading = false;               ///< an entry of the list is loading
  StatusAds status = StatusAds::none; ///< none while loading, loaded, failed once the list ran out

  bool InList(int i) const { return i >= 0 && i < static_cast<int>(list.size()); }
  /// The entry at the index, or null.
  const DataIdAd* Current() const { return InList(index) ? &list[static_cast<size_t>(index)] : nullptr; }
};

class Mng : public Component {
 public:
  static Mng* ins() { return ins_.get(); }
  Mng() { Walk(AdFormat::open).index = 0; }  // the app-open walk points at its first entry from the start

  // ---- scene data ----
  Ref<AdapterUnityAds> unityAds;
  Ref<AdapterAdmob> admob;
  Ref<AdapterMintegral> mintegral;
  Ref<AdapterMax> max;
  int timeRefreshBannerTarget = 25;  ///< seconds of banner display between refreshes
  int timeRefreshMrecTarget = 25;
  PosBanner posBanner = PosBanner::bottom;
  Ref<GameObject> mrecMax;    ///< its screen position gives posMrec
  Ref<GameObject> mrecAdmob;  ///< its screen position gives posMrecAdmob
  /// Starts the walks (StartLoadAd) before the first frame: for a scene without a loading screen.
  bool startLoadOnStart = false;
  /// The waterfall list of a format (scene data; remote configuration changes only revenues).
  std::vector<DataIdAd>& Ids(AdFormat f) { return Walk(f).list; }

  /// What remote configuration sets.
  struct Remote {
    bool isShowAds = true;             ///< "show_ads": off, no show operation does anything and the refresh stops
    bool isConfigError = false;        ///< set when remote configuration failed: no bidding for interstitials
    int timeCappingInterstitial = 30;  ///< "capping_inter": least seconds between two capped interstitials
  };
  Remote remote;

  // ---- state: written by the manager (isSkipResumeAd also by the adapters) ----
  Vector2 posMrec, posMrecAdmob;  ///< dp from the screen's top-left corner
  bool isStartLoadAd = false;
  bool isEndShowAOA = false;      ///< the start-up app-open step is over
  bool isShowBanner = false;      ///< the game wants a banner on screen
  bool isShowMrec = false;
  float timeRefreshBannerCurrent = 0;
  float timeRefreshMrecCurrent = 0;
  int64_t timeShowInterLast = -1;  ///< UTC ticks of the last capped interstitial; -1 none yet
  bool isCappingInter = false;
  bool isSkipResumeAd = false;  ///< the next return to the foreground shows no app-open ad

  AdWalk& Walk(AdFormat f) { return walks_[static_cast<size_t>(f)]; }
  const AdWalk& Walk(AdFormat f) const { return walks_[static_cast<size_t>(f)]; }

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
  /// A screen's rewarded request. `owner` (may be null) is the screen: once it is destroyed, what
  /// the ad still brings is dropped with a log line.
  struct RewardedRequest {
    Object* owner = nullptr;
    std::function<void()> onReward;              ///< when the serving network grants the reward
    std::function<void(bool earned)> onClosed;   ///< once the ad has gone (also when it failed to show)
  };
  /// Shows a rewarded ad; false when none could be shown, and then neither callback runs.
  bool ShowRewardedAd(RewardedRequest request);
  void ShowRewardedAd(std::function<void()> onReward) { ShowRewardedAd(RewardedRequest{nullptr, std::move(onReward), {}}); }
  void ShowOpenAd(bool isResumeAd);
  /// A full-screen ad of some network is on screen (from its show until its close).
  bool FullScreenUp() const { return fullScreenUp_; }
  void StartLoadAd();
  /// Remote eCPM lists per format (JSON arrays of {"id", "ecpm"}); a list that does not parse is
  /// left as it was. `nativeAdAdmobString` and `isShowOpenAd` have no effect.
  void ConfigId(const std::string& nativeAdAdmobString, const std::string& openAdIdString, const std::string& bannerAdIdString,
                const std::string& mrecAdIdString, const std::string& interstitialAdIdString,
                const std::string& rewardedAdIdString, bool isShowOpenAd);
  /// Remote fix list (JSON array of {"id", "network"}): names entries; changes nothing.
  void FixEcpm(const std::string& fixString);

  // ---- the walks, for the adapters ----
  /// Restarts the format's walk from its first entry.
  void LoadAd(AdFormat format);
  void LoadOpenAd() { LoadAd(AdFormat::open); }
  void LoadBannerAd() { LoadAd(AdFormat::banner); }
  void LoadMrecAd() { LoadAd(AdFormat::mrec); }
  void LoadInterstitialAd() { LoadAd(AdFormat::interstitial); }
  void LoadRewardedAd() { LoadAd(AdFormat::rewarded); }
  /// The current entry of `walk` loaded (a stale walk's answer changes nothing).
  void LoadAdLoaded(AdFormat format, WalkId walk);
  /// The current entry of `walk` failed to load: the walk moves on.
  void LoadAdFail(AdFormat format, WalkId walk);
  bool IsCurrentWalk(AdFormat format, WalkId walk) const { return Walk(format).generation == walk; }
  WalkId CurrentWalk(AdFormat format) const { return Walk(format).generation; }

  // ---- the adapters ----
  void ShowBannerNetwork(Network network);
  void ShowMrecNetwork(Network network);
  /// A full-screen ad starts showing / has gone (closed, or failed to show). FullScreenSlot calls
  /// them; a network whose ads do not go through a slot must too.
  void OnFullScreenShown(AdFormat format);
  void OnFullScreenGone(AdFormat format, bool closed);
  void OnInterstitialAdClose();
  /// The rewarded ad on screen has closed: its request hears whether the reward was earned. A
  /// network that learns of the reward late grants it before it reports the close.
  void OnRewardedAdClose();
  void CancleShowInterstitialAgain();
  void ShowInterstitialAgain();
  /// Sets the game's time scale; while the game's time is held under an ad, the one it resumes with.
  void SetGameTimeScale(float scale);
  /// The fallback interstitials in their order (AdMob, then Mintegral, then Unity Ads, reloading
  /// the AdMob and Unity Ads ones when they showed nothing); `stamp` runs after, in every case.
  void FallbackInterstitialChain(const std::function<void()>& stamp);
  /// The consent step (AdMob's, on the first launch) is under way: the start-up app-open ad waits
  /// for its end.
  void SetConsentPending(bool pending);

  /// T = r(i) + 0.3 × |r(i) − r(i − 1)| (0.3 as a float widened to double) for 1 ≤ i ≤ count − 1.
  static std::optional<double> Threshold(const std::vector<DataIdAd>& list, int i);
  /// Places posMrec / posMrecAdmob from the placeholders under the main camera.
  void SetPosMrec();
  void SetPosMrecAdmob();

  static constexpr const char* kPrefOpenGame = "openGame";

 private:
  void CallWaitLoadInterAds();
  void CallWaitLoadRewardedAds();
  void LoadEntry(AdFormat format, WalkId walk);
  /// What a format does when its list is empty, and when its last entry failed.
  void WalkEmpty(AdFormat format);
  void WalkRanOut(AdFormat format);
  /// A banner entry before the last failed: a bidding banner at least as good takes the slot.
  bool BannerOutbidsNext(double revenue);
  Network BannerBidder(bool tieToMintegral) const;
  void ShowMrecBidding();
  Vector2 PlaceholderDp(GameObject* placeholder, const char* label) const;

  /// The start-up app-open step may show an ad now: the loading screen's first run.
  bool StartUpOpenAdWanted() const;
  /// Wraps a rewarded request's reward for the networks: once, and only while its screen lives.
  std::function<void()> GrantOnce();
  /// The game's time while the application is paused (an ad on top, or in the background).
  void HoldGameTime(bool hold);

  struct Rewarded {
    Ref<Object> owner;
    bool owned = false;
    std::function<void()> onReward;
    std::function<void(bool)> onClosed;
    bool earned = false;
  };
  static inline Ref<Mng> ins_;
  std::array<AdWalk, kAdFormats> walks_;
  bool fullScreenUp_ = false;
  std::shared_ptr<Rewarded> rewarded_;  ///< the request whose ad is on screen
  bool consentPending_ = false;
  bool openAdAfterConsent_ = false;
  bool timeHeld_ = false;
  float heldTimeScale_ = 1;
};
