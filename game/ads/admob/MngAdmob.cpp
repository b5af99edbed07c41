/*
 * Runs the AdMob side of the ads: it loads, shows and reports full-screen ads and banner or MREC
 * views. Each format has a holder for the manager's waterfall, and all but rewarded also have a
 * low one as fallback. A load replaces what its holder had; the answer is matched against the
 * slot's ticket or the view's walk, and a stale one is thrown away. A paid event reports the
 * revenue and, for full-screen ads, leads to the next load. SDK callbacks hold a Ref to the
 * adapter and test it first, since they can arrive after it is destroyed.
 */
#include "game/ads/admob/MngAdmob.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Prefs.h"
#include "engine/time/Clock.h"
#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/ads/admob/MngUMP.h"
#include "game/services/MngAdjust.h"
#include "sdk/admob/AppOpenAd.h"
#include "sdk/admob/InterstitialAd.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/admob/RewardedAd.h"

using admob::AdValue;
using admob::LoadAdError;

namespace {
constexpr const char* kAttributionSource = "applovin_max_sdk";

// A dp coordinate as a whole number: truncated, with non-finite and huge values pulled into range.
int WholeDp(float v) {
  // Clamping does not remove a NaN, and converting one, or a float beyond the range of int, is
  // undefined. 12.9 gives 12 and -3.7 gives -3.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -1'000'000.f, 1'000'000.f));
}

template <class Ad>
void DestroyHeld(std::shared_ptr<Ad>& held) {
  // Dropping the pointer alone would not tell the SDK to let go of the ad, so Destroy comes first.
  // An empty holder is accepted, which spares callers the check.
  if (held) held->Destroy();
  held.reset();
}
}  // namespace

// Local wall-clock time in ticks. The app-open expiry is both stamped and tested with it, so the
// two places must keep using the same clock.
int64_t MngAdmob::LocalNowTicks() { return Clock::UtcNowTicks() + Clock::Get().LocalOffsetSeconds() * Clock::kTicksPerSecond; }

void MngAdmob::OnDestroy() {
  // Nothing of ours stays on screen or answers once the adapter is gone.
  for (FullAd* s : {&appOpenAd, &appOpenAdLow, &interstitialView, &interstitialViewLow, &rewardedView}) DestroyHeld(s->ad);
  for (View* v : {&bannerView, &bannerLowView, &mrecView, &mrecLowView}) DestroyHeld(v->view);
}

// ---------------------------------------------------------------- start-up

void MngAdmob::Initialized() {
  Ref<MngAdmob> self(this);
  admob::MobileAds::Initialize([self](admob::InitializationStatus) {
    if (self) self->OnSdkInitialized();
  });
}

void MngAdmob::OnSdkInitialized() {
  AdServices::Log("Admob Initialized");
  isInitialized = true;
  // A missing value reads as 0, so the request configuration and the consent step are skipped
  // unless exactly 1 has been stored.
  if (Prefs::GetInt("OpenGame", 0) == 1) {
    admob::MobileAds::SetRequestConfiguration(admob::RequestConfiguration{});
    if (ump) {
      // Ads load alongside; only the start-up app-open ad waits for the form to be answered.
      if (Mng* m = Mng::ins()) m->SetConsentPending(true);
      // The pending mark is set before this call, so even an immediate answer clears it. It is
      // cleared after an error too; otherwise a failed form would hold back the start-up ad for
      // good. The manager is looked up again because it may have gone in the meantime.
      ump->GatherConsent([](std::optional<std::string> error) {
        if (error) AdServices::LogError("Failed to gather consent: " + *error);
        if (Mng* m = Mng::ins()) m->SetConsentPending(false);
      });
    }
  }
  LoadOpenAdLow();
  LoadInterstitialAdLow();
  LoadBannerLowAd();
  LoadMrecLowAd();
  // Restarts the app-open walk at its first entry, which also makes the answers of any earlier
  // app-open load stale.
  if (Mng* m = Mng::ins()) m->LoadOpenAd();
}

// Sends one paid event to the impression report and, when present, to Adjust, and returns the
// amount for the callers' own log lines. The SDK counts in millionths of a currency unit: 2500
// micros become 0.0025.
float MngAdmob::ReportImpression(const admob::ResponseInfo& response, const AdValue& v, const char* format) const {
  const float value = static_cast<float>(v.valueMicros) / 1000000.f;
  const admob::AdapterResponseInfo& a = response.GetLoadedAdapterResponseInfo();
  AdServices::AdImpression("Admob", a.adSourceName, a.adSourceId, format, value, v.currencyCode);
  if (MngAdjust* adjust = MngAdjust::ins()) adjust->SendRevenue(kAttributionSource, value, a.adSourceName, a.adSourceId, format);
  return value;
}

// ---------------------------------------------------------------- the manager's loads

bool MngAdmob::LoadAd(AdFormat f, const std::string& id, WalkId walk) {
  // True means that the request was taken and its outcome reaches the manager separately, not that
  // an ad is there. The waterfall holders are used here, never the low ones.
  switch (f) {
    case AdFormat::open: LoadFull(appOpenAd, id, walk); return true;
    case AdFormat::banner: LoadView(bannerView, id, walk); return true;
    case AdFormat::mrec: LoadView(mrecView, id, walk); return true;
    case AdFormat::interstitial:
      if (!isInitialized) {  // before the SDK is ready the walk moves on at once
        if (Mng* m = Mng::ins()) m->LoadAdFail(f, walk);
        // Still true, as the failure has already been reported. LoadAdFail ran inside this call,
        // so the manager may have moved to another entry before it returns.
        return true;
      }
      LoadFull(interstitialView, id, walk);
      return true;
    case AdFormat::rewarded: LoadFull(rewardedView, id, walk); return true;
  }
  return false;
}

// ---------------------------------------------------------------- full-screen ads

void MngAdmob::LoadFull(FullAd& s, const std::string& id, WalkId walk) {
  // The old ad goes before the new request, so if that request fails the slot is left with nothing
  // to show.
  DestroyHeld(s.ad);
  const AdFormat f = s.slot.format();
  if (f == AdFormat::open) AdServices::Log(s.slot.waterfall() ? "Loading the app open ad. " + id : std::string("Loading the app open ad."));
  // The ticket ties the answer to this request. When a second load starts before the first has
  // answered, the first one's ad is no longer wanted and must not take the slot.
  FullScreenSlot::Ticket ticket = s.slot.Request(id, walk);
  Ref<MngAdmob> self(this);
  FullAd* slot = &s;
  auto answer = [self, slot, ticket](std::shared_ptr<admob::FullScreenAd> ad, const std::optional<LoadAdError>& error) {
    // The adapter is tested before the slot pointer is used, because the slot is part of the
    // adapter. An unwanted ad is destroyed here, as nobody else holds it.
    if (!self || !slot->slot.Wanted(ticket)) {
      if (ad) ad->Destroy();
      return;
    }
    self->OnFullAnswer(*slot, std::move(ad), error ? error->GetMessage() : "");
  };
  // The three SDK loaders deliver different ad classes; each small lambda passes its own on as the
  // common base, so one answer handler serves them all.
  switch (f) {
    case AdFormat::open:
      admob::AppOpenAd::Load(id, {}, [answer](std::shared_ptr<admob::AppOpenAd> ad, std::optional<LoadAdError> e) { answer(std::move(ad), e); });
      break;
    case AdFormat::interstitial:
      admob::InterstitialAd::Load(id, {}, [answer](std::shared_ptr<admob::InterstitialAd> ad, std::optional<LoadAdError> e) { answer(std::move(ad), e); });
      break;
    case AdFormat::rewarded:
      admob::RewardedAd::Load(id, {}, [answer](std::shared_ptr<admob::RewardedAd> ad, std::optional<LoadAdError> e) { answer(std::move(ad), e); });
      break;
    case AdFormat::banner:
    case AdFormat::mrec:
      break;
  }
}

void MngAdmob::OnFullAnswer(FullAd& s, std::shared_ptr<admob::FullScreenAd> ad, const std::string& error) {
  const AdFormat f = s.slot.format();
  // A reference into the slot, not a copy, so it is read before the slot is told of the outcome
  // and can take another request.
  const std::string& id = s.slot.id();
  if (!ad) {
    if (f != AdFormat::open) AdServices::Log(std::string(AdFormatTitle(f)) + " Load Fail Admob: " + id);
    else if (s.slot.waterfall()) AdServices::LogError("app open ad failed to load an ad " + id + "with error : " + error);
    else AdServices::LogError("app open ad failed to load an ad with error : " + error);
    s.slot.LoadFailed();
    return;
  }
  if (f == AdFormat::open) {
    AdServices::Log("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
    // Counted from the moment of loading, and just for app-open ads; Ready refuses the ad from
    // this tick on.
    s.expireTime = LocalNowTicks() + kOpenAdLifetimeTicks;
  } else {
    AdServices::Log(std::string(AdFormatTitle(f)) + " Loaded Admob: " + id);
  }
  // Stored and wired up before the slot hears of it, so a show that follows directly from Loaded
  // finds the ad and misses none of its signals.
  s.ad = ad;
  AttachFull(s, ad);
  s.slot.Loaded();
}

// Attached once, on the ad's own signals: one paid event is one report.
void MngAdmob::AttachFull(FullAd& s, const std::shared_ptr<admob::FullScreenAd>& ad) {
  Ref<MngAdmob> self(this);
  FullAd* slot = &s;
  const bool open = s.slot.format() == AdFormat::open;
  // Built now, while the slot still carries this ad's id; by the time a show fails the slot may be
  // working on another unit.
  const std::string what = std::string(AdFormatTitle(s.slot.format())) + " Show Fail Admob: " + s.slot.id() + " ";
  // The ad owns the signals these lambdas are stored in. A shared pointer inside them would make
  // the ad keep itself alive.
  std::weak_ptr<admob::FullScreenAd> weak = ad;
  ad->OnAdFullScreenContentOpened.Add([self, slot, open] {
    if (!self) return;
    if (open) AdServices::Log("Admob_App open ad full screen content opened.");
    slot->slot.Opened();
  });
  ad->OnAdFullScreenContentClosed.Add([self, slot, open] {
    if (!self) return;
    if (open) AdServices::Log("Admob_App open ad full screen content closed.");
    slot->slot.Closed();
  });
  ad->OnAdFullScreenContentFailed.Add([self, slot, open, what, weak](admob::AdError e) {
    if (!self) return;
    AdServices::LogError((open ? std::string("Admob_App open ad failed to open full screen content with error : ") : what) + e.GetMessage());
    // The ad is used up: release it and ask again, rather than wait for a paid event.
    self->Release(*slot, weak.lock());
    // Told after the release, so the slot no longer holds the failed ad when it reacts.
    slot->slot.FailedToShow();
  });
  ad->OnAdPaid.Add([self, slot, weak](AdValue v) {
    // The locked pointer keeps the ad alive through the whole handler, even once Release has
    // dropped the slot's own hold on it.
    auto paid = weak.lock();
    if (self && paid) self->OnFullPaid(*slot, paid, v);
  });
}

// Handles the revenue of a full-screen ad, usually while it is still on screen. App-open and
// interstitial slots let the ad go and renew at once; the rewarded slot does so after a delay.
void MngAdmob::OnFullPaid(FullAd& s, const std::shared_ptr<admob::FullScreenAd>& paid, const AdValue& v) {
  // A listener of the reports may destroy this adapter: nothing of it is touched once it is gone.
  Ref<MngAdmob> self(this);
  // Copied out before any report runs, because s belongs to the adapter and may vanish with it.
  const bool fallback = !s.slot.waterfall();
  const float value = static_cast<float>(v.valueMicros) / 1000000.f;
  switch (s.slot.format()) {
    case AdFormat::open:
      AdServices::LoadingScreenEnd();
      if (self) ReportImpression(paid->GetResponseInfo(), v, "OpenAds");
      if (!self) return;
      // Released, not destroyed: the ad on screen still tells of its close.
      Release(s, paid);
      if (fallback) AdServices::ActionLog("showAoa" + v.currencyCode);
      else AdServices::Log("Admob_App paid.");
      // Tested once more, since the log call above is another chance for a listener to destroy the
      // adapter.
      if (self) s.slot.Renew();
      break;
    case AdFormat::interstitial:
      if (fallback) AdServices::ActionLog("showInter_" + AdServices::NumberText(value));
      if (self) ReportImpression(paid->GetResponseInfo(), v, "IntertitialAds");
      if (!self) return;
      Release(s, paid);
      s.slot.Renew();
      break;
    case AdFormat::rewarded:
      ReportImpression(paid->GetResponseInfo(), v, "RewardedAds");
      AdServices::ActionLog("showReward_" + AdServices::NumberText(value));
      // The slot keeps the paid ad until the delayed call, which then releases it and renews.
      if (self) Invoke(&MngAdmob::LoadRewardedAgain, 0.5f);
      break;
    case AdFormat::banner:
    case AdFormat::mrec:
      break;
  }
}

// Lets go of an ad without destroying it, so its later signals still arrive. The slot is told only
// when it really held this ad: a late event of ad A leaves a newer ad B in place.
void MngAdmob::Release(FullAd& s, const std::shared_ptr<admob::FullScreenAd>& ad) {
  if (!ad || s.ad != ad) return;  // the slot holds a newer ad by now
  s.ad.reset();
  s.slot.Released();
}

void MngAdmob::LoadRewardedAgain() {
  // The second argument is a reference to the very member that Release resets, so Release must not
  // read it after the reset. With no ad held it does nothing, and the renewal below still goes
  // ahead.
  Release(rewardedView, rewardedView.ad);
  rewardedView.slot.Renew();
}

// Tells whether ShowFull may show what the slot holds. An app-open ad is refused from its expiry
// tick onward, before the SDK is asked. The fallback interstitial is recognised by its address, so
// s must be the member itself and not a copy.
bool MngAdmob::Ready(const FullAd& s) const {
  if (!s.ad) return false;
  if (s.slot.format() == AdFormat::open && LocalNowTicks() >= s.expireTime) return false;
  // The fallback interstitial is shown whenever one is held: its SDK answer is not asked.
  return &s == &interstitialViewLow || s.ad->CanShowAd();
}

// False means nothing was ready and the slot was left untouched; true means the SDK was asked to
// show, and a failure after that arrives through the ad's own signal.
bool MngAdmob::ShowFull(FullAd& s, std::function<void()> onReward) {
  if (!Ready(s)) return false;
  const AdFormat f = s.slot.format();
  if (f != AdFormat::open) AdServices::Log(std::string(AdFormatTitle(f)) + " Show Admob: " + s.slot.id());
  // Comes before Show, so the slot already counts as showing if the SDK signals during that call.
  s.slot.BeginShow();
  switch (f) {
    // The downcasts rely on LoadFull choosing the loader by the same slot format, so the held
    // object is of the matching class.
    case AdFormat::open: std::static_pointer_cast<admob::AppOpenAd>(s.ad)->Show(); break;
    case AdFormat::interstitial: std::static_pointer_cast<admob::InterstitialAd>(s.ad)->Show(); break;
    case AdFormat::rewarded:
      std::static_pointer_cast<admob::RewardedAd>(s.ad)->Show([onReward](admob::Reward) {
        if (onReward) onReward();
      });
      break;
    case AdFormat::banner:
    case AdFormat::mrec:
      break;
  }
  return true;
}

// Unlike Release, this ends the ad itself. The slot is told even when nothing was held.
void MngAdmob::DestroyOpenAd() {
  DestroyHeld(appOpenAd.ad);
  appOpenAd.slot.Released();
}
void MngAdmob::DestroyOpenAdLow() {
  DestroyHeld(appOpenAdLow.ad);
  appOpenAdLow.slot.Released();
}

// ---------------------------------------------------------------- banner and MREC

void MngAdmob::LoadView(View& v, const std::string& id, WalkId walk) {
  const bool banner = v.format == AdFormat::banner;
  // Kept on the view so that its answers can be matched to the walk that asked for them.
  v.id = id;
  v.walk = walk;
  if (banner) AdServices::Log(v.fallback ? "Load Banner Admob " + id : std::string("Load Banner Admob"));
  else AdServices::Log("Load Mrec Admob");
  DestroyHeld(v.view);
  Mng* m = Mng::ins();
  if (banner) {
    // Without a manager the banner goes to the bottom, and an MREC below goes to the top-left
    // corner.
    const bool top = m && m->posBanner == PosBanner::top;
    v.view = admob::BannerView::Create(id, admob::AdSize::CurrentOrientationAnchoredAdaptive(admob::AdSize::FullWidth),
                                       top ? admob::AdPosition::Top : admob::AdPosition::Bottom);
  } else {
    const Vector2 p = m ? m->posMrecAdmob : Vector2{};
    v.view = admob::BannerView::Create(id, admob::AdSize::MediumRectangle(), WholeDp(p.x), WholeDp(p.y));
  }
  // The current view only: a replaced view is destroyed and silent.
  Ref<MngAdmob> self(this);
  View* view = &v;
  v.view->OnBannerAdLoaded.Add([self, view] {
    if (self) self->OnViewLoaded(*view);
  });
  v.view->OnBannerAdLoadFailed.Add([self, view](LoadAdError) {
    if (self) self->OnViewFailed(*view);
  });
  v.view->OnAdPaid.Add([self, view](AdValue value) {
    if (self) self->OnViewPaid(*view, value);
  });
  // Asked for after the handlers are attached, so an answer that comes at once is not lost.
  v.view->LoadAd({});
  // AdMob puts a view on screen once its ad has loaded, so one the game does not want now is
  // hidden in advance. The wish is read from the manager, which makes a banner loaded during an
  // MREC stay out of sight.
  if (!m || !(banner ? m->isShowBanner : m->isShowMrec)) v.view->Hide();
}

void MngAdmob::OnViewLoaded(View& v) {
  const bool banner = v.format == AdFormat::banner;
  // Fallback views belong to no walk, so the manager is not told and no staleness check applies.
  if (v.fallback) {
    AdServices::Log(banner ? "Banner Loaded Admob: " + v.id : std::string("Load Mrec AdmobLow"));
    return;
  }
  Mng* m = Mng::ins();
  if (m && !m->IsCurrentWalk(v.format, v.walk)) {
    AdServices::Log(std::string(AdFormatTitle(v.format)) + " " + v.id + " answered for an earlier walk; dropped");
    DestroyHeld(v.view);
    return;
  }
  if (banner) AdServices::Log("Banner Loaded Admob: " + v.id);
  if (m) m->LoadAdLoaded(v.format, v.walk);
}

void MngAdmob::OnViewFailed(View& v) {
  AdServices::Log(std::string(AdFormatTitle(v.format)) + " Load Fail Admob: " + v.id);
  // The view object itself stays, so later show and hide calls still reach it.
  if (v.fallback) return;  // no retry
  DestroyHeld(v.view);
  // The view is gone, whatever it held before: the walk must not count it as loaded.
  if (Mng* m = Mng::ins()) m->LoadAdFail(v.format, v.walk);
}

// Reports one paid event of a banner or MREC.
void MngAdmob::OnViewPaid(View& v, const AdValue& value) {
  if (!v.view) return;
  // A listener of the reports may destroy this adapter: what follows them reads no member.
  const bool banner = v.format == AdFormat::banner, fallback = v.fallback;
  if (!banner) AdServices::AnalyticsWithVersion("mrec_show_all_game_para");
  const float paid = ReportImpression(v.view->GetResponseInfo(), value, banner ? "BannerAds" : "MrecAds");
  if (banner) AdServices::AnalyticsWithVersion("banner_show_all_game_para");
  // The action log covers waterfall banners and fallback MRECs. A fallback banner paying 2000
  // micros is reported as 0.002 above but gets no line here.
  if (banner && !fallback) AdServices::ActionLog("showBanner_" + AdServices::NumberText(paid));
  if (!banner && fallback) AdServices::ActionLog("showMrec_" + AdServices::NumberText(paid));
}

namespace {
// With no view the call is dropped and not remembered; the next LoadView takes the visibility from
// the manager's flags instead.
void SetVisible(const MngAdmob::View& v, bool visible) {
  if (!v.view) return;
  if (visible) v.view->Show();
  else v.view->Hide();
}
}  // namespace

void MngAdmob::ShowBanner() { SetVisible(bannerView, true); }
void MngAdmob::HideBanner() { SetVisible(bannerView, false); }
void MngAdmob::ShowBannerLow() { SetVisible(bannerLowView, true); }
void MngAdmob::HideBannerLow() { SetVisible(bannerLowView, false); }
void MngAdmob::ShowMrec() { SetVisible(mrecView, true); }
void MngAdmob::HideMrec() { SetVisible(mrecView, false); }
void MngAdmob::ShowMrecLow() { SetVisible(mrecLowView, true); }
void MngAdmob::HideMrecLow() { SetVisible(mrecLowView, false); }

float MngAdmob::BannerHeightOnScreen() const {
  // The taller of the two and not their sum, since both banners sit at the same edge: 150 and 0
  // give 150.
  return std::max(bannerView.view ? bannerView.view->GetVisibleHeightInPixels() : 0.f,
                  bannerLowView.view ? bannerLowView.view->GetVisibleHeightInPixels() : 0.f);
}

// ---------------------------------------------------------------- dumps

void MngAdmob::DumpState(nlohmann::json& out) const {
  out["isInitialized"] = isInitialized;
  // For full-screen ads this says that one is held, not that it can be shown: an expired app-open
  // ad still gives true. Views give their unit id, or an empty text when there is none.
  out["appOpenAd"] = appOpenAd.ad != nullptr;
  out["appOpenAdLow"] = appOpenAdLow.ad != nullptr;
  out["bannerView"] = bannerView.view ? bannerView.view->GetAdUnitID() : "";
  out["mrecView"] = mrecView.view ? mrecView.view->GetAdUnitID() : "";
  out["interstitialView"] = interstitialView.ad != nullptr;
  out["interstitialViewLow"] = interstitialViewLow.ad != nullptr;
  out["rewardedView"] = rewardedView.ad != nullptr;
}
