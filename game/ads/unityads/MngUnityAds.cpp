/*
 * Passes load and show requests for three ad slots to the Unity Ads SDK and feeds its answers back
 * into the slots' state. A load takes a ticket from its slot, and an answer counts only while that
 * ticket is still wanted. A show needs a loaded slot and takes it through BeginShow, Released and
 * Closed, reporting revenue in between. The closures given to the SDK hold a Ref to the adapter
 * and a raw pointer to a slot inside it, so they test the Ref before they touch the slot.
 */
#include "game/ads/unityads/MngUnityAds.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/services/MngAdjust.h"

using unityads::Advertisement;

// ---------------------------------------------------------------- listeners

void UnityInitializedListener::OnInitializationComplete() {
  if (callback) callback();
  AdServices::Log("Unity Ads initialization complete.");
}

void UnityInitializedListener::OnInitializationFailed(unityads::UnityAdsInitializationError error, const std::string& message) {
  AdServices::Log(std::string("Unity Ads Initialization Failed: ") + unityads::Name(error) + " - " + message);
}

void UnityInterstitialListener::OnUnityAdsAdLoaded(const std::string& placementId) {
  // The callbacks are tested because one listener class serves two jobs: a load fills in only
  // onLoaded and onFailed, a show only onComplete and onShowFailed.
  if (onLoaded) onLoaded();
  AdServices::Log("Interstitial Loaded Unity " + placementId);
}

void UnityInterstitialListener::OnUnityAdsFailedToLoad(const std::string& placementId, unityads::UnityAdsLoadError error,
                                                       const std::string& message) {
  if (onFailed) onFailed();
  AdServices::Log("Error loading Ad Unit: " + placementId + " - " + unityads::Name(error) + " - " + message);
}

void UnityInterstitialListener::OnUnityAdsShowFailure(const std::string& placementId, unityads::UnityAdsShowError error,
                                                      const std::string& message) {
  AdServices::Log("Error showing Ad Unit " + placementId + ": " + unityads::Name(error) + " - " + message);
  if (onShowFailed) onShowFailed();
}

void UnityInterstitialListener::OnUnityAdsShowStart(const std::string&) {
  AdServices::AnalyticsWithVersion("start_inter_show_all_game_para");
}

// Whatever the completion state: a skipped ad completes too.
void UnityInterstitialListener::OnUnityAdsShowComplete(const std::string&, unityads::UnityAdsShowCompletionState) {
  if (onComplete) onComplete();
}

// ---------------------------------------------------------------- the adapter

void MngUnityAds::Initialized() {
  // Once the SDK is ready a further call does nothing; on an unsupported platform isInitialized
  // stays false.
  if (Advertisement::isInitialized() || !Advertisement::isSupported()) return;
  auto listener = std::make_shared<UnityInitializedListener>();
  Ref<MngUnityAds> self(this);
  listener->callback = [self] {
    if (!self) return;
    self->isInitialized = true;
    // The fallback ad is requested here because it is not loaded through LoadAd.
    self->LoadInterstitialLowAd();
  };
  Advertisement::Initialize(unityId, false, listener);
}

// True means the request was taken up, not that an ad arrived: an interstitial that fails at once
// in Load still gives true.
bool MngUnityAds::LoadAd(AdFormat format, const std::string& id, WalkId walk) {
  if (format == AdFormat::interstitial) Load(interstitial, id, walk, true);
  else if (format == AdFormat::rewarded) Load(rewarded, id, walk, false);
  else return false;
  return true;
}

void MngUnityAds::LoadInterstitialLowAd() { Load(interstitialLow, idInterstitialLow, 0, false); }

void MngUnityAds::Load(FullScreenSlot& slot, const std::string& id, WalkId walk, bool checkSdk) {
  // The ticket comes before the SDK check, so that LoadFailed below has a request to fail.
  FullScreenSlot::Ticket ticket = slot.Request(id, walk);
  if (checkSdk && (!Advertisement::isInitialized() || !Advertisement::isSupported())) {
    slot.LoadFailed();  // the walk moves on at once
    return;
  }
  std::shared_ptr<UnityInterstitialListener> listener;
  if (slot.format() == AdFormat::rewarded) listener = std::make_shared<UnityRewaredlListener>();
  else listener = std::make_shared<UnityInterstitialListener>();
  Ref<MngUnityAds> self(this);
  FullScreenSlot* s = &slot;
  const std::string title = AdFormatTitle(slot.format());
  listener->onLoaded = [self, s, ticket, title, id] {
    // self goes first, since s points into the adapter; then an answer to a superseded request is
    // dropped.
    if (!self || !s->Wanted(ticket)) return;
    AdServices::Log(title + " Loaded Unity: " + id);
    s->Loaded();
  };
  listener->onFailed = [self, s, ticket, title, id] {
    if (!self || !s->Wanted(ticket)) return;
    AdServices::Log(title + " Load Fail Unity: " + id);
    s->LoadFailed();
  };
  Advertisement::Load(id, listener);
}

void MngUnityAds::Report(const std::string& id, double revenue, const char* format) {
  AdServices::AdImpression("UnityAds", "UnityAds", id, format, revenue, "USD");
  if (MngAdjust* adjust = MngAdjust::ins()) adjust->SendRevenue("applovin_max_sdk", revenue, "UnityAds", id, format);
}

bool MngUnityAds::Show(FullScreenSlot& slot, const std::string& id, double revenue, const char* format, std::function<void()> first,
                       std::function<void()> last) {
  // Nothing has been touched at this point, so a false lets the caller try another ad.
  if (slot.status() != StatusAds::loaded) return false;
  const bool isRewarded = slot.format() == AdFormat::rewarded;
  AdServices::Log(std::string(AdFormatTitle(slot.format())) + " Show Unity: " + id);
  // Must precede Advertisement::Show, whose callbacks end the show that begins here.
  slot.BeginShow();
  auto listener = std::make_shared<UnityInterstitialListener>();
  Ref<MngUnityAds> self(this);
  FullScreenSlot* s = &slot;
  // format is kept as a bare pointer until the ad completes, so callers must pass text that lives
  // that long, as the string literals below do.
  listener->onComplete = [self, s, id, revenue, format, isRewarded, first, last] {
    // Runs before the test of self, so the reward is granted even if the adapter has gone.
    if (first) first();
    if (!self) return;
    s->Released();
    Report(id, revenue, format);
    AdServices::ActionLog(std::string(isRewarded ? "showReward_" : "showInter_") + AdServices::NumberText(revenue));
    if (!self) return;  // a listener of the reports took the adapter away
    s->Closed();
    if (last) last();
  };
  // Logged only: the placement stays loaded, and the skip of the next resume ad stays set.
  listener->onShowFailed = [self, s] {
    if (self) s->FailedToShow(false);
  };
  Advertisement::Show(id, listener);
  return true;
}

bool MngUnityAds::ShowInterstitialAd(const DataIdAd& dataId) {
  // The slot pointer is used without a test of its own, because Show runs this closure only after
  // testing the adapter.
  FullScreenSlot* s = &interstitial;
  return Show(interstitial, dataId.id, dataId.revenue, "Interstitial", {}, [s] { s->Renew(); });
}

bool MngUnityAds::ShowInterstitialLowAd() {
  FullScreenSlot* s = &interstitialLow;
  return Show(interstitialLow, idInterstitialLow, kLowRevenue, "Interstitial", {}, [s] { s->Renew(); });
}

// The reward comes with the completion, before the rest; the manager passes its walk's restart as
// onClose.
bool MngUnityAds::ShowRewardedAd(const DataIdAd& dataId, std::function<void()> onReward, std::function<void()> onClose) {
  return Show(rewarded, dataId.id, dataId.revenue, "Rewarded", std::move(onReward), std::move(onClose));
}

void MngUnityAds::DumpState(nlohmann::json& out) const {
  out["isInitialized"] = isInitialized;
  out["statusInterstitial"] = StatusAdsName(interstitial.status());
  out["statusInterstitialLow"] = StatusAdsName(interstitialLow.status());
  out["statusRewarded"] = StatusAdsName(rewarded.status());
}
