/*
 * Runs interstitial, rewarded, banner and MREC ads through the MAX SDK, with other networks
 * standing in when MAX has none ready. Initialized hooks the SDK's ready event, and that event
 * hooks the handlers of each format and starts the loading. Full-screen ads then cycle: a hidden
 * ad asks for the next one, and a failed load tries again after a growing delay. Banner and MREC
 * share another pattern, in which an on-screen flag keeps what was last asked for and a loaded
 * flag chooses between MAX's view and AdMob's fallback view.
 */
#include "game/ads/max/MngMax.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/time/Time.h"
#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/services/MngAdjust.h"
#include "sdk/max/MaxSdk.h"

using maxsdk::AdInfo;
using maxsdk::ErrorInfo;
using maxsdk::MaxSdk;

namespace {
constexpr const char* kAttributionSource = "applovin_max_sdk";

// Base64 as RFC 4648 gives it; nothing for text that is not Base64.
std::optional<std::string> DecodeBase64(const std::string& in) {
  // Gives 0 to 63 for an alphabet character and -1 for anything else. The padding sign also gives
  // -1, so one in a wrong place is refused by the check on v[k].
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  // A length that is a multiple of four makes each group complete, so the reads at i + k stay
  // inside the text.
  if (in.empty() || in.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < in.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = in[i + static_cast<size_t>(k)];
      // Padding counts only in the last two places of the final group. It adds zero bits, and pad
      // tells how many output bytes to leave out.
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return std::nullopt;  // data after padding
      v[k] = value(c);
      if (v[k] < 0) return std::nullopt;
    }
    // Four 6-bit values make three bytes. "TQ==" gives 19, 16, 0, 0, so n is 0x4D0000; with pad at
    // 2 only the top byte, 0x4D or "M", is written.
    const uint32_t n = static_cast<uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
    out += static_cast<char>(n >> 16 & 0xff);
    if (pad < 2) out += static_cast<char>(n >> 8 & 0xff);
    if (pad < 1) out += static_cast<char>(n & 0xff);
  }
  return out;
}

// Null when there is no manager or it has no AdMob adapter; callers test the result before using
// it.
AdapterAdmob* Admob() {
  Mng* m = Mng::ins();
  return m ? m->admob.get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- shared

std::string MngMax::DataToKey(const std::string& text) {
  // The stored key has a filler at a fixed offset, which is cut out before decoding. The size is
  // tested first because compare throws when its start lies past the end of the text. On failure
  // the caller gets an empty key, not an exception.
  const std::string filler = kKeyFiller;
  if (text.size() < kKeyFillerAt + filler.size() || text.compare(kKeyFillerAt, filler.size(), filler) != 0) {
    if (!text.empty()) AdServices::LogError("MAX SDK key: the stored form has no filler at its place; no key");
    return "";
  }
  std::string rest = text.substr(0, kKeyFillerAt) + text.substr(kKeyFillerAt + filler.size());
  auto key = DecodeBase64(rest);
  if (!key) {
    AdServices::LogError("MAX SDK key: the stored form is not Base64; no key");
    return "";
  }
  return *key;
}

// Grows by 2 per failed attempt and stops at 12: attempt 1 gives 2, attempt 3 gives 6, attempt 9
// is clamped to 6 and gives 12. Callers count the failure first, so the first retry already waits.
float MngMax::RetryDelay(int attempt) { return 2.f * static_cast<float>(std::clamp(attempt, 0, 6)); }

// The paid handlers of all four formats come through here. Analytics is told in every case,
// attribution only while a MngAdjust instance exists.
void MngMax::TrackAdRevenue(const AdInfo& info) {
  AdServices::AdImpression("AppLovin", info.networkName, info.adUnitIdentifier, info.adFormat, info.revenue, "USD");
  if (MngAdjust* a = MngAdjust::ins()) a->SendRevenue(kAttributionSource, info.revenue, info.networkName, info.adUnitIdentifier, info.adFormat);
}

// With the callback dropped, a late reward or hide event finds nothing to grant.
void MngMax::OnDestroy() { pendingReward_ = nullptr; }

void MngMax::DumpState(nlohmann::json& out) const {
  out["interstitialRetryAttempt"] = interstitialRetryAttempt;
  out["rewardedRetryAttempt"] = rewardedRetryAttempt;
  out["revenueInterstitial"] = revenueInterstitial;
  out["revenueRewarded"] = revenueRewarded;
  out["isBannerLoaded"] = isBannerLoaded;
  out["isMrecLoaded"] = isMrecLoaded;
  out["bannerOnScreen"] = bannerOnScreen_;
  out["mrecOnScreen"] = mrecOnScreen_;
  out["waitingForReward"] = WaitingForReward();
}

// ---------------------------------------------------------------- start-up

void MngMax::Initialized() {
  // The handler is added before InitializeSdk so that the ready event cannot be missed, and the
  // key has to be set before the start as well.
  MaxSdk::Events().OnSdkInitializedEvent.Add(this, &MngMax::OnSdkInitialized);
  MaxSdk::SetSdkKey(DataToKey(MaxSdkKey));
  MaxSdk::InitializeSdk();
}

void MngMax::OnSdkInitialized(maxsdk::SdkConfiguration) {
  AdServices::Log("MAX SDK Initialized");
  // Each of these steps adds its handlers before it loads or creates anything, so the first
  // answers find them in place.
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  InitializeMRecAds();
}

// ---------------------------------------------------------------- interstitial

void MngMax::InitializeInterstitialAds() {
  maxsdk::FullScreenEvents& e = MaxSdk::Events().Interstitial;
  e.OnAdLoadedEvent.Add(this, &MngMax::OnInterstitialLoaded);
  e.OnAdLoadFailedEvent.Add(this, &MngMax::OnInterstitialLoadFailed);
  e.OnAdDisplayFailedEvent.Add(this, &MngMax::OnInterstitialDisplayFailed);
  e.OnAdHiddenEvent.Add(this, &MngMax::OnInterstitialHidden);
  e.OnAdDisplayedEvent.Add(this, &MngMax::OnInterstitialDisplayed);
  e.OnAdRevenuePaidEvent.Add(this, &MngMax::OnInterstitialRevenuePaid);
  LoadInterstitial();
}

// Reached from start-up, the retry timer, the hide handler and LoadAllAd. The old ad's revenue is
// cleared and the request noted before the SDK is asked, so an answer cannot come ahead of them.
void MngMax::LoadInterstitial() {
  revenueInterstitial = 0;
  interstitial.Request(InterstitialAdUnitId);
  MaxSdk::LoadInterstitial(InterstitialAdUnitId);
}

void MngMax::OnInterstitialLoaded(std::string, AdInfo info) {
  // Clearing the flag ties this to one interstitial load; afterwards the rewarded ad's own hide
  // and retry handlers and LoadAllAd keep it loaded.
  if (isFirstAOA) {
    isFirstAOA = false;
    LoadRewardedAd();
  }
  // A success resets the count, so the next run of failures starts again from the shortest delay.
  interstitialRetryAttempt = 0;
  revenueInterstitial = info.revenue;
  interstitial.Loaded();
  AdServices::Log("MAX > Interstitial Ad ready.");
}

void MngMax::OnInterstitialLoadFailed(std::string, ErrorInfo error) {
  interstitial.LoadFailed();
  ++interstitialRetryAttempt;
  Invoke(&MngMax::LoadInterstitial, RetryDelay(interstitialRetryAttempt));
  if (error.message == ErrorInfo::kConnectFailedMessage) AdServices::Log("MAX > Interstitial ad failed to load with error code: " + error.message);
}

// Over another full-screen ad MAX keeps its ad loaded; any other failure used it up.
void MngMax::OnInterstitialDisplayFailed(std::string, ErrorInfo error, AdInfo) {
  interstitial.FailedToShow(error.code != maxsdk::ErrorCode::FullscreenAdAlreadyShowing);
}

// A shown ad is used up, so MAX is asked for the next one at once, and the manager, when there is
// one, is told to load its interstitial too.
void MngMax::OnInterstitialHidden(std::string, AdInfo) {
  LoadInterstitial();
  interstitial.Closed();
  if (Mng* m = Mng::ins()) m->LoadInterstitialAd();
  AdServices::Log("MAX > Interstitial dismissed");
}

void MngMax::OnInterstitialDisplayed(std::string, AdInfo) { interstitial.Opened(); }

void MngMax::OnInterstitialRevenuePaid(std::string, AdInfo info) {
  TrackAdRevenue(info);
  AdServices::ActionLog("showInter_" + AdServices::NumberText(info.revenue));
}

bool MngMax::IsInterstitialLoaded() { return MaxSdk::IsInterstitialReady(InterstitialAdUnitId); }

// Tries MAX, then Mintegral, then the manager's chain. For the first two, onShowed runs just
// before the ad is started; with no manager and no MAX ad it runs without an ad, so the caller can
// still go on.
void MngMax::ShowInterstitialAd(std::function<void()> onShowed) {
  auto showed = [&onShowed] {
    if (onShowed) onShowed();
  };
  Mng* m = Mng::ins();
  if (IsInterstitialLoaded()) {
    showed();
    interstitial.BeginShow();
    MaxSdk::ShowInterstitial(InterstitialAdUnitId);
    return;
  }
  AdapterMintegral* mintegral = m ? m->mintegral.get() : nullptr;
  // A missing adapter and an adapter with no ad to offer both come out as nullopt, so either case
  // falls through to the chain.
  if (auto slot = mintegral ? mintegral->GetInterstitialAd() : std::nullopt) {
    showed();
    mintegral->ShowInterstitialAd(*slot);
    return;
  }
  if (m) m->FallbackInterstitialChain(showed);
  else showed();
}

// ---------------------------------------------------------------- rewarded

void MngMax::InitializeRewardedAds() {
  maxsdk::RewardedEvents& e = MaxSdk::Events().Rewarded;
  e.OnAdLoadedEvent.Add(this, &MngMax::OnRewardedLoaded);
  e.OnAdLoadFailedEvent.Add(this, &MngMax::OnRewardedLoadFailed);
  e.OnAdDisplayFailedEvent.Add(this, &MngMax::OnRewardedDisplayFailed);
  e.OnAdHiddenEvent.Add(this, &MngMax::OnRewardedHidden);
  e.OnAdReceivedRewardEvent.Add(this, &MngMax::OnRewardedReceivedReward);
  e.OnAdRevenuePaidEvent.Add(this, &MngMax::OnRewardedRevenuePaid);
  // No load here: the first interstitial that loads starts the rewarded loads.
}

void MngMax::LoadRewardedAd() {
  revenueRewarded = 0;
  rewarded.Request(RewardedAdUnitId);
  MaxSdk::LoadRewardedAd(RewardedAdUnitId);
}

void MngMax::OnRewardedLoaded(std::string, AdInfo info) {
  rewardedRetryAttempt = 0;
  revenueRewarded = info.revenue;
  rewarded.Loaded();
  AdServices::Log("MAX > Rewarded Ad ready.");
}

void MngMax::OnRewardedLoadFailed(std::string, ErrorInfo error) {
  rewarded.LoadFailed();
  ++rewardedRetryAttempt;
  Invoke(&MngMax::LoadRewardedAd, RetryDelay(rewardedRetryAttempt));
  AdServices::Log(std::string("MAX > Rewarded ad failed to load with error code: ") + maxsdk::ErrorCodeName(error.code));
}

// ShowRewardedAd started a poll for this ad, which would go on waiting if the failure did not end
// it.
void MngMax::OnRewardedDisplayFailed(std::string, ErrorInfo error, AdInfo) {
  EndRewardWait();
  rewarded.FailedToShow(error.code != maxsdk::ErrorCode::FullscreenAdAlreadyShowing);
  AdServices::Log(std::string("MAX > Rewarded ad failed to display with error code: ") + maxsdk::ErrorCodeName(error.code));
}

// The wait is settled before the next load, while isReward and pendingReward_ still belong to the
// ad that just closed.
void MngMax::OnRewardedHidden(std::string, AdInfo) {
  EndRewardWait();
  LoadRewardedAd();
  rewarded.Closed();
  if (Mng* m = Mng::ins()) m->LoadRewardedAd();
}

void MngMax::OnRewardedReceivedReward(std::string, maxsdk::Reward, AdInfo) {
  // Normal speed, as the game has always had it after a reward; under the ad, from its close on.
  if (Mng* m = Mng::ins()) m->SetGameTimeScale(1);
  else Time::timeScale = 1;
  // Only the flag is set here. The callback runs from WaitReward's next poll or from
  // EndRewardWait, whichever comes first.
  isReward = true;
  AdServices::Log("Rewarded ad received reward");
}

void MngMax::OnRewardedRevenuePaid(std::string, AdInfo info) {
  TrackAdRevenue(info);
  AdServices::ActionLog("showReward_" + AdServices::NumberText(info.revenue));
}

bool MngMax::IsRewardedAdLoaded() { return MaxSdk::IsRewardedAdReady(RewardedAdUnitId); }

void MngMax::ShowRewardedAd(std::function<void()> onReward) {
  Mng* m = Mng::ins();
  // Without a MAX ad the callback goes to Mintegral if it has one. If neither has an ad, the
  // function returns with onReward uncalled, so nothing is granted.
  if (!IsRewardedAdLoaded()) {
    AdapterMintegral* mintegral = m ? m->mintegral.get() : nullptr;
    if (auto slot = mintegral ? mintegral->GetRewardedAd() : std::nullopt) mintegral->ShowRewardedAd(*slot, std::move(onReward));
    return;
  }
  // The flag is cleared before the new wait starts; a true left from the previous ad would grant
  // this reward before the ad was watched.
  isReward = false;
  StopCoroutine(rewardWait_);  // an earlier wait, if any, ended with its ad
  pendingReward_ = std::move(onReward);
  rewardWait_ = StartCoroutine(WaitReward());
  rewarded.BeginShow();
  MaxSdk::ShowRewardedAd(RewardedAdUnitId);
}

Routine MngMax::WaitReward() {
  while (!isReward) co_await WaitForSeconds(0.02f);
  // The member is emptied before the call, so the reward is granted once, and a callback that
  // starts another rewarded ad does not have its new pendingReward_ wiped.
  std::function<void()> grant = std::exchange(pendingReward_, nullptr);
  if (grant) grant();
}

// Covers the gap between two polls. If polls fall at 0.50 s and 0.52 s, the reward at 0.505 s and
// the hide at 0.51 s, the poll never sees the flag and the grant happens here. After a grant by
// WaitReward the member is already empty, and without a reward the callback is discarded.
void MngMax::EndRewardWait() {
  StopCoroutine(rewardWait_);
  std::function<void()> grant = std::exchange(pendingReward_, nullptr);
  if (isReward && grant) grant();  // arrived before the hide, not yet polled
}

// ---------------------------------------------------------------- banner

void MngMax::InitializeBannerAds() {
  maxsdk::ViewEvents& e = MaxSdk::Events().Banner;
  e.OnAdLoadedEvent.Add(this, &MngMax::OnBannerLoaded);
  e.OnAdLoadFailedEvent.Add(this, &MngMax::OnBannerLoadFailed);
  e.OnAdClickedEvent.Add(this, &MngMax::OnBannerClicked);
  e.OnAdRevenuePaidEvent.Add(this, &MngMax::OnBannerRevenuePaid);
  Mng* m = Mng::ins();
  // With no manager to ask, the banner goes to the bottom.
  const bool top = m && m->posBanner == PosBanner::top;
  MaxSdk::CreateBanner(BannerAdUnitId, top ? maxsdk::BannerPosition::TopCenter : maxsdk::BannerPosition::BottomCenter);
  MaxSdk::SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
  MaxSdk::SetBannerPlacement(BannerAdUnitId, "Banner");
  // Zero alpha leaves the strip behind the banner see-through.
  MaxSdk::SetBannerBackgroundColor(BannerAdUnitId, 0x00000000);
  // The place stays as the manager last asked for it (MAX may already hold it with the fallback).
  if (bannerOnScreen_) ShowBanner();
  else HideBanner();
}

void MngMax::OnBannerLoaded(std::string, AdInfo info) {
  AdServices::AnalyticsWithVersion("banner_show_all_game_para");
  AdServices::Log("Banner ad loaded");
  revenueBanner = info.revenue;
  // Set before the manager is asked to show, because this class's ShowBanner picks MAX over the
  // fallback by this flag.
  isBannerLoaded = true;
  Mng* m = Mng::ins();
  if (m && m->isShowBanner) {
    m->ShowBanner();
    if (AdapterAdmob* a = Admob()) a->HideBannerLow();
  }
}

void MngMax::OnBannerLoadFailed(std::string, ErrorInfo error) {
  AdServices::Log(std::string("Banner ad failed to load with error code: ") + maxsdk::ErrorCodeName(error.code));
  // Cleared even while off the screen, so that a later ShowBanner starts with AdMob's fallback. No
  // retry is timed here, since MAX refreshes its banners by itself; the next successful load sets
  // the flag again.
  isBannerLoaded = false;
  if (!bannerOnScreen_) return;  // another network holds the place: no second banner
  if (AdapterAdmob* a = Admob()) a->ShowBannerLow();
  MaxSdk::HideBanner(BannerAdUnitId);
}

void MngMax::OnBannerClicked(std::string, AdInfo) {
  if (Mng* m = Mng::ins()) m->isSkipResumeAd = true;
  AdServices::Log("Banner ad clicked");
}

void MngMax::OnBannerRevenuePaid(std::string, AdInfo info) {
  AdServices::Log("Banner ad revenue paid");
  TrackAdRevenue(info);
  AdServices::ActionLog("showBanner_" + AdServices::NumberText(info.revenue));
}

// The request is remembered even when MAX has nothing loaded, because the load handlers and the
// start-up act on it later. Of MAX's banner and AdMob's fallback, one is shown and the other
// hidden, so the two do not overlap.
void MngMax::ShowBanner() {
  AdServices::Log("Banner Max show");
  bannerOnScreen_ = true;
  AdapterAdmob* a = Admob();
  if (isBannerLoaded) {
    MaxSdk::ShowBanner(BannerAdUnitId);
    if (a) a->HideBannerLow();
  } else {
    if (a) a->ShowBannerLow();
    MaxSdk::HideBanner(BannerAdUnitId);
  }
}

// Either view may be holding the place, so both are hidden. With the flag off, a later load
// failure does not bring up the fallback.
void MngMax::HideBanner() {
  AdServices::Log("Banner Max hide");
  bannerOnScreen_ = false;
  MaxSdk::HideBanner(BannerAdUnitId);
  if (AdapterAdmob* a = Admob()) a->HideBannerLow();
}

// Measures MAX's own view only; the height of AdMob's fallback is not included.
float MngMax::BannerHeightOnScreen() const { return MaxSdk::VisibleHeightInPixels(BannerAdUnitId); }

// ---------------------------------------------------------------- MREC

void MngMax::InitializeMRecAds() {
  maxsdk::ViewEvents& e = MaxSdk::Events().MRec;
  e.OnAdLoadedEvent.Add(this, &MngMax::OnMRecLoaded);
  e.OnAdLoadFailedEvent.Add(this, &MngMax::OnMRecLoadFailed);
  e.OnAdClickedEvent.Add(this, &MngMax::OnMRecClicked);
  e.OnAdRevenuePaidEvent.Add(this, &MngMax::OnMRecRevenuePaid);
  Mng* m = Mng::ins();
  const Vector2 at = m ? m->posMrec : Vector2{};
  // The fraction is cut toward zero: 12.9 becomes 12 and -3.7 becomes -3.
  MaxSdk::CreateMRec(MRecAdUnitId, std::trunc(at.x), std::trunc(at.y));
  // If the MREC was asked for before start-up, ShowMRec puts up AdMob's fallback until a MAX load
  // sets isMrecLoaded.
  if (mrecOnScreen_) ShowMRec();
  else HideMRec();
}

void MngMax::OnMRecLoaded(std::string, AdInfo info) {
  AdServices::Log("MRec ad loaded");
  AdServices::AnalyticsWithVersion("mrec_show_all_game_para");
  isMrecLoaded = true;
  revenueMrec = info.revenue;
  Mng* m = Mng::ins();
  if (m && m->isShowMrec) {
    // The request goes through the manager instead of straight to this class's ShowMRec, so the
    // manager keeps the say over what is shown.
    m->ShowMRec();
    if (AdapterAdmob* a = Admob()) a->HideMrecLow();
  }
}

void MngMax::OnMRecLoadFailed(std::string, ErrorInfo error) {
  AdServices::Log(std::string("MRec ad failed to load with error code: ") + maxsdk::ErrorCodeName(error.code));
  isMrecLoaded = false;
  // Off the screen there is nothing to replace; the cleared loaded flag is enough to send the next
  // ShowMRec to the fallback.
  if (!mrecOnScreen_) return;
  MaxSdk::HideMRec(MRecAdUnitId);
  if (AdapterAdmob* a = Admob()) a->ShowMrecLow();
}

void MngMax::OnMRecClicked(std::string, AdInfo) { AdServices::Log("MRec ad clicked"); }

void MngMax::OnMRecRevenuePaid(std::string, AdInfo info) {
  AdServices::Log("MRec ad revenue paid");
  TrackAdRevenue(info);
  AdServices::ActionLog("showMrec_" + AdServices::NumberText(info.revenue));
}

// Follows the banner's rule: the request is recorded first, then the loaded flag decides which of
// the two views is shown and which hidden.
void MngMax::ShowMRec() {
  mrecOnScreen_ = true;
  AdapterAdmob* a = Admob();
  if (isMrecLoaded) {
    MaxSdk::ShowMRec(MRecAdUnitId);
    if (a) a->HideMrecLow();
  } else {
    MaxSdk::HideMRec(MRecAdUnitId);
    if (a) a->ShowMrecLow();
  }
}

void MngMax::HideMRec() {
  mrecOnScreen_ = false;
  MaxSdk::HideMRec(MRecAdUnitId);
  if (AdapterAdmob* a = Admob()) a->HideMrecLow();
}

// ---------------------------------------------------------------- connectivity

void MngMax::LoadAllAd() {
  // Before the start-up there is nothing to reload: the start-up loads both.
  if (!MaxSdk::IsInitialized()) return;
  // An ad that is ready is kept. Otherwise the pending retry is cancelled before loading, or it
  // would fire later and request the same ad again; after six failures it could still be 12 away
  // when the connection returns.
  if (!IsInterstitialLoaded()) {
    CancelInvoke(&MngMax::LoadInterstitial);
    LoadInterstitial();
  }
  // This path does not wait for a first interstitial, so it can start the rewarded loads by
  // itself.
  if (!IsRewardedAdLoaded()) {
    CancelInvoke(&MngMax::LoadRewardedAd);
    LoadRewardedAd();
  }
}
