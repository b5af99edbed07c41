#pragma once
// The Mintegral adapter: Mintegral bids beside the waterfall through an Android-side bridge object
// ("com.drov.mintergral.Mng") that the adapter drives by method name and that answers with
// messages to this component's object. The adapter keeps one slot per placement and unit of its
// id tables (banners, interstitials, rewarded ads, and one fallback interstitial), asks the
// weakest slot of each format to bid on fixed timers (banners first after 3.3 s then every 10 s,
// interstitials after 3 s then every 3 s, rewarded after 10 s then every 10 s), records each
// slot's bid price (eCPM, dollars per thousand impressions) and load state, and offers the
// manager the best ready slot of each format. The slots are made once the SDK has started and
// the manager has begun loading ads.
//
// Sound forms kept here:
//   - a slot whose ad is on screen neither bids nor is offered, and the bids and loads the bridge
//     reports for it meanwhile are ignored; its close reports the eCPM it had when it was shown;
//   - the reward callback is cleared once it has run, and runs only on the close of the rewarded
//     slot that was shown with it;
//   - messages are checked: bid text that does not parse, lacks a string "id" or a number "ecpm"
//     of at least 0, or names no slot of its format, and any callback naming no slot, are logged
//     and ignored, never making a slot.
// As the game has always done, the reward is granted on close, whether or not the ad was watched.
// Showing, opening and closing a full-screen slot take the shared steps (FullScreenSlot).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"
#include "engine/time/Routine.h"
#include "game/ads/Adapters.h"
#include "game/ads/FullScreenSlot.h"

/// One entry of the id tables.
struct IdMintergral {
  std::string placement, unit;
  std::string id() const { return placement + "_" + unit; }
};

/// The slot records, one per placement and unit; `isLoaded` -1 new, 0 ready, 1 failed or used up.
struct BannerMintegral : SlotMintegral {};
struct InterstitialMintegral : SlotMintegral {};
struct RewardedMintegral : SlotMintegral {};

class MngMintegral : public AdapterMintegral, public JavaMessageHandler {
 public:
  // ---- settings ----
  std::string appId, appKey;
  IdMintergral idInterstitialLow;
  std::vector<IdMintergral> idBanners, idInterstitials, idRewardeds;

  // ---- state ----
  bool isInitialize = false;  ///< the SDK has reported its start (the first report only counts)
  bool isInterstitialLowShowing = false;
  std::function<void()> callbackReward;  ///< of the rewarded ad on screen, until it closes

  /// Physical pixels per density-independent pixel, from the activity's display metrics; a value
  /// that is not a finite number between 0.1 and 20 counts as 1.
  static float GetScreenDensity();

  void OnApplicationPause(bool paused) override;
  void DumpState(nlohmann::json& out) const override;
  bool OnJavaMessage(const std::string& method, const std::string& arg) override;

  // ---- the manager ----
  void Initialize() override;
  std::optional<SlotMintegral> GetBannerAd() override;
  void ShowBanner() override;
  void HideBanner() override;
  float BannerHeightOnScreen() const override;
  std::optional<SlotMintegral> GetInterstitialAd() override;
  void ShowInterstitialAd(const SlotMintegral& interstitial) override;
  bool ShowInterstitialLowAd() override;
  std::optional<SlotMintegral> GetRewardedAd() override;
  void ShowRewardedAd(const SlotMintegral& rewarded, std::function<void()> onReward) override;

  // ---- the bidding timers ----
  void BiddingBannerAd();
  void InterstitialBidAd();
  void RewarededBidAd();

  /// A slot as the adapter keeps it.
  struct Slot : SlotMintegral {
    IdMintergral ids;
    bool onScreen = false;  ///< its full-screen ad is up
    double shownEcpm = 0;   ///< the eCPM when it was shown: what its close reports
    /// Interstitial and rewarded slots: the steps every network's full-screen ad takes.
    std::optional<FullScreenSlot> steps;
  };
  enum class Kind { banner, interstitial, rewarded };
  /// The slots in the order of their tables (the fallback interstitial first among interstitials).
  const std::vector<Slot>& Slots(Kind k) const { return k == Kind::banner ? banners : k == Kind::interstitial ? interstitials : rewardeds; }
  /// The weakest slot, as the bidding pass picks it: lowest eCPM, the first on a tie, any load
  /// state, none on screen; `skip` (an id) is left out. Null when none.
  static const Slot* Weakest(const std::vector<Slot>& slots, const std::string& skip = "");
  /// The best ready slot: isLoaded 0, highest eCPM, the first on a tie, none on screen.
  static const Slot* Best(const std::vector<Slot>& slots, const std::string& skip = "");

 private:
  Routine WaitLoadAds();
  void CreateSlots();
  Slot* Add(Kind k, const IdMintergral& ids, bool fallback = false);
  Slot* Find(Kind k, const std::string& id);
  void Bid(Kind k, const Slot* slot);
  /// The slot a callback names, or null with a log line.
  Slot* Named(Kind k, const std::string& id, const char* method);
  void OnBidResult(Kind k, const std::string& text, const char* method);
  void OnLoaded(Kind k, const std::string& id, bool loaded, const char* method);
  void OnClose(Kind k, const std::string& id, const char* method);
  void ReportImpression(const Slot& slot, double value, const char* format, const char* placement) const;

  std::vector<Slot> banners, interstitials, rewardeds;
  std::string interstitialLowId_;  // the fallback slot's id, once made
  AndroidJavaObject javaClass;
  bool bannerShown_ = false;
  int bannerHeightPx_ = 0;
};
