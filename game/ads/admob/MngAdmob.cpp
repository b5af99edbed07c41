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
#include "sdk/admob/MobileAds.h"

using admob::AdValue;
using admob::LoadAdError;

namespace {
constexpr const char* kAttributionSource = "applovin_max_sdk";

// A dp coordinate as a whole number: truncated, with non-finite and huge values pulled into range.
int WholeDp(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -1'000'000.f, 1'000'000.f));
}

template <class Ad>
void DestroyHeld(std::shared_ptr<Ad>& held) {
  if (held) held->Destroy();
  held.reset();
}
}  // namespace

int64_t MngAdmob::LocalNowTicks() { return Clock::UtcNowTicks() + Clock::Get().LocalOffsetSeconds() * Clock::kTicksPerSecond; }

void MngAdmob::OnDestroy() {
  // Nothing of ours stays on screen or answers once the adapter is gone.
  DestroyHeld(appOpenAd);
  DestroyHeld(appOpenAdLow);
  DestroyHeld(bannerView);
  DestroyHeld(bannerLowView);
  DestroyHeld(mrecView);
  DestroyHeld(mrecLowView);
  DestroyHeld(interstitialView);
  DestroyHeld(interstitialViewLow);
  DestroyHeld(rewardedView);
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
  if (Prefs::GetInt("OpenGame", 0) == 1) {
    admob::MobileAds::SetRequestConfiguration(admob::RequestConfiguration{});
    if (ump)
      ump->GatherConsent([](std::optional<std::string> error) {
        if (error) AdServices::LogError("Failed to gather consent: " + *error);
      });
  }
  LoadOpenAdLow();
  LoadInterstitialAdLow();
  LoadBannerLowAd();
  LoadMrecLowAd();
  if (Mng* m = Mng::ins()) m->LoadOpenAd();
}

float MngAdmob::ReportImpression(const admob::ResponseInfo& response, const AdValue& v, const char* format) const {
  const float value = static_cast<float>(v.valueMicros) / 1000000.f;
  const admob::AdapterResponseInfo& a = response.GetLoadedAdapterResponseInfo();
  AdServices::AdImpression("Admob", a.adSourceName, a.adSourceId, format, value, v.currencyCode);
  if (MngAdjust* adjust = MngAdjust::ins()) adjust->SendRevenue(kAttributionSource, value, a.adSourceName, a.adSourceId, format);
  return value;
}

// ---------------------------------------------------------------- app-open

void MngAdmob::LoadOpenAd(const std::string& id, WalkId walk) {
  DestroyHeld(appOpenAd);
  AdServices::Log("Loading the app open ad. " + id);
  Ref<MngAdmob> self(this);
  admob::AppOpenAd::Load(id, {}, [self, id, walk](std::shared_ptr<admob::AppOpenAd> ad, std::optional<LoadAdError> error) {
    if (self) self->OnOpenAdLoaded(id, walk, std::move(ad), error);
    else if (ad) ad->Destroy();
  });
}

void MngAdmob::OnOpenAdLoaded(const std::string& id, WalkId walk, std::shared_ptr<admob::AppOpenAd> ad,
                              const std::optional<LoadAdError>& error) {
  Mng* m = Mng::ins();
  if (m && !m->IsCurrentWalk(AdFormat::open, walk)) {
    if (ad) ad->Destroy();
    AdServices::Log("App open ad " + id + " answered for an earlier walk; dropped");
    return;
  }
  if (!ad) {
    AdServices::LogError("app open ad failed to load an ad " + id + "with error : " + (error ? error->GetMessage() : ""));
    if (m) m->LoadOpenAdFail(walk);
    return;
  }
  AdServices::Log("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
  _expireTime = LocalNowTicks() + kOpenAdLifetimeTicks;
  appOpenAd = ad;
  if (m && AdServices::LoadingScreenPresent() && !m->isEndShowAOA) {
    m->ShowOpenAd(false);
    m->StartLoadAd();
  }
  AttachOpenHandlers(ad, false);
}

void MngAdmob::AttachOpenHandlers(const std::shared_ptr<admob::AppOpenAd>& ad, bool fallback) {
  Ref<MngAdmob> self(this);
  std::weak_ptr<admob::AppOpenAd> weak = ad;
  ad->OnAdFullScreenContentOpened.Add([self] {
    if (!self) return;
    AdServices::Log("Admob_App open ad full screen content opened.");
    AdServices::LoadingScreenStop();
  });
  ad->OnAdFullScreenContentClosed.Add([self] {
    if (!self) return;
    AdServices::Log("Admob_App open ad full screen content closed.");
    AdServices::LoadingScreenEnd();
  });
  ad->OnAdFullScreenContentFailed.Add([self, weak, fallback](admob::AdError e) {
    if (!self) return;
    AdServices::LogError("Admob_App open ad failed to open full screen content with error : " + e.GetMessage());
    AdServices::LoadingScreenEnd();
    // The ad is used up: release it and ask again, rather than wait for a paid event.
    Mng* m = Mng::ins();
    if (m) m->isSkipResumeAd = false;
    auto failed = weak.lock();
    if (fallback) {
      if (self->appOpenAdLow == failed) self->appOpenAdLow.reset();
      self->LoadOpenAdLow();
    } else {
      if (self->appOpenAd == failed) self->appOpenAd.reset();
      if (m) m->LoadOpenAd();
    }
  });
  ad->OnAdPaid.Add([self, weak, fallback](AdValue v) {
    auto paid = weak.lock();
    if (!self || !paid) return;
    AdServices::LoadingScreenEnd();
    self->ReportImpression(paid->GetResponseInfo(), v, "OpenAds");
    if (fallback) {
      AdServices::ActionLog("showAoa" + v.currencyCode);
      self->LoadOpenAdLow();
    } else {
      if (self->appOpenAd == paid) self->appOpenAd.reset();
      AdServices::Log("Admob_App paid.");
      if (Mng* m = Mng::ins()) m->LoadOpenAd();
    }
  });
}

bool MngAdmob::ShowOpenAds() {
  if (!appOpenAd || LocalNowTicks() >= _expireTime || !appOpenAd->CanShowAd()) return false;
  AdServices::LoadingScreenStop();
  if (Mng* m = Mng::ins()) m->isSkipResumeAd = true;
  appOpenAd->Show();
  AdServices::EventServer("ShowOpenAd: Admob");
  return true;
}

void MngAdmob::LoadOpenAdLow() {
  DestroyHeld(appOpenAdLow);
  AdServices::Log("Loading the app open ad.");
  const uint32_t serial = ++openLowLoads_;
  Ref<MngAdmob> self(this);
  admob::AppOpenAd::Load(idOpenAdLow, {}, [self, serial](std::shared_ptr<admob::AppOpenAd> ad, std::optional<LoadAdError> error) {
    if (!self || serial != self->openLowLoads_) {
      if (ad) ad->Destroy();
      return;
    }
    if (!ad) {
      AdServices::LogError("app open ad failed to load an ad with error : " + (error ? error->GetMessage() : ""));
      return;
    }
    AdServices::Log("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
    self->_expireTimeLow = LocalNowTicks() + kOpenAdLifetimeTicks;
    self->appOpenAdLow = ad;
    self->AttachOpenHandlers(ad, true);
  });
}

bool MngAdmob::ShowOpenAdsLow() {
  if (!appOpenAdLow || LocalNowTicks() >= _expireTimeLow || !appOpenAdLow->CanShowAd()) return false;
  AdServices::LoadingScreenStop();
  if (Mng* m = Mng::ins()) m->isSkipResumeAd = true;
  appOpenAdLow->Show();
  AdServices::EventServer("ShowOpenAd: Admob");
  return true;
}

bool MngAdmob::OpenAdAvailable() const { return appOpenAd && LocalNowTicks() < _expireTime && appOpenAd->CanShowAd(); }
bool MngAdmob::OpenAdLowAvailable() const { return appOpenAdLow && LocalNowTicks() < _expireTimeLow && appOpenAdLow->CanShowAd(); }
void MngAdmob::DestroyOpenAd() { DestroyHeld(appOpenAd); }
void MngAdmob::DestroyOpenAdLow() { DestroyHeld(appOpenAdLow); }

// ---------------------------------------------------------------- banner and MREC

std::shared_ptr<admob::BannerView> MngAdmob::NewBanner(const std::string& id) const {
  Mng* m = Mng::ins();
  const bool top = m && m->posBanner == PosBanner::top;
  return admob::BannerView::Create(id, admob::AdSize::CurrentOrientationAnchoredAdaptive(admob::AdSize::FullWidth),
                                   top ? admob::AdPosition::Top : admob::AdPosition::Bottom);
}

std::shared_ptr<admob::BannerView> MngAdmob::NewMrec(const std::string& id) const {
  Mng* m = Mng::ins();
  Vector2 p = m ? m->posMrecAdmob : Vector2{};
  return admob::BannerView::Create(id, admob::AdSize::MediumRectangle(), WholeDp(p.x), WholeDp(p.y));
}

void MngAdmob::LoadBannerAd(const std::string& id, WalkId walk) {
  idBannerCurrent = id;
  walkBanner_ = walk;
  AdServices::Log("Load Banner Admob");
  DestroyHeld(bannerView);
  bannerView = NewBanner(id);
  bannerView->OnBannerAdLoaded.Add(this, &MngAdmob::OnBannerLoaded);
  bannerView->OnBannerAdLoadFailed.Add(this, &MngAdmob::OnBannerLoadFailed);
  bannerView->OnAdPaid.Add(this, &MngAdmob::OnBannerPaid);
  bannerView->LoadAd({});
  Mng* m = Mng::ins();
  if (!m || !m->isShowBanner) bannerView->Hide();
}

void MngAdmob::OnBannerLoaded() {
  Mng* m = Mng::ins();
  if (m && !m->IsCurrentWalk(AdFormat::banner, walkBanner_)) {
    AdServices::Log("Banner " + idBannerCurrent + " answered for an earlier walk; dropped");
    DestroyHeld(bannerView);
    return;
  }
  AdServices::Log("Banner Loaded Admob: " + idBannerCurrent);
  if (!m) return;
  m->isBannerLoaded = StatusAds::loaded;
  if (m->isShowBanner) m->ShowBannerNetwork(Network::admob);
}

void MngAdmob::OnBannerLoadFailed(LoadAdError) {
  AdServices::Log("Banner Load Fail Admob: " + idBannerCurrent);
  DestroyHeld(bannerView);
  Mng* m = Mng::ins();
  if (!m || !m->IsCurrentWalk(AdFormat::banner, walkBanner_)) return;
  // The view is gone, whatever it held before: the manager must not think a banner is ready.
  m->isBannerLoaded = StatusAds::none;
  m->LoadBannerFail(walkBanner_);
}

void MngAdmob::OnBannerPaid(AdValue v) {
  if (!bannerView) return;
  const float value = ReportImpression(bannerView->GetResponseInfo(), v, "BannerAds");
  AdServices::AnalyticsWithVersion("banner_show_all_game_para");
  AdServices::ActionLog("showBanner_" + AdServices::NumberText(value));
}

void MngAdmob::ShowBanner() {
  if (bannerView) bannerView->Show();
}
void MngAdmob::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void MngAdmob::LoadBannerLowAd() {
  AdServices::Log("Load Banner Admob " + idBannerLow);
  DestroyHeld(bannerLowView);
  bannerLowView = NewBanner(idBannerLow);
  bannerLowView->OnBannerAdLoaded.Add(this, &MngAdmob::OnBannerLowLoaded);
  bannerLowView->OnBannerAdLoadFailed.Add(this, &MngAdmob::OnBannerLowLoadFailed);
  bannerLowView->OnAdPaid.Add(this, &MngAdmob::OnBannerLowPaid);
  bannerLowView->LoadAd({});
  Mng* m = Mng::ins();
  if (!m || !m->isShowBanner) bannerLowView->Hide();
}

void MngAdmob::OnBannerLowLoaded() { AdServices::Log("Banner Loaded Admob: " + idBannerLow); }
void MngAdmob::OnBannerLowLoadFailed(LoadAdError) { AdServices::Log("Banner Load Fail Admob: " + idBannerLow); }

void MngAdmob::OnBannerLowPaid(AdValue v) {
  if (!bannerLowView) return;
  ReportImpression(bannerLowView->GetResponseInfo(), v, "BannerAds");
  AdServices::AnalyticsWithVersion("banner_show_all_game_para");
}

void MngAdmob::ShowBannerLow() {
  if (bannerLowView) bannerLowView->Show();
}
void MngAdmob::HideBannerLow() {
  if (bannerLowView) bannerLowView->Hide();
}
float MngAdmob::BannerHeightOnScreen() const {
  return std::max(bannerView ? bannerView->GetVisibleHeightInPixels() : 0.f, bannerLowView ? bannerLowView->GetVisibleHeightInPixels() : 0.f);
}

void MngAdmob::LoadMrecAd(const std::string& id, WalkId walk) {
  idMrecCurrent = id;
  walkMrec_ = walk;
  AdServices::Log("Load Mrec Admob");
  DestroyHeld(mrecView);
  mrecView = NewMrec(id);
  mrecView->OnBannerAdLoaded.Add(this, &MngAdmob::OnMrecLoaded);
  mrecView->OnBannerAdLoadFailed.Add(this, &MngAdmob::OnMrecLoadFailed);
  mrecView->OnAdPaid.Add(this, &MngAdmob::OnMrecPaid);
  mrecView->LoadAd({});
  Mng* m = Mng::ins();
  if (!m || !m->isShowMrec) mrecView->Hide();
}

void MngAdmob::OnMrecLoaded() {
  Mng* m = Mng::ins();
  if (m && !m->IsCurrentWalk(AdFormat::mrec, walkMrec_)) {
    AdServices::Log("Mrec " + idMrecCurrent + " answered for an earlier walk; dropped");
    DestroyHeld(mrecView);
    return;
  }
  if (!m) return;
  m->isMrecLoaded = StatusAds::loaded;
  if (m->isShowMrec) m->ShowMrecNetwork(Network::admob);
}

void MngAdmob::OnMrecLoadFailed(LoadAdError) {
  AdServices::Log("Mrec Load Fail Admob: " + idMrecCurrent);
  DestroyHeld(mrecView);
  Mng* m = Mng::ins();
  if (!m || !m->IsCurrentWalk(AdFormat::mrec, walkMrec_)) return;
  m->isMrecLoaded = StatusAds::none;
  m->LoadMrecFail(walkMrec_);
}

void MngAdmob::OnMrecPaid(AdValue v) {
  if (!mrecView) return;
  AdServices::AnalyticsWithVersion("mrec_show_all_game_para");
  ReportImpression(mrecView->GetResponseInfo(), v, "MrecAds");
}

void MngAdmob::ShowMrec() {
  if (mrecView) mrecView->Show();
}
void MngAdmob::HideMrec() {
  if (mrecView) mrecView->Hide();
}

void MngAdmob::LoadMrecLowAd() {
  AdServices::Log("Load Mrec Admob");
  DestroyHeld(mrecLowView);
  mrecLowView = NewMrec(idMrecLow);
  mrecLowView->OnBannerAdLoaded.Add(this, &MngAdmob::OnMrecLowLoaded);
  mrecLowView->OnBannerAdLoadFailed.Add(this, &MngAdmob::OnMrecLowLoadFailed);
  mrecLowView->OnAdPaid.Add(this, &MngAdmob::OnMrecLowPaid);
  mrecLowView->LoadAd({});
  Mng* m = Mng::ins();
  if (!m || !m->isShowMrec) mrecLowView->Hide();
}

void MngAdmob::OnMrecLowLoaded() { AdServices::Log("Load Mrec AdmobLow"); }
void MngAdmob::OnMrecLowLoadFailed(LoadAdError) { AdServices::Log("Mrec Load Fail Admob: " + idMrecLow); }

void MngAdmob::OnMrecLowPaid(AdValue v) {
  if (!mrecLowView) return;
  AdServices::AnalyticsWithVersion("mrec_show_all_game_para");
  const float value = ReportImpression(mrecLowView->GetResponseInfo(), v, "MrecAds");
  AdServices::ActionLog("showMrec_" + AdServices::NumberText(value));
}

void MngAdmob::ShowMrecLow() {
  if (mrecLowView) mrecLowView->Show();
}
void MngAdmob::HideMrecLow() {
  if (mrecLowView) mrecLowView->Hide();
}

// ---------------------------------------------------------------- interstitial

void MngAdmob::LoadInterstitialAd(const std::string& id, WalkId walk) {
  if (!isInitialized) {
    if (Mng* m = Mng::ins()) m->LoadInterstitialFail(walk);
    return;
  }
  DestroyHeld(interstitialView);
  Ref<MngAdmob> self(this);
  admob::InterstitialAd::Load(id, {}, [self, id, walk](std::shared_ptr<admob::InterstitialAd> ad, std::optional<LoadAdError> error) {
    if (self) self->OnInterstitialLoaded(id, walk, std::move(ad), error);
    else if (ad) ad->Destroy();
  });
}

void MngAdmob::OnInterstitialLoaded(const std::string& id, WalkId walk, std::shared_ptr<admob::InterstitialAd> ad,
                                    const std::optional<LoadAdError>&) {
  Mng* m = Mng::ins();
  if (m && !m->IsCurrentWalk(AdFormat::interstitial, walk)) {
    if (ad) ad->Destroy();
    AdServices::Log("Interstitial " + id + " answered for an earlier walk; dropped");
    return;
  }
  if (!ad) {
    AdServices::Log("Interstitial Load Fail Admob: " + id);
    if (m) m->LoadInterstitialFail(walk);
    return;
  }
  AdServices::Log("Interstitial Loaded Admob: " + id);
  interstitialView = ad;
  if (m) m->isLoadingInterstitial = false;
  Ref<MngAdmob> self(this);
  std::weak_ptr<admob::InterstitialAd> weak = ad;
  ad->OnAdPaid.Add([self, weak](AdValue v) {
    auto paid = weak.lock();
    if (!self || !paid) return;
    self->ReportImpression(paid->GetResponseInfo(), v, "IntertitialAds");
    if (self->interstitialView == paid) self->interstitialView.reset();
    if (Mng* mm = Mng::ins()) mm->LoadInterstitialAd();
  });
  ad->OnAdFullScreenContentClosed.Add([self] {
    if (!self) return;
    if (Mng* mm = Mng::ins()) mm->OnInterstitialAdClose();
  });
  ad->OnAdFullScreenContentOpened.Add([self] {
    if (self) AdServices::AnalyticsWithVersion("start_inter_show_all_game_para");
  });
  ad->OnAdFullScreenContentFailed.Add([self, weak, id](admob::AdError e) {
    if (!self) return;
    AdServices::LogError("Interstitial Show Fail Admob: " + id + " " + e.GetMessage());
    auto failed = weak.lock();
    if (self->interstitialView == failed) self->interstitialView.reset();
    if (Mng* mm = Mng::ins()) {
      mm->isSkipResumeAd = false;
      mm->LoadInterstitialAd();
    }
  });
}

bool MngAdmob::ShowInterstitialAd(const std::string& id) {
  if (!interstitialView || !interstitialView->CanShowAd()) return false;
  AdServices::Log("Interstitial Show Admob: " + id);
  Mng* m = Mng::ins();
  if (m) m->isSkipResumeAd = true;
  AdServices::AnalyticsWithVersion("inter_show_all_game_para");
  interstitialView->Show();
  if (m) m->CancleShowInterstitialAgain();
  AdServices::EventServer("ShowInterAd: Admob");
  return true;
}

void MngAdmob::LoadInterstitialAdLow() {
  DestroyHeld(interstitialViewLow);
  const uint32_t serial = ++interstitialLowLoads_;
  const std::string id = idInterstitialLow;
  Ref<MngAdmob> self(this);
  admob::InterstitialAd::Load(id, {}, [self, serial, id](std::shared_ptr<admob::InterstitialAd> ad, std::optional<LoadAdError>) {
    if (!self || serial != self->interstitialLowLoads_) {
      if (ad) ad->Destroy();
      return;
    }
    if (!ad) {
      AdServices::Log("Interstitial Load Fail Admob: " + id);
      return;
    }
    AdServices::Log("Interstitial Loaded Admob: " + id);
    self->interstitialViewLow = ad;
    std::weak_ptr<admob::InterstitialAd> weak = ad;
    ad->OnAdPaid.Add([self, weak](AdValue v) {
      auto paid = weak.lock();
      if (!self || !paid) return;
      AdServices::ActionLog("showInter_" + AdServices::NumberText(static_cast<float>(v.valueMicros) / 1000000.f));
      self->ReportImpression(paid->GetResponseInfo(), v, "IntertitialAds");
      if (self->interstitialViewLow == paid) self->interstitialViewLow.reset();
      self->LoadInterstitialAdLow();
    });
    ad->OnAdFullScreenContentClosed.Add([self] {
      if (!self) return;
      if (Mng* mm = Mng::ins()) mm->OnInterstitialAdClose();
    });
    ad->OnAdFullScreenContentOpened.Add([self] {
      if (self) AdServices::AnalyticsWithVersion("start_inter_show_all_game_para");
    });
    ad->OnAdFullScreenContentFailed.Add([self, weak, id](admob::AdError e) {
      if (!self) return;
      AdServices::LogError("Interstitial Show Fail Admob: " + id + " " + e.GetMessage());
      auto failed = weak.lock();
      if (self->interstitialViewLow == failed) self->interstitialViewLow.reset();
      if (Mng* mm = Mng::ins()) mm->isSkipResumeAd = false;
      self->LoadInterstitialAdLow();
    });
  });
}

bool MngAdmob::ShowInterstitialAdLow() {
  if (!interstitialViewLow) return false;
  AdServices::Log("Interstitial Show Admob: " + idInterstitialLow);
  Mng* m = Mng::ins();
  if (m) m->isSkipResumeAd = true;
  AdServices::AnalyticsWithVersion("inter_show_all_game_para");
  interstitialViewLow->Show();
  if (m) m->CancleShowInterstitialAgain();
  AdServices::EventServer("ShowInterAd: AdmobLow");
  return true;
}

// ---------------------------------------------------------------- rewarded

void MngAdmob::LoadRewardedAd(const std::string& id, WalkId walk) {
  DestroyHeld(rewardedView);
  Ref<MngAdmob> self(this);
  admob::RewardedAd::Load(id, {}, [self, id, walk](std::shared_ptr<admob::RewardedAd> ad, std::optional<LoadAdError> error) {
    if (self) self->OnRewardedLoaded(id, walk, std::move(ad), error);
    else if (ad) ad->Destroy();
  });
}

void MngAdmob::OnRewardedLoaded(const std::string& id, WalkId walk, std::shared_ptr<admob::RewardedAd> ad,
                                const std::optional<LoadAdError>&) {
  Mng* m = Mng::ins();
  if (m && !m->IsCurrentWalk(AdFormat::rewarded, walk)) {
    if (ad) ad->Destroy();
    AdServices::Log("Rewarded " + id + " answered for an earlier walk; dropped");
    return;
  }
  if (!ad) {
    AdServices::Log("Rewarded Load Fail Admob: " + id);
    if (m) m->LoadRewardedFail(walk);
    return;
  }
  AdServices::Log("Rewarded Loaded Admob: " + id);
  rewardedView = ad;
  if (m) m->isLoadingRewarded = false;
  // Attached once, on the ad's own signals: one paid event is one report.
  Ref<MngAdmob> self(this);
  std::weak_ptr<admob::RewardedAd> weak = ad;
  ad->OnAdPaid.Add([self, weak](AdValue v) {
    auto paid = weak.lock();
    if (!self || !paid) return;
    const float value = self->ReportImpression(paid->GetResponseInfo(), v, "RewardedAds");
    AdServices::ActionLog("showReward_" + AdServices::NumberText(value));
    self->Invoke(&MngAdmob::LoadRewardedAgain, 0.5f);
  });
  ad->OnAdFullScreenContentClosed.Add([self] {
    if (!self) return;
    if (Mng* mm = Mng::ins()) mm->OnRewardedAdClose();
  });
  ad->OnAdFullScreenContentFailed.Add([self, weak, id](admob::AdError e) {
    if (!self) return;
    AdServices::LogError("Rewarded Show Fail Admob: " + id + " " + e.GetMessage());
    auto failed = weak.lock();
    if (self->rewardedView == failed) self->rewardedView.reset();
    if (Mng* mm = Mng::ins()) {
      mm->isSkipResumeAd = false;
      mm->LoadRewardedAd();
    }
  });
}

bool MngAdmob::ShowRewardedAd(const std::string& id, std::function<void()> onReward) {
  if (!rewardedView || !rewardedView->CanShowAd()) return false;
  AdServices::Log("Rewarded Show Admob: " + id);
  if (Mng* m = Mng::ins()) m->isSkipResumeAd = true;
  AdServices::AnalyticsWithVersion("video_show_all_game_para");
  AdServices::EventServer("ShowRewardAd: Admob");
  rewardedView->Show([onReward](admob::Reward) {
    if (onReward) onReward();
  });
  return true;
}

void MngAdmob::LoadRewardedAgain() {
  rewardedView.reset();
  if (Mng* m = Mng::ins()) m->LoadRewardedAd();
}

// ---------------------------------------------------------------- dumps

void MngAdmob::DumpState(nlohmann::json& out) const {
  out["isInitialized"] = isInitialized;
  out["appOpenAd"] = appOpenAd != nullptr;
  out["appOpenAdLow"] = appOpenAdLow != nullptr;
  out["bannerView"] = bannerView ? bannerView->GetAdUnitID() : "";
  out["mrecView"] = mrecView ? mrecView->GetAdUnitID() : "";
  out["interstitialView"] = interstitialView != nullptr;
  out["interstitialViewLow"] = interstitialViewLow != nullptr;
  out["rewardedView"] = rewardedView != nullptr;
}
