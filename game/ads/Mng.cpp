#include "game/ads/Mng.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/debug/StateDump.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/ads/AdServices.h"
#include "game/services/MngAdjust.h"
#include "sdk/sandbox/AdSandbox.h"

namespace {
bool InList(const std::vector<DataIdAd>& list, int i) { return i >= 0 && i < static_cast<int>(list.size()); }

std::string VectorText(Vector2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
  return buf;
}

// Applies one remote eCPM list to `list`. Each list stands alone: a bad text leaves it as it was,
// and a bad element is skipped without touching the others.
void ApplyRevenues(std::vector<DataIdAd>& list, const std::string& text, const char* label) {
  std::string why;
  auto doc = JsonUtil::Parse(text, &why);
  if (!doc || !doc->is_array()) {
    AdServices::Log(std::string("ConfigId: the ") + label + " list is not a JSON array" + (why.empty() ? "" : " (" + why + ")") +
                    "; its revenues stay as they were");
    return;
  }
  for (size_t k = 0; k < doc->size(); ++k) {
    const Json& e = (*doc)[k];
    const std::string where = std::string("ConfigId: ") + label + "[" + std::to_string(k) + "]";
    if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) {
      AdServices::Log(where + " has no string \"id\"; skipped");
      continue;
    }
    const Json& ecpm = e.contains("ecpm") ? e["ecpm"] : Json();
    double value = ecpm.is_number() ? ecpm.get<double>() : -1;
    if (!std::isfinite(value) || value < 0) {
      AdServices::Log(where + " has no \"ecpm\" that is a finite number of at least 0; skipped");
      continue;
    }
    const std::string id = e["id"].get<std::string>();
    for (DataIdAd& entry : list)
      if (entry.id == id) {
        entry.revenue = value / 1000;
        break;  // only the first entry of a repeated id
      }
  }
}

nlohmann::json Revenues(const std::vector<DataIdAd>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const DataIdAd& e : list) out.push_back({{"id", e.id}, {"revenue", e.revenue}, {"network", NetworkName(e.network)}});
  return out;
}
}  // namespace

// ---------------------------------------------------------------- life

void Mng::Awake() {
  if (ins_ && ins_.get() != this) {
    Destroy(gameObject());
    return;
  }
  ins_ = this;
  DontDestroyOnLoad(gameObject());
  SetPosMrec();
  SetPosMrecAdmob();
  if (!Prefs::HasKey(kPrefOpenGame)) Prefs::SetInt(kPrefOpenGame, 0);
  StateDump::RegisterProvider("ads", [](nlohmann::json& out) {
    if (Mng* m = Mng::ins()) out = m->DumpAds();
  });
  if (unityAds) unityAds->Initialized();
  if (max) max->Initialized();
  if (admob) admob->Initialized();
  if (mintegral) mintegral->Initialize();
}

void Mng::Start() {
  if (startLoadOnStart && ins_.get() == this) StartLoadAd();
}

void Mng::OnDestroy() {
  if (ins_.get() != this) return;
  ins_.reset();
  StateDump::UnregisterProvider("ads");
}

Vector2 Mng::PlaceholderDp(GameObject* placeholder, const char* label) const {
  float d = DeviceInfo::density();
  if (!std::isfinite(d) || d <= 0) d = 1;  // a driver's bad answer must not move the MREC off the screen
  Camera* cam = Camera::main();
  Vector2 v;
  if (placeholder && cam) {
    Vector3 p = cam->WorldToScreenPoint(placeholder->transform().position());
    v = {p.x / d, (static_cast<float>(Screen::height) - p.y) / d};
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) v = {};
  }
  AdServices::Log(std::string(label) + VectorText(v));
  return v;
}

void Mng::SetPosMrec() { posMrec = PlaceholderDp(mrecMax.get(), "posMrec"); }
void Mng::SetPosMrecAdmob() { posMrecAdmob = PlaceholderDp(mrecAdmob.get(), "posMrecAdmob"); }

void Mng::Update() {
  if (!isShowAds) return;
  const float dt = Time::deltaTime;
  if (isShowBanner) {
    if (timeRefreshBannerCurrent < timeRefreshBannerTarget) timeRefreshBannerCurrent += dt;
    if (timeRefreshBannerCurrent >= timeRefreshBannerTarget) {
      timeRefreshBannerCurrent = 0;
      AdServices::Log("Banner refresh");
      auto mb = mintegral ? mintegral->GetBannerAd() : std::nullopt;
      const bool maxLoaded = max && max->isBannerLoaded;
      ShowBannerNetwork(mb && (!maxLoaded || mb->ecpm > max->revenueBanner * 1000) ? Network::mintegral : Network::max);
      LoadBannerAd();
    }
  }
  if (isShowMrec) {
    if (timeRefreshMrecCurrent < timeRefreshMrecTarget) timeRefreshMrecCurrent += dt;
    if (timeRefreshMrecCurrent >= timeRefreshMrecTarget) {
      timeRefreshMrecCurrent = 0;
      AdServices::Log("Mrec refresh");
      ShowMrecNetwork(Network::max);
      if (!mrecAdIds.empty()) LoadMrecAd();
    }
  }
}

void Mng::OnApplicationPause(bool paused) {
  if (paused) return;
  if (isSkipResumeAd) {
    isSkipResumeAd = false;
    return;
  }
  AdServices::Log("ResumeAds");
  ShowOpenAd(true);
}

// ---------------------------------------------------------------- start

void Mng::StartLoadAd() {
  if (isStartLoadAd) return;
  isStartLoadAd = true;
  AdServices::Log("StartLoadAd");
  LoadBannerAd();
  LoadMrecAd();
  Invoke(&Mng::CallWaitLoadInterAds, 5);
  Invoke(&Mng::CallWaitLoadRewardedAds, 10);
}

void Mng::CallWaitLoadInterAds() { LoadInterstitialAd(); }
void Mng::CallWaitLoadRewardedAds() { LoadRewardedAd(); }

// ---------------------------------------------------------------- walks

std::optional<double> Mng::Threshold(const std::vector<DataIdAd>& list, int i) {
  if (i < 1 || i >= static_cast<int>(list.size())) return std::nullopt;
  const double r = list[static_cast<size_t>(i)].revenue, before = list[static_cast<size_t>(i) - 1].revenue;
  return r + static_cast<double>(0.3f) * std::fabs(r - before);
}

void Mng::LoadOpenAd() {
  const WalkId w = NextWalk(AdFormat::open);
  indexOpenAdCurr = 0;
  if (openAdIds.empty()) {
    OpenExhausted();
    return;
  }
  LoadOpenEntry(w);
}

void Mng::LoadOpenEntry(WalkId w) {
  const DataIdAd e = openAdIds[static_cast<size_t>(indexOpenAdCurr)];
  if (e.network == Network::admob && admob) {
    admob->LoadOpenAd(e.id, w);
    return;
  }
  AdServices::Log("App open entry " + e.id + " (" + NetworkName(e.network) + ") cannot be loaded; the walk moves on");
  LoadOpenAdFail(w);
}

void Mng::LoadOpenAdFail(WalkId w) {
  if (!IsCurrentWalk(AdFormat::open, w)) {
    AdServices::Log("App open: an answer of an earlier walk is dropped");
    return;
  }
  if (indexOpenAdCurr < 0 || indexOpenAdCurr >= static_cast<int>(openAdIds.size()) - 1) {
    OpenExhausted();
    return;
  }
  ++indexOpenAdCurr;
  LoadOpenEntry(w);
}

void Mng::OpenExhausted() {
  ShowOpenAd(false);
  StartLoadAd();
}

void Mng::LoadBannerAd() {
  const WalkId w = NextWalk(AdFormat::banner);
  isBannerLoaded = StatusAds::none;
  if (bannerAdIds.empty()) {
    indexBannerCurr = -1;
    isBannerLoaded = StatusAds::failed;
    return;
  }
  indexBannerCurr = 0;
  LoadBannerEntry(w);
}

void Mng::LoadBannerEntry(WalkId w) {
  const DataIdAd e = bannerAdIds[static_cast<size_t>(indexBannerCurr)];
  if (e.network == Network::admob && admob) {
    admob->LoadBannerAd(e.id, w);
    return;
  }
  AdServices::Log("Banner entry " + e.id + " (" + NetworkName(e.network) + ") cannot be loaded; the walk moves on");
  LoadBannerFail(w);
}

void Mng::LoadBannerFail(WalkId w) {
  if (!IsCurrentWalk(AdFormat::banner, w)) {
    AdServices::Log("Banner: an answer of an earlier walk is dropped");
    return;
  }
  const int n = static_cast<int>(bannerAdIds.size()), i = indexBannerCurr;
  if (i < 0 || i >= n) return;  // the walk is over; nothing is loading
  if (i < n - 1) {
    const double r = bannerAdIds[static_cast<size_t>(i)].revenue;
    auto mb = mintegral ? mintegral->GetBannerAd() : std::nullopt;
    if (mb && mb->ecpm >= r * 1000) {
      indexBannerCurr = -1;
      isBannerLoaded = StatusAds::failed;
      ShowBannerNetwork(Network::mintegral);
      return;
    }
    if (max && max->isBannerLoaded && max->revenueBanner >= r) {
      indexBannerCurr = -1;
      isBannerLoaded = StatusAds::failed;
      ShowBannerNetwork(Network::max);
      return;
    }
    indexBannerCurr = i + 1;
    LoadBannerEntry(w);
    return;
  }
  indexBannerCurr = -1;
  isBannerLoaded = StatusAds::failed;
  if (isShowBanner) BannerBidding();
}

// The bidding banners when the waterfall has none: Mintegral unless MAX pays more (a tie to Mintegral).
void Mng::BannerBidding() {
  auto mb = mintegral ? mintegral->GetBannerAd() : std::nullopt;
  const bool maxLoaded = max && max->isBannerLoaded;
  ShowBannerNetwork(mb && (!maxLoaded || mb->ecpm >= max->revenueBanner * 1000) ? Network::mintegral : Network::max);
}

void Mng::LoadMrecAd() {
  const WalkId w = NextWalk(AdFormat::mrec);
  isMrecLoaded = StatusAds::none;
  if (mrecAdIds.empty()) {
    // No entry to walk: the MAX MREC stands in, but only when the game wants an MREC now.
    indexMrecCurr = -1;
    isMrecLoaded = StatusAds::failed;
    if (isShowMrec && max) max->ShowMRec();
    return;
  }
  indexMrecCurr = 0;
  LoadMrecEntry(w);
}

void Mng::LoadMrecEntry(WalkId w) {
  const DataIdAd e = mrecAdIds[static_cast<size_t>(indexMrecCurr)];
  if (e.network == Network::admob && admob) {
    admob->LoadMrecAd(e.id, w);
    return;
  }
  AdServices::Log("Mrec entry " + e.id + " (" + NetworkName(e.network) + ") cannot be loaded; the walk moves on");
  LoadMrecFail(w);
}

void Mng::LoadMrecFail(WalkId w) {
  if (!IsCurrentWalk(AdFormat::mrec, w)) {
    AdServices::Log("Mrec: an answer of an earlier walk is dropped");
    return;
  }
  const int n = static_cast<int>(mrecAdIds.size()), i = indexMrecCurr;
  if (i < 0 || i >= n) return;
  if (i < n - 1) {
    indexMrecCurr = i + 1;
    LoadMrecEntry(w);
    return;
  }
  MrecExhausted();
}

void Mng::MrecExhausted() {
  isMrecLoaded = StatusAds::failed;
  indexMrecCurr = -1;
  if (!isShowMrec) return;
  const bool maxLoaded = max && max->isMrecLoaded;
  AdServices::Log(std::string("MRec Max loaded: ") + (maxLoaded ? "True" : "False"));
  ShowMrecNetwork(maxLoaded ? Network::max : Network::cross);
}

void Mng::LoadInterstitialAd() {
  const WalkId w = NextWalk(AdFormat::interstitial);
  isLoadingInterstitial = true;
  if (interstitialAdIds.empty()) {
    isLoadingInterstitial = false;
    indexInterstitialCurr = -1;
    return;
  }
  indexInterstitialCurr = 0;
  LoadInterstitialEntry(w);
}

void Mng::LoadInterstitialEntry(WalkId w) {
  const DataIdAd e = interstitialAdIds[static_cast<size_t>(indexInterstitialCurr)];
  if (e.network == Network::admob && admob) {
    admob->LoadInterstitialAd(e.id, w);
    return;
  }
  if (e.network == Network::unity && unityAds) {
    unityAds->LoadInterstitialAd(e.id, w);
    return;
  }
  AdServices::Log("Interstitial entry " + e.id + " (" + NetworkName(e.network) + ") cannot be loaded; the walk moves on");
  LoadInterstitialFail(w);
}

void Mng::LoadInterstitialFail(WalkId w) {
  if (!IsCurrentWalk(AdFormat::interstitial, w)) {
    AdServices::Log("Interstitial: an answer of an earlier walk is dropped");
    return;
  }
  const int n = static_cast<int>(interstitialAdIds.size()), i = indexInterstitialCurr;
  if (i < 0 || i >= n - 1) {
    isLoadingInterstitial = false;  // the index stays on the last entry
    return;
  }
  indexInterstitialCurr = i + 1;
  LoadInterstitialEntry(w);
}

void Mng::LoadRewardedAd() {
  const WalkId w = NextWalk(AdFormat::rewarded);
  isLoadingRewarded = true;
  if (rewardedAdIds.empty()) {
    isLoadingRewarded = false;
    indexRewardedCurr = -1;
    return;
  }
  indexRewardedCurr = 0;
  LoadRewardedEntry(w);
}

void Mng::LoadRewardedEntry(WalkId w) {
  const DataIdAd e = rewardedAdIds[static_cast<size_t>(indexRewardedCurr)];
  if (e.network == Network::admob && admob) {
    admob->LoadRewardedAd(e.id, w);
    return;
  }
  if (e.network == Network::unity && unityAds) {
    unityAds->LoadRewardedAd(e.id, w);
    return;
  }
  AdServices::Log("Rewarded entry " + e.id + " (" + NetworkName(e.network) + ") cannot be loaded; the walk moves on");
  LoadRewardedFail(w);
}

void Mng::LoadRewardedFail(WalkId w) {
  if (!IsCurrentWalk(AdFormat::rewarded, w)) {
    AdServices::Log("Rewarded: an answer of an earlier walk is dropped");
    return;
  }
  const int n = static_cast<int>(rewardedAdIds.size()), i = indexRewardedCurr;
  if (i < 0 || i >= n - 1) {
    isLoadingRewarded = false;
    return;
  }
  indexRewardedCurr = i + 1;
  LoadRewardedEntry(w);
}

// ---------------------------------------------------------------- banner and MREC

void Mng::ShowBanner() {
  if (!isShowAds) return;
  isShowBanner = true;
  auto mb = mintegral ? mintegral->GetBannerAd() : std::nullopt;
  const int i = indexBannerCurr;
  const bool maxLoaded = max && max->isBannerLoaded;
  if (auto t = Threshold(bannerAdIds, i)) {
    if ((mb && mb->ecpm > *t * 1000) || (maxLoaded && max->revenueBanner > *t)) {
      // A tie between the two bidders goes to MAX here.
      ShowBannerNetwork(mb && (!maxLoaded || mb->ecpm > max->revenueBanner * 1000) ? Network::mintegral : Network::max);
      return;
    }
  }
  if (InList(bannerAdIds, i) && isBannerLoaded == StatusAds::loaded) {
    ShowBannerNetwork(bannerAdIds[static_cast<size_t>(i)].network);
    return;
  }
  BannerBidding();
}

float Mng::BannerInsetBottom() const {
  if (posBanner != PosBanner::bottom) return 0;
  float h = 0;
  if (admob) h = std::max(h, admob->BannerHeightOnScreen());
  if (max) h = std::max(h, max->BannerHeightOnScreen());
  if (mintegral) h = std::max(h, mintegral->BannerHeightOnScreen());
  return std::isfinite(h) && h > 0 ? h : 0;
}

void Mng::HideBanner() {
  isShowBanner = false;
  if (admob) admob->HideBanner();
  if (max) max->HideBanner();
  if (mintegral) mintegral->HideBanner();
}

void Mng::ShowBannerNetwork(Network n) {
  AdServices::EventServer(std::string("ShowBannerAd: ") + NetworkName(n));
  switch (n) {
    case Network::admob:
      if (admob) admob->ShowBanner();
      if (mintegral) mintegral->HideBanner();
      if (max) max->HideBanner();
      break;
    case Network::mintegral:
      if (admob) admob->HideBanner();
      if (mintegral) mintegral->ShowBanner();
      if (max) max->HideBanner();
      break;
    case Network::max:
      if (admob) admob->HideBanner();
      if (mintegral) mintegral->HideBanner();
      if (max) max->ShowBanner();
      break;
    case Network::cross:
      if (admob) admob->HideBanner();
      if (mintegral) mintegral->HideBanner();
      if (max) max->HideBanner();
      break;
    case Network::unity:
      break;
  }
}

void Mng::ShowMRec() {
  if (!isShowAds) return;
  isShowMrec = true;
  const int i = indexMrecCurr;
  const bool maxLoaded = max && max->isMrecLoaded;
  auto t = Threshold(mrecAdIds, i);
  if (t && maxLoaded && max->revenueMrec > *t) {
    ShowMrecNetwork(Network::max);
  } else if (InList(mrecAdIds, i) && isMrecLoaded == StatusAds::loaded) {
    ShowMrecNetwork(mrecAdIds[static_cast<size_t>(i)].network);
  } else {
    AdServices::Log(std::string("MRec Max loaded: ") + (maxLoaded ? "True" : "False"));
    ShowMrecNetwork(maxLoaded ? Network::max : Network::cross);
  }
  HideBanner();
}

void Mng::HideMRec() {
  isShowMrec = false;
  if (admob) admob->HideMrec();
  if (max) max->HideMRec();
  ShowBanner();
}

void Mng::ShowMrecNetwork(Network n) {
  AdServices::EventServer(std::string("ShowMRECAd: ") + NetworkName(n));
  switch (n) {
    case Network::admob:
      if (admob) admob->ShowMrec();
      if (max) max->HideMRec();
      AdServices::EventServer("Show MREC");
      break;
    case Network::max:
      if (admob) admob->HideMrec();
      if (max) max->ShowMRec();
      AdServices::EventServer("Show MREC");
      break;
    case Network::cross:
      if (admob) admob->HideMrec();
      if (max) max->HideMRec();
      break;
    case Network::unity:
    case Network::mintegral:
      break;
  }
}

// ---------------------------------------------------------------- full-screen ads

void Mng::FallbackInterstitialChain(const std::function<void()>& stamp) {
  if (!(admob && admob->ShowInterstitialAdLow())) {
    if (admob) admob->LoadInterstitialAdLow();  // a fresh fallback for next time
    if (!(mintegral && mintegral->ShowInterstitialLowAd()) && !(unityAds && unityAds->ShowInterstitialLowAd()))
      if (unityAds) unityAds->LoadInterstitialLowAd();
  }
  stamp();
}

void Mng::ShowInterstitialAd(bool isCapping) {
  if (Prefs::GetInt(kPrefOpenGame, 0) == 0) return;  // no interstitial before the first map is won
  isCappingInter = isCapping;
  if (!isShowAds) return;
  if (isCapping && timeShowInterLast >= 0) {
    const double elapsed = static_cast<double>(Clock::UtcNowTicks() - timeShowInterLast) / Clock::kTicksPerSecond;
    if (elapsed < timeCappingInterstitial) return;
  }
  Invoke(&Mng::ShowInterstitialAgain, 0.5f);
  AdServices::EventServer("ShowInterAd");
  const int64_t now = Clock::UtcNowTicks();
  Ref<Mng> self(this);
  auto stamp = [self, isCapping, now] {
    if (self && isCapping) self->timeShowInterLast = now;
  };
  auto m = mintegral ? mintegral->GetInterstitialAd() : std::nullopt;
  const int i = indexInterstitialCurr;
  auto maxReady = [this] { return max && max->IsInterstitialLoaded(); };

  if (!isConfigError && !isLoadingInterstitial) {
    if (auto t = Threshold(interstitialAdIds, i)) {
      if ((m && m->ecpm > *t * 1000) || (maxReady() && max->revenueInterstitial > *t)) {
        if (maxReady() && (!m || max->revenueInterstitial * 1000 >= m->ecpm)) {
          max->ShowInterstitialAd(stamp);
        } else if (m) {
          stamp();
          mintegral->ShowInterstitialAd(*m);
        }
        LoadInterstitialAd();
        return;
      }
    }
  }
  if (!isLoadingInterstitial) {
    if (InList(interstitialAdIds, i)) {
      const DataIdAd e = interstitialAdIds[static_cast<size_t>(i)];
      if (e.network == Network::unity && unityAds && unityAds->ShowInterstitialAd(e)) return stamp();
      if (e.network == Network::admob && admob && admob->ShowInterstitialAd(e.id)) return stamp();
    } else {
      LoadInterstitialAd();
    }
  }
  if (m) {
    if (maxReady() && max->revenueInterstitial * 1000 > m->ecpm) {
      max->ShowInterstitialAd(stamp);
    } else {
      stamp();
      mintegral->ShowInterstitialAd(*m);
    }
    return;
  }
  if (maxReady()) {
    max->ShowInterstitialAd(stamp);
    return;
  }
  FallbackInterstitialChain(stamp);
}

void Mng::ShowInterstitialAgain() {
  const int64_t now = Clock::UtcNowTicks();
  Ref<Mng> self(this);
  auto stamp = [self, now] {
    if (self && self->isCappingInter) self->timeShowInterLast = now;
  };
  if (auto m = mintegral ? mintegral->GetInterstitialAd() : std::nullopt) {
    stamp();
    mintegral->ShowInterstitialAd(*m);
    return;
  }
  if (max && max->IsInterstitialLoaded()) {
    max->ShowInterstitialAd(stamp);
    return;
  }
  FallbackInterstitialChain(stamp);
  if (!isLoadingInterstitial) LoadInterstitialAd();
}

void Mng::CancleShowInterstitialAgain() { CancelInvoke(&Mng::ShowInterstitialAgain); }

void Mng::OnInterstitialAdClose() {
  if (!isCappingInter) return;
  onCappedInterstitialClosed.Invoke();
  timeShowInterLast = Clock::UtcNowTicks();
}

void Mng::ShowRewardedAd(std::function<void()> onReward) {
  if (!isShowAds) return;
  AdServices::EventServer("ShowRewardAd");
  auto m = mintegral ? mintegral->GetRewardedAd() : std::nullopt;
  const int i = indexRewardedCurr;
  auto maxReady = [this] { return max && max->IsRewardedAdLoaded(); };
  if (!isLoadingRewarded) {
    if (auto t = Threshold(rewardedAdIds, i)) {
      if ((m && m->ecpm > *t * 1000) || (maxReady() && max->revenueRewarded > *t)) {
        // A tie between the two bidders goes to Mintegral here.
        if (maxReady() && (!m || m->ecpm < max->revenueRewarded * 1000)) max->ShowRewardedAd(onReward);
        else if (m) mintegral->ShowRewardedAd(*m, onReward);
        LoadRewardedAd();
        return;
      }
    }
    if (!InList(rewardedAdIds, i)) {
      LoadRewardedAd();
    } else {
      const DataIdAd e = rewardedAdIds[static_cast<size_t>(i)];
      Ref<Mng> self(this);
      auto onClose = [self] {
        if (self) self->LoadRewardedAd();
      };
      // Each adapter shows only the rewarded ad it holds, so the entry's network is not asked.
      if (unityAds && unityAds->ShowRewardedAd(e, onReward, onClose)) return;
      if (admob && admob->ShowRewardedAd(e.id, onReward)) return;
    }
  }
  if (m) {
    if (maxReady() && max->revenueRewarded * 1000 > m->ecpm) max->ShowRewardedAd(onReward);
    else mintegral->ShowRewardedAd(*m, onReward);
    return;
  }
  if (maxReady()) max->ShowRewardedAd(onReward);
}

void Mng::ShowOpenAd(bool isResumeAd) {
  if (!isShowAds || openAdIds.empty()) {
    isEndShowAOA = true;
    return;
  }
  AdServices::EventServer("ShowOpenAd");
  if (admob && (admob->ShowOpenAds() || admob->ShowOpenAdsLow())) {
    isEndShowAOA = true;
    return;
  }
  if (isResumeAd && !AdServices::LoadingScreenPresent()) {
    LoadOpenAd();
    ShowInterstitialAd(false);
    AdServices::LogError("App open ad is not ready yet.");
  }
}

// ---------------------------------------------------------------- remote configuration

void Mng::ConfigId(const std::string& /*nativeAdAdmobString*/, const std::string& openAdIdString, const std::string& bannerAdIdString,
                   const std::string& mrecAdIdString, const std::string& interstitialAdIdString,
                   const std::string& rewardedAdIdString, bool /*isShowOpenAd*/) {
  ApplyRevenues(bannerAdIds, bannerAdIdString, "banner");
  ApplyRevenues(mrecAdIds, mrecAdIdString, "mrec");
  ApplyRevenues(interstitialAdIds, interstitialAdIdString, "interstitial");
  ApplyRevenues(rewardedAdIds, rewardedAdIdString, "rewarded");
  ApplyRevenues(openAdIds, openAdIdString, "open");
}

void Mng::FixEcpm(const std::string& fixString) {
  std::string why;
  auto doc = JsonUtil::Parse(fixString, &why);
  if (!doc || !doc->is_array()) {
    AdServices::Log("FixEcpm: the fix list is not a JSON array; nothing to do");
    return;
  }
  const std::pair<const char*, std::vector<DataIdAd>*> lists[] = {
      {"interstitial", &interstitialAdIds}, {"rewarded", &rewardedAdIds}, {"open", &openAdIds}, {"mrec", &mrecAdIds}, {"banner", &bannerAdIds}};
  for (const Json& e : *doc) {
    const std::string id = JsonUtil::Get<std::string>(e, "id", "");
    const std::string network = JsonUtil::Get<std::string>(e, "network", "");
    // A fix names an entry and carries no value of its own, so there is nothing to change in it.
    for (const auto& [label, list] : lists) {
      bool found = false;
      for (const DataIdAd& entry : *list)
        if (!id.empty() && entry.id == id && network == NetworkName(entry.network)) found = true;
      if (found) {
        AdServices::Log("FixEcpm: " + id + " (" + network + ") is in the " + label + " list; it stays as it is");
        break;
      }
    }
  }
}

// ---------------------------------------------------------------- dumps

void Mng::DumpState(nlohmann::json& out) const {
  out["isShowBanner"] = isShowBanner;
  out["isShowMrec"] = isShowMrec;
  out["indexBannerCurr"] = indexBannerCurr;
  out["isBannerLoaded"] = StatusAdsName(isBannerLoaded);
}

nlohmann::json Mng::DumpAds() const {
  auto walk = [this](AdFormat f) { return CurrentWalk(f); };
  nlohmann::json out;
  out["isShowAds"] = isShowAds;
  out["isStartLoadAd"] = isStartLoadAd;
  out["isEndShowAOA"] = isEndShowAOA;
  out["isSkipResumeAd"] = isSkipResumeAd;
  out["isConfigError"] = isConfigError;
  out["posBanner"] = PosBannerName(posBanner);
  out["open"] = {{"index", indexOpenAdCurr}, {"walk", walk(AdFormat::open)}};
  out["banner"] = {{"index", indexBannerCurr}, {"status", StatusAdsName(isBannerLoaded)}, {"isShow", isShowBanner},
                   {"refresh", timeRefreshBannerCurrent}, {"walk", walk(AdFormat::banner)}};
  out["mrec"] = {{"index", indexMrecCurr}, {"status", StatusAdsName(isMrecLoaded)}, {"isShow", isShowMrec},
                 {"refresh", timeRefreshMrecCurrent}, {"walk", walk(AdFormat::mrec)}};
  out["interstitial"] = {{"index", indexInterstitialCurr}, {"loading", isLoadingInterstitial}, {"walk", walk(AdFormat::interstitial)},
                         {"timeShowInterLast", timeShowInterLast}, {"isCappingInter", isCappingInter}};
  out["rewarded"] = {{"index", indexRewardedCurr}, {"loading", isLoadingRewarded}, {"walk", walk(AdFormat::rewarded)}};
  out["revenues"] = {{"open", Revenues(openAdIds)}, {"banner", Revenues(bannerAdIds)}, {"mrec", Revenues(mrecAdIds)},
                     {"interstitial", Revenues(interstitialAdIds)}, {"rewarded", Revenues(rewardedAdIds)}};
  if (max)
    out["max"] = {{"isBannerLoaded", max->isBannerLoaded}, {"revenueBanner", max->revenueBanner}, {"isMrecLoaded", max->isMrecLoaded},
                  {"revenueMrec", max->revenueMrec}, {"revenueInterstitial", max->revenueInterstitial},
                  {"revenueRewarded", max->revenueRewarded}};
  out["posMrec"] = {posMrec.x, posMrec.y};
  out["posMrecAdmob"] = {posMrecAdmob.x, posMrecAdmob.y};
  if (MngAdjust* a = MngAdjust::ins()) out["attribution"] = {{"waitingRevenues", a->revWaitSends.size()}, {"waitingEvents", a->eventWaitSends.size()}};
  if (AdSandbox* s = AdSandbox::Existing()) out["onScreen"] = s->OnScreen();
  return out;
}
