/*
 * Decides which network's ad is shown for each format and keeps the ad units loading. For each
 * format a walk tries the list entries in order through the AdMob and Unity adapters, whose
 * answers return to LoadAdLoaded or LoadAdFail with the walk's id. At show time the walk's result
 * is weighed against the Mintegral and MAX bids, whose prices are known separately. Full-screen
 * ads share one on-screen flag, set and cleared by the slots' reports, and it blocks a second ad.
 * Awake has to run first, because it registers the instance and starts the adapters.
 */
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
#include "game/ads/AdInspection.h"
#include "game/ads/AdServices.h"
#include "game/services/MngAdjust.h"
#include "sdk/sandbox/AdSandbox.h"

namespace {
// Counts a frame of display towards a refresh; true (and the count back at 0) once it is due.
bool RefreshDue(float& counter, int target) {
  // The count restarts at 0 and drops any overshoot: with a target of 30, a count of 29.99 plus a
  // frame of 0.02 is due, and the extra 0.01 is lost. A target of 0 or less is due on every call.
  if (counter < static_cast<float>(target)) counter += Time::deltaTime;
  if (counter < static_cast<float>(target)) return false;
  counter = 0;
  return true;
}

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
    // The contains test has to precede e["id"], because reading a missing key of a const JSON
    // object with [] is undefined.
    if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) {
      AdServices::Log(where + " has no string \"id\"; skipped");
      continue;
    }
    // A missing "ecpm" becomes a null value, which is not a number, so it turns into -1 and is
    // rejected below together with text and negative values. Zero is accepted.
    const Json& ecpm = e.contains("ecpm") ? e["ecpm"] : Json();
    double value = ecpm.is_number() ? ecpm.get<double>() : -1;
    if (!std::isfinite(value) || value < 0) {
      AdServices::Log(where + " has no \"ecpm\" that is a finite number of at least 0; skipped");
      continue;
    }
    const std::string id = e["id"].get<std::string>();
    for (DataIdAd& entry : list)
      if (entry.id == id) {
        // eCPM is the price of a thousand impressions and revenue that of one: an ecpm of 2.5 is
        // stored as 0.0025.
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
  // A duplicate must leave here, before it takes over ins_, registers the dump provider or starts
  // its own adapters.
  if (ins_ && ins_.get() != this) {
    Destroy(gameObject());
    return;
  }
  ins_ = this;
  DontDestroyOnLoad(gameObject());
  SetPosMrec();
  SetPosMrecAdmob();
  // Creates the key at 0, the value at which ShowInterstitialAd refuses to show anything.
  if (!Prefs::HasKey(kPrefOpenGame)) Prefs::SetInt(kPrefOpenGame, 0);
  // The provider captures nothing and looks the manager up at dump time, so it holds no pointer to
  // an instance that may be gone.
  StateDump::RegisterProvider("ads", [](nlohmann::json& out) {
    if (Mng* m = Mng::ins()) out = m->DumpAds();
  });
  if (unityAds) unityAds->Initialized();
  if (max) max->Initialized();
  if (admob) admob->Initialized();
  if (mintegral) mintegral->Initialize();
}

void Mng::Start() {
  // The instance test keeps a duplicate that still reaches Start from beginning walks of its own.
  if (startLoadOnStart && ins_.get() == this) StartLoadAd();
}

void Mng::OnDestroy() {
  if (ins_.get() != this) return;
  // Time::timeScale is global. Without this release, a manager destroyed during a pause would
  // leave the game's time stopped at 0.
  HoldGameTime(false);
  ins_.reset();
  StateDump::UnregisterProvider("ads");
}

// Converts a placeholder's world position to dp from the top-left corner; screen points count y
// from the bottom, hence the flip. At 1080 x 1920 and density 3, the point (540, 300) gives (180,
// 540), which the limits of 60 and 390 turn into (60, 390). Without a camera or a placeholder the
// default vector is returned.
Vector2 Mng::PlaceholderDp(GameObject* placeholder, const char* label) const {
  float d = DeviceInfo::density();
  if (!std::isfinite(d) || d <= 0) d = 1;  // a driver's bad answer must not move the MREC off the screen
  Camera* cam = Camera::main();
  Vector2 v;
  if (placeholder && cam) {
    Vector3 p = cam->WorldToScreenPoint(placeholder->transform().position());
    v = {p.x / d, (static_cast<float>(Screen::height) - p.y) / d};
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) v = {};
    // The MREC (300 x 250 dp, from its top-left corner) stays whole on any screen's shape: on a
    // narrower one the placeholder's spot would put most of it past the edge.
    const float w = static_cast<float>(Screen::width) / d, h = static_cast<float>(Screen::height) / d;
    // The inner max keeps the upper bound from falling below 0 on a screen smaller than the MREC;
    // std::clamp is undefined when its bounds are reversed.
    v.x = std::clamp(v.x, 0.f, std::max(0.f, w - 300.f));
    v.y = std::clamp(v.y, 0.f, std::max(0.f, h - 250.f));
  }
  AdServices::Log(std::string(label) + VectorText(v));
  return v;
}

void Mng::SetPosMrec() { posMrec = PlaceholderDp(mrecMax.get(), "posMrec"); }
void Mng::SetPosMrecAdmob() { posMrecAdmob = PlaceholderDp(mrecAdmob.get(), "posMrecAdmob"); }

void Mng::Update() {
  if (!remote.isShowAds) return;
  // The count advances only while a banner is wanted, because RefreshDue is not reached otherwise.
  // When it is due, the better bidding banner goes up at once and the list is loaded afresh behind
  // it.
  if (isShowBanner && RefreshDue(timeRefreshBannerCurrent, timeRefreshBannerTarget)) {
    AdServices::Log("Banner refresh");
    ShowBannerNetwork(BannerBidder(false));
    LoadBannerAd();
  }
  if (isShowMrec && RefreshDue(timeRefreshMrecCurrent, timeRefreshMrecTarget)) {
    AdServices::Log("Mrec refresh");
    ShowMrecNetwork(Network::max);
    // With an empty list, WalkEmpty would only ask for the MAX MREC that the line above has
    // already requested.
    if (!Ids(AdFormat::mrec).empty()) LoadMrecAd();
  }
}

void Mng::OnApplicationPause(bool paused) {
  HoldGameTime(paused);
  if (paused) return;
  // FullScreenSlot::BeginShow sets this flag, so coming back from an ad does not bring up another.
  // It covers one return: the next one shows an app-open ad again.
  if (isSkipResumeAd) {
    isSkipResumeAd = false;
    return;
  }
  AdServices::Log("ResumeAds");
  ShowOpenAd(true);
}

// On a phone the game does not run while an ad covers it or it is in the background: its clocks
// (countdowns, the break-time clock, the bosses' and the player's steps) hold, and go on from where
// they stood. Scaled time stops; the ads' own overlay runs on unscaled time.
void Mng::SetGameTimeScale(float scale) {
  // A change made during a hold is kept for later, so it neither restarts the clocks early nor
  // gets lost at the release.
  if (timeHeld_) heldTimeScale_ = scale;
  else Time::timeScale = scale;
}

void Mng::HoldGameTime(bool hold) {
  // A second hold in a row must do nothing: it would save the stopped scale, 0, as the one to
  // restore, and the game would never resume.
  if (hold == timeHeld_) return;
  timeHeld_ = hold;
  if (hold) {
    heldTimeScale_ = Time::timeScale;
    Time::timeScale = 0;
  } else {
    Time::timeScale = heldTimeScale_;
  }
}

// ---------------------------------------------------------------- start

void Mng::StartLoadAd() {
  // Several paths lead here: Start, an app-open ad loaded behind the loading screen, and an
  // app-open walk that ran out. Only the first call has an effect.
  if (isStartLoadAd) return;
  isStartLoadAd = true;
  AdServices::Log("StartLoadAd");
  LoadBannerAd();
  LoadMrecAd();
  // The delays are in seconds, so the interstitial and rewarded walks begin 5 and 10 seconds after
  // the banner and MREC ones.
  Invoke(&Mng::CallWaitLoadInterAds, 5);
  Invoke(&Mng::CallWaitLoadRewardedAds, 10);
}

void Mng::CallWaitLoadInterAds() { LoadInterstitialAd(); }
void Mng::CallWaitLoadRewardedAds() { LoadRewardedAd(); }

// ---------------------------------------------------------------- walks

std::optional<double> Mng::Threshold(const std::vector<DataIdAd>& list, int i) {
  if (i < 1 || i >= static_cast<int>(list.size())) return std::nullopt;
  const double r = list[static_cast<size_t>(i)].revenue, before = list[static_cast<size_t>(i) - 1].revenue;
  // 0.3f widened to double is slightly more than 0.3, so a plain 0.3 would shift the threshold.
  // The absolute value is needed because remote revenues can leave the list out of descending
  // order.
  return r + static_cast<double>(0.3f) * std::fabs(r - before);
}

void Mng::LoadAd(AdFormat f) {
  AdWalk& w = Walk(f);
  // The new generation makes answers of the previous walk stale. It is raised even for an empty
  // list, so a late answer cannot touch the state WalkEmpty sets.
  const WalkId walk = ++w.generation;
  w.loading = true;
  w.status = StatusAds::none;
  if (w.list.empty()) {
    WalkEmpty(f);
    return;
  }
  w.index = 0;
  LoadEntry(f, walk);
}

void Mng::LoadEntry(AdFormat f, WalkId walk) {
  // The index has to point into the list here. The entry is copied because the load call may
  // change the walk before the log line below uses it.
  const DataIdAd e = *Walk(f).Current();
  WaterfallNetwork* network = e.network == Network::admob ? static_cast<WaterfallNetwork*>(admob.get())
                              : e.network == Network::unity ? static_cast<WaterfallNetwork*>(unityAds.get())
                                                            : nullptr;
  // Entries of Mintegral, MAX or cross have no walk adapter here and count as failed at once.
  // LoadAdFail then calls LoadEntry for the next entry, so a run of such entries recurses, at most
  // once per list entry.
  if (network && network->LoadAd(f, e.id, walk)) return;
  AdServices::Log(std::string(AdFormatTitle(f)) + " entry " + e.id + " (" + NetworkName(e.network) + ") cannot be loaded; the walk moves on");
  LoadAdFail(f, walk);
}

void Mng::LoadAdLoaded(AdFormat f, WalkId walk) {
  if (!IsCurrentWalk(f, walk)) return;
  AdWalk& w = Walk(f);
  w.loading = false;
  w.status = StatusAds::loaded;
  const DataIdAd* e = w.Current();
  switch (f) {
    case AdFormat::banner:
      // The ad is put on screen only if the game wants a banner now; otherwise the loaded status
      // waits for ShowBanner.
      if (isShowBanner && e) ShowBannerNetwork(e->network);
      break;
    case AdFormat::mrec:
      if (isShowMrec && e) ShowMrecNetwork(e->network);
      break;
    case AdFormat::open:
      // Loaded behind the loading screen's first run: shown now, and the other walks start.
      if (StartUpOpenAdWanted()) {
        ShowOpenAd(false);
        StartLoadAd();
      }
      break;
    case AdFormat::interstitial:
    case AdFormat::rewarded:
      break;
  }
}

void Mng::LoadAdFail(AdFormat f, WalkId walk) {
  if (!IsCurrentWalk(f, walk)) {
    AdServices::Log(std::string(AdFormatTitle(f)) + ": an answer of an earlier walk is dropped");
    return;
  }
  AdWalk& w = Walk(f);
  const int n = static_cast<int>(w.list.size()), i = w.index;
  // An index of -1 means that bidding has taken over, for example after BannerOutbidsNext. A
  // further failure from the same walk then has no entry to move on from.
  if (!w.InList(i)) {  // the walk is over; nothing is loading
    w.loading = false;
    return;
  }
  w.status = StatusAds::none;  // the entry's ad is gone, whatever it held before
  if (i < n - 1) {
    // Only banners are tested against the bidders between two entries, and the price used is that
    // of the entry that has just failed.
    if (f == AdFormat::banner && BannerOutbidsNext(w.list[static_cast<size_t>(i)].revenue)) return;
    w.index = i + 1;
    LoadEntry(f, walk);
    return;
  }
  WalkRanOut(f);
}

void Mng::WalkEmpty(AdFormat f) {
  AdWalk& w = Walk(f);
  w.loading = false;
  w.status = StatusAds::failed;
  w.index = f == AdFormat::open ? 0 : -1;
  // Without app-open entries the other walks still have to start, which WalkRanOut does. Behind
  // the loading screen it first calls ShowOpenAd, which finds the list empty and only sets
  // isEndShowAOA.
  if (f == AdFormat::open) WalkRanOut(f);
  // No MREC entry to walk: the MAX MREC stands in, but only when the game wants an MREC now.
  if (f == AdFormat::mrec && isShowMrec && max) max->ShowMRec();
}

void Mng::WalkRanOut(AdFormat f) {
  AdWalk& w = Walk(f);
  w.loading = false;
  w.status = StatusAds::failed;
  switch (f) {
    case AdFormat::open:
      // The fallback app-open ad only stands in behind the loading screen, never over the game.
      if (StartUpOpenAdWanted()) ShowOpenAd(false);
      StartLoadAd();
      break;
    case AdFormat::banner:
      // With -1, neither Current nor Threshold yields an entry, so later requests go straight to
      // the bidders.
      w.index = -1;
      if (isShowBanner) ShowBannerNetwork(BannerBidder(true));
      break;
    case AdFormat::mrec:
      w.index = -1;
      if (isShowMrec) ShowMrecBidding();
      break;
    // With the index kept, later show requests still find a current entry and, in a list of two or
    // more, a threshold. If that entry's network refuses to show, they go on to the bidders.
    case AdFormat::interstitial:
    case AdFormat::rewarded:
      break;  // the index stays on the last entry
  }
}

// Ends the banner walk early when a bidder pays at least r. For r = 0.004, Mintegral needs an eCPM
// of 4 and MAX a revenue of 0.004. Mintegral is tested first and wins whenever it reaches r,
// whatever MAX offers.
bool Mng::BannerOutbidsNext(double r) {
  auto mb = mintegral ? mintegral->GetBannerAd() : std::nullopt;
  Network winner;
  if (mb && mb->ecpm >= r * 1000) winner = Network::mintegral;
  else if (max && max->isBannerLoaded && max->revenueBanner >= r) winner = Network::max;
  else return false;
  AdWalk& w = Walk(AdFormat::banner);
  w.index = -1;
  w.status = StatusAds::failed;
  w.loading = false;
  ShowBannerNetwork(winner);  // even when no banner is wanted now
  return true;
}

// Which bidding banner pays more: Mintegral's when MAX has none; a tie as told.
Network Mng::BannerBidder(bool tieToMintegral) const {
  auto mb = mintegral ? mintegral->GetBannerAd() : std::nullopt;
  // MAX is also the answer when neither bidder has a banner.
  if (!mb) return Network::max;
  if (!(max && max->isBannerLoaded)) return Network::mintegral;
  // Both prices are brought to eCPM: Mintegral at 2.4 against a MAX revenue of 0.0025 compares 2.4
  // with 2.5, and MAX wins.
  const double m = mb->ecpm, x = max->revenueBanner * 1000;
  return m > x || (tieToMintegral && m == x) ? Network::mintegral : Network::max;
}

void Mng::ShowMrecBidding() {
  const bool maxLoaded = max && max->isMrecLoaded;
  AdServices::Log(std::string("MRec Max loaded: ") + (maxLoaded ? "True" : "False"));
  // Mintegral takes no part, and when MAX has nothing loaded, cross hides both MRECs.
  ShowMrecNetwork(maxLoaded ? Network::max : Network::cross);
}

// ---------------------------------------------------------------- banner and MREC

void Mng::ShowBanner() {
  if (!remote.isShowAds) return;
  // Stays set even if nothing is ready yet, so that a banner loaded later is shown by
  // LoadAdLoaded.
  isShowBanner = true;
  auto mb = mintegral ? mintegral->GetBannerAd() : std::nullopt;
  const AdWalk& w = Walk(AdFormat::banner);
  const bool maxLoaded = max && max->isBannerLoaded;
  // A bidder goes first only if it pays strictly more than the threshold. Otherwise the loaded
  // list entry is shown, and the bidders get a second chance only when there is none.
  if (auto t = Threshold(w.list, w.index)) {
    if ((mb && mb->ecpm > *t * 1000) || (maxLoaded && max->revenueBanner > *t)) {
      ShowBannerNetwork(BannerBidder(false));  // a tie between the two bidders goes to MAX here
      return;
    }
  }
  if (w.Current() && w.status == StatusAds::loaded) {
    ShowBannerNetwork(w.Current()->network);
    return;
  }
  ShowBannerNetwork(BannerBidder(true));
}

// Takes the tallest banner rather than the sum, since ShowBannerNetwork puts up one network's
// banner and hides the others. Top banners and unusable heights give 0.
float Mng::BannerInsetBottom() const {
  if (posBanner != PosBanner::bottom) return 0;
  float h = 0;
  if (admob) h = std::max(h, admob->BannerHeightOnScreen());
  if (max) h = std::max(h, max->BannerHeightOnScreen());
  if (mintegral) h = std::max(h, mintegral->BannerHeightOnScreen());
  return std::isfinite(h) && h > 0 ? h : 0;
}

void Mng::HideBanner() {
  // Clearing the flag also stops the refresh count and keeps a banner that finishes loading later
  // off the screen.
  isShowBanner = false;
  if (admob) admob->HideBanner();
  if (max) max->HideBanner();
  if (mintegral) mintegral->HideBanner();
}

// One network's banner on screen and the others hidden (cross: none); unity has none to show.
void Mng::ShowBannerNetwork(Network n) {
  AdServices::EventServer(std::string("ShowBannerAd: ") + NetworkName(n));
  // Returns before the hide calls, so the banner already on screen stays.
  if (n == Network::unity) return;
  if (admob) n == Network::admob ? admob->ShowBanner() : admob->HideBanner();
  if (mintegral) n == Network::mintegral ? mintegral->ShowBanner() : mintegral->HideBanner();
  if (max) n == Network::max ? max->ShowBanner() : max->HideBanner();
}

void Mng::ShowMRec() {
  if (!remote.isShowAds) return;
  isShowMrec = true;
  const AdWalk& w = Walk(AdFormat::mrec);
  auto t = Threshold(w.list, w.index);
  if (t && max && max->isMrecLoaded && max->revenueMrec > *t) ShowMrecNetwork(Network::max);
  else if (w.Current() && w.status == StatusAds::loaded) ShowMrecNetwork(w.Current()->network);
  else ShowMrecBidding();
  // An MREC replaces the banner, and HideMRec asks for the banner again. HideBanner also clears
  // isShowBanner, so a banner load that ends meanwhile does not appear beside the MREC.
  HideBanner();
}

void Mng::HideMRec() {
  isShowMrec = false;
  if (admob) admob->HideMrec();
  if (max) max->HideMRec();
  ShowBanner();
}

// The same for MRECs, which only AdMob and MAX serve.
void Mng::ShowMrecNetwork(Network n) {
  AdServices::EventServer(std::string("ShowMRECAd: ") + NetworkName(n));
  if (n == Network::unity || n == Network::mintegral) return;
  if (admob) n == Network::admob ? admob->ShowMrec() : admob->HideMrec();
  if (max) n == Network::max ? max->ShowMRec() : max->HideMRec();
  if (n != Network::cross) AdServices::EventServer("Show MREC");
}

// ---------------------------------------------------------------- full-screen ads

void Mng::FallbackInterstitialChain(const std::function<void()>& stamp) {
  // Tries AdMob's fallback unit, then Mintegral's, then Unity's. AdMob's is reloaded as soon as it
  // cannot show, Unity's only after all three have refused.
  if (!(admob && admob->ShowInterstitialAdLow())) {
    if (admob) admob->LoadInterstitialAdLow();  // a fresh fallback for next time
    if (!(mintegral && mintegral->ShowInterstitialLowAd()) && !(unityAds && unityAds->ShowInterstitialLowAd()))
      if (unityAds) unityAds->LoadInterstitialLowAd();
  }
  stamp();
}

// ShowOpenAd sets isEndShowAOA once its start-up ad is shown or ruled out, which keeps a second
// one from appearing behind the same loading screen.
bool Mng::StartUpOpenAdWanted() const { return AdServices::LoadingScreenPresent() && !isEndShowAOA; }

void Mng::OnFullScreenShown(AdFormat) { fullScreenUp_ = true; }

void Mng::OnFullScreenGone(AdFormat f, bool closed) {
  // Cleared before the close handlers run; a handler that asks for another ad would otherwise be
  // refused.
  fullScreenUp_ = false;
  if (f == AdFormat::interstitial && closed) OnInterstitialAdClose();
  if (f == AdFormat::rewarded) OnRewardedAdClose();  // a failed show ends its request unrewarded too
}

void Mng::ShowInterstitialAd(bool isCapping) {
  if (Prefs::GetInt(kPrefOpenGame, 0) == 0) return;  // no interstitial before the first map is won
  if (fullScreenUp_) {
    AdServices::Log("Interstitial request while a full-screen ad is on screen: nothing shown");
    return;
  }
  // Kept for later steps: the retry and the close handler read it to decide whether this ad counts
  // towards the cap.
  isCappingInter = isCapping;
  if (!remote.isShowAds) return;
  // A negative timeShowInterLast means there is no earlier time to count from. With a cap of 30, a
  // request 12 seconds after the last one ends here.
  if (isCapping && timeShowInterLast >= 0) {
    const double elapsed = static_cast<double>(Clock::UtcNowTicks() - timeShowInterLast) / Clock::kTicksPerSecond;
    // A clock set back (elapsed below 0) counts as the cap having passed.
    if (elapsed >= 0 && elapsed < remote.timeCappingInterstitial) return;
  }
  // Scheduled before any network is asked. FullScreenSlot::BeginShow cancels it when an
  // interstitial comes up; if none does within half a second, ShowInterstitialAgain tries the
  // remaining sources.
  Invoke(&Mng::ShowInterstitialAgain, 0.5f);
  AdServices::EventServer("ShowInterAd");
  const int64_t now = Clock::UtcNowTicks();
  // MAX receives the stamp as a callback, so it may run later; the Ref lets it notice that the
  // manager has gone. The time recorded is that of the request.
  Ref<Mng> self(this);
  auto stamp = [self, isCapping, now] {
    if (self && isCapping) self->timeShowInterLast = now;
  };
  auto m = mintegral ? mintegral->GetInterstitialAd() : std::nullopt;
  const AdWalk& walk = Walk(AdFormat::interstitial);
  const int i = walk.index;
  auto maxReady = [this] { return max && max->IsInterstitialLoaded(); };

  // First choice is a bidder that beats the threshold, considered only when the walk has finished.
  // With a threshold of 0.0072, a Mintegral bid of 8 and a MAX revenue of 0.0075, the prices
  // compare as 8 to 7.5 and Mintegral shows.
  if (!remote.isConfigError && !walk.loading) {
    if (auto t = Threshold(walk.list, i)) {
      if ((m && m->ecpm > *t * 1000) || (maxReady() && max->revenueInterstitial > *t)) {
        if (maxReady() && (!m || max->revenueInterstitial * 1000 >= m->ecpm)) {  // a tie goes to MAX
          max->ShowInterstitialAd(stamp);
        } else if (m) {
          // Mintegral's show call takes no callback, so the time is stamped beforehand.
          stamp();
          mintegral->ShowInterstitialAd(*m);
        }
        LoadInterstitialAd();
        return;
      }
    }
  }
  if (!walk.loading) {
    if (const DataIdAd* current = walk.Current()) {
      // Copied, because showing the ad can lead back into the manager and change the walk that
      // `current` points into.
      const DataIdAd e = *current;
      if (e.network == Network::unity && unityAds && unityAds->ShowInterstitialAd(e)) return stamp();
      if (e.network == Network::admob && admob && admob->ShowInterstitialAd(e.id)) return stamp();
    } else {
      LoadInterstitialAd();
    }
  }
  // Reached when the walk is still loading or its entry could not be shown; the bidders now
  // compete only with each other.
  if (m) {
    if (maxReady() && max->revenueInterstitial * 1000 > m->ecpm) {  // a tie goes to Mintegral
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

// The second attempt compares no prices: Mintegral's ad is taken if there is one, then MAX's, then
// the fallback units.
void Mng::ShowInterstitialAgain() {
  if (fullScreenUp_) return;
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
  if (!Walk(AdFormat::interstitial).loading) LoadInterstitialAd();
}

void Mng::CancleShowInterstitialAgain() { CancelInvoke(&Mng::ShowInterstitialAgain); }

void Mng::OnInterstitialAdClose() {
  if (!isCappingInter) return;
  onCappedInterstitialClosed.Invoke();  // the HUD's break-time clock, when there is a HUD
  // Moves the start of the cap from the request to the close, so time spent in the ad does not
  // count. With a cap of 60, an ad requested at second 100 and closed at 130 allows the next one
  // at 190, not 160.
  timeShowInterLast = Clock::UtcNowTicks();
}

// Builds the callback a network runs when the reward is earned. It holds the request weakly, so a
// late or repeated callback finds its own request gone and cannot reward a newer one.
std::function<void()> Mng::GrantOnce() {
  std::weak_ptr<Rewarded> weak = rewarded_;
  return [weak] {
    auto p = weak.lock();
    if (!p) return AdServices::Log("Rewarded: a reward for a request that has ended; dropped");
    if (p->earned) return AdServices::Log("Rewarded: this ad's reward was granted already; dropped");
    if (p->owned && !p->owner) return AdServices::Log("Rewarded: the reward arrived after its screen was gone; dropped");
    // Set before onReward runs, so a second reward arriving from inside that call is dropped.
    p->earned = true;
    if (p->onReward) p->onReward();
  };
}

void Mng::OnRewardedAdClose() {
  // Moved out first, so that onClosed can start a new rewarded request without losing it. Once
  // this method returns, a late reward finds no request, so a network has to grant before it
  // reports the close.
  std::shared_ptr<Rewarded> p = std::move(rewarded_);
  if (!p) return;
  if (p->owned && !p->owner) return AdServices::Log("Rewarded: the ad closed after its screen was gone");
  if (p->onClosed) p->onClosed(p->earned);
}

bool Mng::ShowRewardedAd(RewardedRequest request) {
  if (!remote.isShowAds) return false;
  if (fullScreenUp_) {
    AdServices::Log("Rewarded request while a full-screen ad is on screen: nothing shown");
    return false;
  }
  AdServices::EventServer("ShowRewardAd");
  auto req = std::make_shared<Rewarded>();
  req->owner = request.owner;
  // Remembers that there was an owner. Once the owner is destroyed its reference reads as null,
  // and without this flag that would look like a request made without one.
  req->owned = request.owner != nullptr;
  req->onReward = std::move(request.onReward);
  req->onClosed = std::move(request.onClosed);
  // Stored before any network is called, since a network may answer within its show call.
  rewarded_ = req;
  const std::function<void()> grant = GrantOnce();
  auto m = mintegral ? mintegral->GetRewardedAd() : std::nullopt;
  const AdWalk& walk = Walk(AdFormat::rewarded);
  const int i = walk.index;
  auto maxReady = [this] { return max && max->IsRewardedAdLoaded(); };
  bool shown = false;
  if (!walk.loading) {
    if (auto t = Threshold(walk.list, i); t && ((m && m->ecpm > *t * 1000) || (maxReady() && max->revenueRewarded > *t))) {
      // A tie between the two bidders goes to Mintegral here.
      if (maxReady() && (!m || m->ecpm < max->revenueRewarded * 1000)) max->ShowRewardedAd(grant);
      else if (m) mintegral->ShowRewardedAd(*m, grant);
      LoadRewardedAd();
      shown = true;
    } else if (const DataIdAd* current = walk.Current()) {
      const DataIdAd e = *current;
      Ref<Mng> self(this);
      // Handed to Unity alone, so that its ad's close starts a new rewarded load; AdMob's show
      // call takes no such callback.
      auto onClose = [self] {
        if (self) self->LoadRewardedAd();
      };
      // The entry's own network shows it: no network is asked for another network's unit.
      if (e.network == Network::unity) shown = unityAds && unityAds->ShowRewardedAd(e, grant, onClose);
      if (e.network == Network::admob) shown = admob && admob->ShowRewardedAd(e.id, grant);
    } else {
      LoadRewardedAd();
    }
  }
  // The bidders stand in when the walk is loading or its entry did not show, and no threshold
  // applies to them here.
  if (!shown && m) {
    if (maxReady() && max->revenueRewarded * 1000 > m->ecpm) max->ShowRewardedAd(grant);
    else mintegral->ShowRewardedAd(*m, grant);
    shown = true;
  } else if (!shown && maxReady()) {
    max->ShowRewardedAd(grant);
    shown = true;
  }
  // The request is dropped without calling onClosed, and the caller learns of it from the false
  // result. The comparison spares a newer request that a callback may have stored in the meantime.
  if (!shown && rewarded_ == req) rewarded_.reset();
  return shown;
}

void Mng::ShowOpenAd(bool isResumeAd) {
  if (!remote.isShowAds || Ids(AdFormat::open).empty()) {
    // With ads off or no app-open units there is nothing to wait for, so the start-up ad counts as
    // done.
    isEndShowAOA = true;
    return;
  }
  if (fullScreenUp_) {
    AdServices::Log("App open ad while a full-screen ad is on screen: not shown");
    return;
  }
  // Only the start-up ad waits for consent. The request is remembered and repeated by
  // SetConsentPending(false).
  if (!isResumeAd && consentPending_) {
    openAdAfterConsent_ = true;
    AdServices::Log("App open ad waits for the consent step");
    return;
  }
  AdServices::EventServer("ShowOpenAd");
  if (admob && (admob->ShowOpenAds() || admob->ShowOpenAdsLow())) {
    isEndShowAOA = true;
    return;
  }
  if (isResumeAd && !AdServices::LoadingScreenPresent()) {
    // On a return to the game without a ready app-open ad, a new load is started and an
    // interstitial is shown instead. It ignores the cap and, being uncapped, does not move the
    // cap's time either.
    LoadOpenAd();
    ShowInterstitialAd(false);
    AdServices::LogError("App open ad is not ready yet.");
  }
}

void Mng::SetConsentPending(bool pending) {
  consentPending_ = pending;
  if (pending || !openAdAfterConsent_) return;
  // Cleared first, so one remembered request leads to one attempt. The test below is needed
  // because the loading screen may have ended while consent was pending.
  openAdAfterConsent_ = false;
  if (StartUpOpenAdWanted()) ShowOpenAd(false);
}

// ---------------------------------------------------------------- remote configuration

void Mng::ConfigId(const std::string& /*nativeAdAdmobString*/, const std::string& openAdIdString, const std::string& bannerAdIdString,
                   const std::string& mrecAdIdString, const std::string& interstitialAdIdString,
                   const std::string& rewardedAdIdString, bool /*isShowOpenAd*/) {
  // Revenues change in place: no list is reordered and no walk restarted, so a running walk keeps
  // its index and the next Threshold call uses the new values.
  ApplyRevenues(Ids(AdFormat::banner), bannerAdIdString, "banner");
  ApplyRevenues(Ids(AdFormat::mrec), mrecAdIdString, "mrec");
  ApplyRevenues(Ids(AdFormat::interstitial), interstitialAdIdString, "interstitial");
  ApplyRevenues(Ids(AdFormat::rewarded), rewardedAdIdString, "rewarded");
  ApplyRevenues(Ids(AdFormat::open), openAdIdString, "open");
}

void Mng::FixEcpm(const std::string& fixString) {
  std::string why;
  auto doc = JsonUtil::Parse(fixString, &why);
  if (!doc || !doc->is_array()) {
    AdServices::Log("FixEcpm: the fix list is not a JSON array; nothing to do");
    return;
  }
  // The search stops at the first list holding the entry, so this order decides which list is
  // logged for a unit that appears in several.
  const AdFormat order[] = {AdFormat::interstitial, AdFormat::rewarded, AdFormat::open, AdFormat::mrec, AdFormat::banner};
  for (const Json& e : *doc) {
    const std::string id = JsonUtil::Get<std::string>(e, "id", "");
    const std::string network = JsonUtil::Get<std::string>(e, "network", "");
    // A fix names an entry and carries no value of its own, so there is nothing to change in it.
    for (AdFormat f : order) {
      bool found = false;
      for (const DataIdAd& entry : Walk(f).list)
        if (!id.empty() && entry.id == id && network == NetworkName(entry.network)) found = true;
      if (found) {
        AdServices::Log("FixEcpm: " + id + " (" + network + ") is in the " + AdFormatName(f) + " list; it stays as it is");
        break;
      }
    }
  }
}

// ---------------------------------------------------------------- dumps

void Mng::DumpState(nlohmann::json& out) const {
  out["isShowBanner"] = isShowBanner;
  out["isShowMrec"] = isShowMrec;
  out["indexBannerCurr"] = Walk(AdFormat::banner).index;
  out["isBannerLoaded"] = StatusAdsName(Walk(AdFormat::banner).status);
}

nlohmann::json Mng::DumpAds() const {
  nlohmann::json out;
  out["isShowAds"] = remote.isShowAds;
  out["isStartLoadAd"] = isStartLoadAd;
  out["isEndShowAOA"] = isEndShowAOA;
  out["isSkipResumeAd"] = isSkipResumeAd;
  out["isConfigError"] = remote.isConfigError;
  out["posBanner"] = PosBannerName(posBanner);
  for (AdFormat f : kAllAdFormats) {
    const AdWalk& w = Walk(f);
    // This replaces the whole object under the format's name, so extras such as the banner's
    // isShow have to be added after the loop.
    out[AdFormatName(f)] = {{"index", w.index}, {"walk", w.generation}, {"loading", w.loading}, {"status", StatusAdsName(w.status)}};
    out["revenues"][AdFormatName(f)] = Revenues(w.list);
  }
  out["banner"]["isShow"] = isShowBanner;
  out["banner"]["refresh"] = timeRefreshBannerCurrent;
  out["mrec"]["isShow"] = isShowMrec;
  out["mrec"]["refresh"] = timeRefreshMrecCurrent;
  out["interstitial"]["timeShowInterLast"] = timeShowInterLast;
  out["interstitial"]["isCappingInter"] = isCappingInter;
  if (max)
    out["max"] = {{"isBannerLoaded", max->isBannerLoaded}, {"revenueBanner", max->revenueBanner}, {"isMrecLoaded", max->isMrecLoaded},
                  {"revenueMrec", max->revenueMrec}, {"revenueInterstitial", max->revenueInterstitial},
                  {"revenueRewarded", max->revenueRewarded}};
  if (mintegral) {
    nlohmann::json slots;
    mintegral->DumpState(slots);
    // The key is left out when the adapter wrote nothing.
    if (!slots.is_null()) out["mintegral"] = slots;
  }
  out["bids"] = AdInspection::Read(*this).BidsJson();
  // Two numbers in braces become a JSON array, [x, y].
  out["posMrec"] = {posMrec.x, posMrec.y};
  out["posMrecAdmob"] = {posMrecAdmob.x, posMrecAdmob.y};
  if (MngAdjust* a = MngAdjust::ins()) out["attribution"] = {{"waitingRevenues", a->revWaitSends.size()}, {"waitingEvents", a->eventWaitSends.size()}};
  if (AdSandbox* s = AdSandbox::Existing()) out["onScreen"] = s->OnScreen();
  return out;
}
