/*
 * Runs Mintegral ads through a Java bridge: commands go out by method name, and answers come back
 * through OnJavaMessage. Initialize starts the bridge; its first completion message starts
 * WaitLoadAds, which waits for the manager, makes the slots and sets the timers. From then on the
 * state lives in three slot vectors: bid answers set a price, load answers set readiness, the
 * getters offer copies, and a show marks the slot until its close message resets it. Slots are
 * matched by id throughout, so an answer reaches its slot in whatever order answers arrive.
 */
#include "game/ads/mintegral/MngMintegral.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/Json.h"
#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/services/MngAdjust.h"

namespace {
constexpr const char* kBridgeClass = "com.drov.mintergral.Mng";
constexpr const char* kAttributionSource = "applovin_max_sdk";
constexpr const char* kName = "Mintergral";  // how the reports have always named the network

// Outside text in a log line: cut short, so a bad message cannot flood the log.
std::string Quoted(const std::string& text) {
  // Text of 80 bytes stays whole; at 81 the first 80 are kept and three dots added.
  constexpr size_t kMax = 80;
  return "\"" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "\"";
}

const char* KindName(MngMintegral::Kind k) {
  switch (k) {
    case MngMintegral::Kind::banner: return "banner";
    case MngMintegral::Kind::interstitial: return "interstitial";
    case MngMintegral::Kind::rewarded: return "rewarded";
  }
  return "banner";
}
}  // namespace

// ---------------------------------------------------------------- slots

const MngMintegral::Slot* MngMintegral::Weakest(const std::vector<Slot>& slots, const std::string& skip) {
  // Slots start at price 0, so with three new slots the first gets the bid; once its answer sets
  // 4.0, the next pass picks the second. This spreads the bids over the table without a cursor.
  const Slot* pick = nullptr;
  for (const Slot& s : slots)
    if (!s.onScreen && s.id != skip && (!pick || s.ecpm < pick->ecpm)) pick = &s;
  return pick;
}

const MngMintegral::Slot* MngMintegral::Best(const std::vector<Slot>& slots, const std::string& skip) {
  // A price alone is not enough: a slot can carry a high eCPM from its bid and still be passed
  // over until its load message sets isLoaded to 0.
  const Slot* pick = nullptr;
  for (const Slot& s : slots)
    if (s.isLoaded == 0 && !s.onScreen && s.id != skip && (!pick || s.ecpm > pick->ecpm)) pick = &s;
  return pick;
}

// The pointer goes into the vector itself, so it holds only until that vector grows or is cleared.
// Look the slot up again after running code from outside.
MngMintegral::Slot* MngMintegral::Find(Kind k, const std::string& id) {
  std::vector<Slot>& slots = k == Kind::banner ? banners : k == Kind::interstitial ? interstitials : rewardeds;
  for (Slot& s : slots)
    if (s.id == id) return &s;
  return nullptr;
}

MngMintegral::Slot* MngMintegral::Add(Kind k, const IdMintergral& ids, bool fallback) {
  const std::string id = ids.id();
  // Every later message finds its slot by id alone, so two slots with one id could not be told
  // apart. Null tells CreateSlots to skip the bridge call too.
  if (Find(k, id)) {
    AdServices::LogError(std::string("Mintergral: the ") + KindName(k) + " slot " + id + " is listed twice; the second is left out");
    return nullptr;
  }
  std::vector<Slot>& slots = k == Kind::banner ? banners : k == Kind::interstitial ? interstitials : rewardeds;
  Slot s;
  s.id = id;
  s.ids = ids;
  s.ecpm = 0;
  // Best takes only 0, so a new slot is not offered before its first successful load. Banner slots
  // get no steps, which is why OnLoaded tests for them.
  s.isLoaded = -1;
  // The fallback interstitial sends no event-server event when it shows.
  if (k == Kind::interstitial)
    s.steps.emplace(AdFormat::interstitial, FullScreenSlot::Source::own, fallback ? nullptr : "ShowInterAd: Mintegral");
  if (k == Kind::rewarded) s.steps.emplace(AdFormat::rewarded, FullScreenSlot::Source::own, "ShowRewardAd: Mintegral");
  slots.push_back(std::move(s));
  return &slots.back();
}

float MngMintegral::GetScreenDensity() {
  AndroidJavaObject metrics = AndroidBridge::CurrentActivity().CallObject("getResources").CallObject("getDisplayMetrics");
  const float d = metrics.Get("density").Float();
  // The value is multiplied and cast to int for the banner size, and casting a NaN or an oversized
  // float is undefined. At the upper limit of 20 the width is 6400 pixels, well within an int.
  if (!std::isfinite(d) || d < 0.1f || d > 20.f) {
    AdServices::Log("Mintergral: the display density is not usable; 1 is used");
    return 1;
  }
  return d;
}

// ---------------------------------------------------------------- start-up

void MngMintegral::Initialize() {
  // The slots of an earlier start are dropped here; CreateSlots fills the vectors again later, so
  // until then the getters find nothing to offer.
  banners.clear();
  interstitials.clear();
  rewardeds.clear();
  javaClass = AndroidJavaObject(kBridgeClass);
  javaClass.Call("Initialize", {AndroidBridge::CurrentActivity(), Application::identifier, appId, appKey});
}

Routine MngMintegral::WaitLoadAds() {
  while (!(Mng::ins() && Mng::ins()->isStartLoadAd)) co_await WaitForSeconds(0.02f);
  // The slots come before the timers, so the first bidding pass already has something to pick
  // from.
  CreateSlots();
  InvokeRepeating(&MngMintegral::BiddingBannerAd, 3.3f, 10);
  InvokeRepeating(&MngMintegral::InterstitialBidAd, 3, 3);
  InvokeRepeating(&MngMintegral::RewarededBidAd, 10, 10);
  // The start ends with bannerShown_ false and the bridge told the same, whatever was called
  // before; the banner appears on the next ShowBanner.
  HideBanner();
}

void MngMintegral::CreateSlots() {
  // The fallback is added before the table. If the same placement and unit also stand in
  // idInterstitials, the table entry is the one left out, and the slot stays a fallback.
  if (Slot* low = Add(Kind::interstitial, idInterstitialLow, true)) {
    interstitialLowId_ = low->id;
    javaClass.Call("NewInterstitial", {idInterstitialLow.placement, idInterstitialLow.unit});
  }
  const float d = GetScreenDensity();
  // The banner is 320 by 70 density-independent pixels, with fractions cut off: at density 2.75
  // that is 880 by 192 pixels. The height is kept because BannerHeightOnScreen reports it.
  bannerHeightPx_ = static_cast<int>(d * 70);
  const bool top = Mng::ins() && Mng::ins()->posBanner == PosBanner::top;
  for (const IdMintergral& ids : idBanners)
    if (Add(Kind::banner, ids))
      javaClass.Call("NewBanner", {ids.placement, ids.unit, static_cast<int>(d * 320), bannerHeightPx_, top});
  for (const IdMintergral& ids : idInterstitials)
    if (Add(Kind::interstitial, ids)) javaClass.Call("NewInterstitial", {ids.placement, ids.unit});
  for (const IdMintergral& ids : idRewardeds)
    if (Add(Kind::rewarded, ids)) javaClass.Call("NewRewarded", {ids.placement, ids.unit});
}

// ---------------------------------------------------------------- bidding

void MngMintegral::Bid(Kind k, const Slot* slot) {
  // Null is normal here: it means that the format has no slots or that its full-screen ads are all
  // on screen, and the pass does nothing.
  if (!slot) return;
  // Indexed by the number of the Kind, so the names must stay in the order of that enum.
  static const char* const kMethods[] = {"BiddingBanner", "BiddingInterstitial", "BiddingRewarded"};
  javaClass.Call(kMethods[static_cast<int>(k)], {slot->id});
}

void MngMintegral::BiddingBannerAd() { Bid(Kind::banner, Weakest(banners)); }

void MngMintegral::InterstitialBidAd() {
  // The fallback is left out here because it gets its own bid below. One pass can therefore send
  // two bids, and a fallback with a low price does not take the turn of the regular slots.
  Bid(Kind::interstitial, Weakest(interstitials, interstitialLowId_));
  if (isInterstitialLowShowing) return;
  // Both tests are needed: OnApplicationPause clears the flag on resume, possibly before the close
  // message, while onScreen stays set until the close.
  if (Slot* low = Find(Kind::interstitial, interstitialLowId_); low && !low->onScreen) Bid(Kind::interstitial, low);
}

void MngMintegral::RewarededBidAd() { Bid(Kind::rewarded, Weakest(rewardeds)); }

// The manager gets a copy of the base record, not a pointer into the vector. The show methods use
// only its id to find the live slot, so a copy that has gone stale cannot overwrite newer state.
std::optional<SlotMintegral> MngMintegral::GetBannerAd() {
  if (const Slot* s = Best(banners)) return SlotMintegral(*s);
  return std::nullopt;
}
std::optional<SlotMintegral> MngMintegral::GetInterstitialAd() {
  if (const Slot* s = Best(interstitials, interstitialLowId_)) return SlotMintegral(*s);
  return std::nullopt;
}
std::optional<SlotMintegral> MngMintegral::GetRewardedAd() {
  if (const Slot* s = Best(rewardeds)) return SlotMintegral(*s);
  return std::nullopt;
}

// ---------------------------------------------------------------- showing

void MngMintegral::ShowBanner() {
  AdServices::Log("Show Banner Mintergral ");
  bannerShown_ = true;
  javaClass.Call("ShowBanner");
}

void MngMintegral::HideBanner() {
  AdServices::Log("Hide Banner Mintergral ");
  bannerShown_ = false;
  javaClass.Call("HideBanner");
}

float MngMintegral::BannerHeightOnScreen() const {
  if (!bannerShown_) return 0;
  // One loaded banner slot is enough, and all banners share one height. Until one loads the answer
  // is 0, even after ShowBanner.
  for (const Slot& s : banners)
    if (s.isLoaded == 0) return static_cast<float>(bannerHeightPx_);
  return 0;
}

void MngMintegral::ShowInterstitialAd(const SlotMintegral& interstitial) {
  Slot* slot = Find(Kind::interstitial, interstitial.id);
  if (!slot || slot->onScreen) {
    AdServices::LogError("Mintergral: no interstitial slot " + Quoted(interstitial.id) + " to show");
    return;
  }
  AdServices::Log("Show Interstitial Mintergral");
  // The slot is marked before the bridge is called, so a message that arrives during the call
  // already finds it on screen. The price is copied because the close report needs it after the
  // slot has been reset.
  slot->onScreen = true;
  slot->shownEcpm = slot->ecpm;
  slot->steps->BeginShow();
  javaClass.Call("ShowInterstitial", {slot->id});
}

bool MngMintegral::ShowInterstitialLowAd() {
  Slot* low = Find(Kind::interstitial, interstitialLowId_);
  // False means that nothing was shown and no state changed. Unlike ShowInterstitialAd, this
  // checks readiness itself, as it takes no slot from the caller.
  if (!low || low->isLoaded != 0 || low->onScreen) return false;
  AdServices::Log("Show Interstitial Mintergral");
  isInterstitialLowShowing = true;
  low->onScreen = true;
  low->shownEcpm = low->ecpm;
  low->steps->BeginShow();
  javaClass.Call("ShowInterstitial", {low->id});
  return true;
}

void MngMintegral::ShowRewardedAd(const SlotMintegral& rewarded, std::function<void()> onReward) {
  Slot* slot = Find(Kind::rewarded, rewarded.id);
  if (!slot || slot->onScreen) {
    AdServices::LogError("Mintergral: no rewarded slot " + Quoted(rewarded.id) + " to show");
    // Leaves before the callback is stored: a refused show drops onReward without running it, and
    // the callback of an ad already on screen is kept.
    return;
  }
  callbackReward = std::move(onReward);
  slot->onScreen = true;
  slot->shownEcpm = slot->ecpm;
  AdServices::Log("Show Rewarded Mintergral ");
  slot->steps->BeginShow();
  javaClass.Call("ShowRewarded", {slot->id});
}

void MngMintegral::OnApplicationPause(bool paused) {
  // Only the flag is cleared; the fallback slot stays on screen in the records until its close
  // message.
  if (!paused) isInterstitialLowShowing = false;
}

// ---------------------------------------------------------------- messages

bool MngMintegral::OnJavaMessage(const std::string& method, const std::string& arg) {
  using K = Kind;
  if (method == "InitializationComplete") {
    AdServices::Log("Mintergral initialization complete.");
    // A second report must not start WaitLoadAds again, or it would try to add each slot twice and
    // set a second round of timers.
    if (!isInitialize) {
      isInitialize = true;
      StartCoroutine(WaitLoadAds());
    }
  } else if (method == "BannerLoaded") {
    OnLoaded(K::banner, arg, true, "Banner loaded Mintergral ");
  } else if (method == "BannerLoadFail") {
    OnLoaded(K::banner, arg, false, "Banner load fail Mintergral ");
  } else if (method == "BannerClick") {
    if (Named(K::banner, arg, "BannerClick") && Mng::ins()) Mng::ins()->isSkipResumeAd = true;
  } else if (method == "BannerImpression") {
    if (const Slot* s = Named(K::banner, arg, "BannerImpression")) {
      // eCPM is the price of a thousand impressions, so 4.5 becomes 0.0045 dollars for this one.
      // Banners are never marked on screen, so the current price is used rather than shownEcpm.
      const double value = s->ecpm / 1000;
      AdServices::Log("Banner Impression Mintergral " + s->id);
      ReportImpression(*s, value, "BannerMin", "Banner");
      AdServices::AnalyticsWithVersion("banner_show_all_game_para");
      AdServices::ActionLog("showBanner_" + AdServices::NumberText(value));
    }
  } else if (method == "BannerBidSus") {
    OnBidResult(K::banner, arg, "BannerBidSus");
  } else if (method == "InterstitialLoaded") {
    OnLoaded(K::interstitial, arg, true, "Interstitial loaded Mintergral ");
  } else if (method == "InterstitialLoadFail") {
    OnLoaded(K::interstitial, arg, false, "Interstitial load Fail Mintergral ");
  } else if (method == "InterstitialShowed") {
    if (Slot* s = Named(K::interstitial, arg, "InterstitialShowed")) s->steps->Opened();
  } else if (method == "InterstitialClose") {
    // The flag is cleared before OnClose, so it goes down even when OnClose ignores the message.
    if (!interstitialLowId_.empty() && arg == interstitialLowId_) isInterstitialLowShowing = false;
    OnClose(K::interstitial, arg, "InterstitialClose");
  } else if (method == "InterstitialsBidSus") {
    OnBidResult(K::interstitial, arg, "InterstitialsBidSus");
  } else if (method == "RewardedLoaded") {
    OnLoaded(K::rewarded, arg, true, "Rewarded loaded Mintergral ");
  } else if (method == "RewardedLoadFail") {
    OnLoaded(K::rewarded, arg, false, "Rewarded load Fail Mintergral ");
  } else if (method == "RewardedClose") {
    OnClose(K::rewarded, arg, "RewardedClose");
  } else if (method == "RewardedBidSus") {
    OnBidResult(K::rewarded, arg, "RewardedBidSus");
  } else {
    // Only an unknown name gives false. A known name with bad content is logged and still counts
    // as handled.
    return false;
  }
  return true;
}

MngMintegral::Slot* MngMintegral::Named(Kind k, const std::string& id, const char* method) {
  Slot* s = Find(k, id);
  if (!s) AdServices::LogError(std::string("Mintergral: ") + method + " names no " + KindName(k) + " slot (" + Quoted(id) + "); ignored");
  return s;
}

void MngMintegral::OnBidResult(Kind k, const std::string& text, const char* method) {
  auto doc = JsonUtil::Parse(text);
  const Json* ecpm = doc && doc->is_object() && doc->contains("ecpm") ? &(*doc)["ecpm"] : nullptr;
  // A missing or non-numeric price becomes -1, so the test below refuses it together with real
  // negatives. For example, an ecpm sent as the string "3" is refused, while 0 is accepted.
  const double value = ecpm && ecpm->is_number() ? ecpm->get<double>() : -1;
  if (!doc || !doc->is_object() || !doc->contains("id") || !(*doc)["id"].is_string() || !std::isfinite(value) || value < 0) {
    AdServices::LogError(std::string("Mintergral: ") + method + " is not a bid (a JSON object of a string \"id\" and a number \"ecpm\" of at least 0): " +
                         Quoted(text) + "; ignored");
    return;
  }
  Slot* s = Named(k, (*doc)["id"].get<std::string>(), method);
  if (!s) return;
  // The price stays as it was at the show; the close would reset a newer one to 0 anyway.
  if (s->onScreen) {
    AdServices::Log("Mintergral: a bid for " + s->id + " while its ad is on screen; ignored");
    return;
  }
  s->ecpm = value;
}

void MngMintegral::OnLoaded(Kind k, const std::string& id, bool loaded, const char* line) {
  Slot* s = Named(k, id, loaded ? "a load" : "a failed load");
  if (!s) return;
  if (s->onScreen) {
    AdServices::Log("Mintergral: a load answer for " + s->id + " while its ad is on screen; ignored");
    return;
  }
  // A failed load keeps the bid price, but Best passes over the slot until a later load succeeds.
  s->isLoaded = loaded ? 0 : 1;
  if (s->steps) loaded ? s->steps->Loaded() : s->steps->LoadFailed();
  AdServices::Log(line + s->id);
}

void MngMintegral::OnClose(Kind k, const std::string& id, const char* method) {
  Slot* s = Named(k, id, method);
  if (!s) return;
  // The first close clears onScreen, so a repeated close stops here and neither reports revenue
  // nor grants a reward twice.
  if (!s->onScreen) {
    AdServices::LogError(std::string("Mintergral: ") + method + " for " + s->id + ", which is not on screen; ignored");
    return;
  }
  // Taken before the resets below and before the reward runs, so the reports do not depend on what
  // either changes.
  const double e = s->shownEcpm, value = e / 1000;
  s->onScreen = false;
  // Bids below 0 are refused, so 0 is the lowest possible price and puts the slot first in line,
  // level only with others at 0. The reset comes before the reward callback, so a callback that
  // asks for the next ad is not offered this used one.
  s->ecpm = 0;
  s->isLoaded = 1;  // used up: the next bidding pass picks it again
  if (k == Kind::interstitial) {
    AdServices::Log("Interstitial Close Mintergral " + s->id);
    AdServices::Log("Interstitial Close Mintergral ecpm" + AdServices::NumberText(e));
    ReportImpression(*s, value, "InterstitialMin", "Interstitial");
    AdServices::ActionLog("showInter_" + AdServices::NumberText(value));
    s->steps->Closed();
    return;
  }
  // The reward goes with the close, once.
  if (std::function<void()> reward = std::exchange(callbackReward, nullptr)) reward();
  AdServices::Log("Rewarded Close Mintergral " + id);
  AdServices::Log("Rewarded Close Mintergral ecpm" + AdServices::NumberText(e));
  // The reward callback is outside code and may have changed the slots, leaving s dangling. From
  // here on the slot is looked up again by id, and the log lines use id instead of s.
  if (Slot* again = Find(k, id)) ReportImpression(*again, value, "RewardedMin", "Rewarded");
  AdServices::ActionLog("showReward_" + AdServices::NumberText(value));
  if (Slot* again = Find(k, id)) again->steps->Closed();
}

void MngMintegral::ReportImpression(const Slot& slot, double value, const char* format, const char* placement) const {
  // The value is in dollars for one impression, already divided by 1000. Analytics gets it in any
  // case; attribution only when its component exists.
  AdServices::AdImpression(kName, kName, slot.id, format, value, "USD");
  if (MngAdjust* a = MngAdjust::ins()) a->SendRevenue(kAttributionSource, value, kName, slot.id, placement);
}

void MngMintegral::DumpState(nlohmann::json& out) const {
  auto list = [](const std::vector<Slot>& slots) {
    nlohmann::json a = nlohmann::json::array();
    // shownEcpm is left out because it adds nothing: while a full-screen slot is on screen its
    // bids are ignored, so ecpm still equals it.
    for (const Slot& s : slots) a.push_back({{"id", s.id}, {"ecpm", s.ecpm}, {"isLoaded", s.isLoaded}, {"onScreen", s.onScreen}});
    return a;
  };
  out["isInitialize"] = isInitialize;
  out["isInterstitialLowShowing"] = isInterstitialLowShowing;
  out["banners"] = list(banners);
  out["interstitials"] = list(interstitials);
  out["rewardeds"] = list(rewardeds);
}
