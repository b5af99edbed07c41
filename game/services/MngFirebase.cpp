/*
 * Brings remote settings to the ad waterfall and rate-limits analytics events. Initialized starts
 * a chain of asynchronous steps: dependency check, defaults, FetchDataAsync, FetchComplete,
 * activation, and lastly Apply, which passes on what ReadConfig found. A timer started with the
 * fetch runs OnFailRemoteConfig unless Apply cancels it first. Log and LimitLog work beside this
 * chain and share just the eventWaitLogs queue with it.
 */
#include "game/services/MngFirebase.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/time/Clock.h"
#include "game/services/ServiceLog.h"
#include "sdk/firebase/RemoteConfig.h"

using firebase::DependencyStatus;
using firebase::Future;
using firebase::FutureSource;
using firebase::analytics::FirebaseAnalytics;
using firebase::remote_config::FetchFailureReason;
using firebase::remote_config::FirebaseRemoteConfig;
using firebase::remote_config::LastFetchStatus;

namespace {
// Remote configuration keys, in the order they are read.
constexpr const char* kCappingInter = "capping_inter";
constexpr const char* kShowAds = "show_ads";
constexpr const char* kNativeAds = "native_ads";
constexpr const char* kOpenAds = "open_ads_new";
constexpr const char* kBannerAds = "banner_ads_new";
constexpr const char* kMrecAds = "mrec_ads_new";
constexpr const char* kInterstitialAds = "interstitial_ads_new";
constexpr const char* kRewardedAds = "rewarded_ads_new";
constexpr const char* kShowOpenAd = "show_open_ad";
constexpr const char* kFixEcpm = "fix_ecpm";

// Keeps a long remote value from flooding the log: a text of 45 bytes shows its first 40, then
// "...".
std::string Quoted(const std::string& text) { return "'" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "'"; }
}  // namespace

void MngFirebase::Awake() {
  if (ins_ && ins_.get() != this) {
    Destroy(gameObject());
    return;
  }
  ins_ = this;
  DontDestroyOnLoad(gameObject());
}

void MngFirebase::Start() {
  // A duplicate that Awake has marked for destruction must not start a second chain.
  if (ins_.get() == this) Initialized();
}

void MngFirebase::OnDestroy() {
  if (ins_.get() == this) ins_.reset();
}

void MngFirebase::Initialized() {
  if (isInitialized) return;
  // The callbacks hold a Ref and test it before use, because the object may be destroyed while a
  // task is still running.
  Ref<MngFirebase> self = this;
  firebase::FirebaseApp::CheckAndFixDependenciesAsync().OnCompletion([self](const Future<DependencyStatus>& task) {
    MngFirebase* me = self.get();
    if (!me) return;
    // A task that ends without a result counts as unavailable. The chain then stops with
    // isInitialized false, so another Initialized() can start it again.
    me->dependencyStatus = task.result() ? *task.result() : DependencyStatus::UnavailableOther;
    if (me->dependencyStatus != DependencyStatus::Available) {
      ServiceLog::Error(std::string("Could not resolve all Firebase dependencies: ") + firebase::DependencyStatusName(me->dependencyStatus));
      return;
    }
    FirebaseRemoteConfig::DefaultInstance()->SetDefaultsAsync({}).OnCompletion([self](const Future<void>&) {
      MngFirebase* again = self.get();
      if (!again) return;
      again->eventWaitLogs = {};
      again->FetchDataAsync();
    });
  });
}

Future<void> MngFirebase::FetchDataAsync() {
  FutureSource<void> done;
  // A timer already running is left alone, so repeated fetches do not push the deadline back: with
  // the default 10 s, fetches at 0 and 6 s still time out at 10 s.
  if (!IsInvoking(&MngFirebase::OnFailRemoteConfig)) Invoke(&MngFirebase::OnFailRemoteConfig, configTimeoutSeconds);
  Ref<MngFirebase> self = this;
  // The lambda keeps its own copy of done, as the local one ends with this method. It completes
  // even when the object is gone, so nobody waiting on the future is left hanging.
  FirebaseRemoteConfig::DefaultInstance()->FetchAsync(0).OnCompletion([self, done](const Future<void>&) mutable {
    if (MngFirebase* me = self.get()) me->FetchComplete();
    done.Complete();
  });
  return done.future();
}

// The end of the fetch task does not say whether it succeeded, so the outcome is read from Info().
// Just the Success case goes on to Apply; the others leave the timeout timer running, so
// onConfigError can still follow.
void MngFirebase::FetchComplete() {
  FirebaseRemoteConfig* rc = FirebaseRemoteConfig::DefaultInstance();
  const auto info = rc->Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success: {
      Ref<MngFirebase> self = this;
      // The activation's boolean is ignored: the values are read and applied whichever it is.
      rc->ActivateAsync().OnCompletion([self](const Future<bool>&) {
        if (MngFirebase* me = self.get()) me->Apply();
      });
      break;
    }
    case LastFetchStatus::Pending: ServiceLog::Line("Latest Fetch call still pending."); break;
    case LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case FetchFailureReason::Throttled:
          ServiceLog::Line("Fetch throttled until " + Clock::Format(Clock::FromTicks(info.throttledEndTime)) + " UTC");
          break;
        case FetchFailureReason::Error: ServiceLog::Line("Fetch failed for unknown reason"); break;
        case FetchFailureReason::Invalid: break;
      }
      break;
  }
}

RemoteAdConfig MngFirebase::ReadConfig(const FirebaseRemoteConfig& rc) {
  RemoteAdConfig c;
  if (auto v = rc.GetValue(kCappingInter); auto n = v.LongValue()) {
    // Clamped while still 64 bits wide, because a plain cast could change the value entirely:
    // 3000000000 becomes 2147483647. Comparing with the original shows whether to log it.
    const int64_t clamped = std::clamp<int64_t>(*n, INT32_MIN, INT32_MAX);
    if (clamped != *n) ServiceLog::Line("MngFirebase: capping_inter " + v.StringValue() + " is beyond the 32-bit range; it reads as " + std::to_string(clamped));
    c.timeCappingInterstitial = static_cast<int32_t>(clamped);
  } else {
    ServiceLog::Line("MngFirebase: capping_inter " + Quoted(v.StringValue()) + " is not an integer; the interstitial cap stays as it is");
  }
  // The optional is assigned only on a successful conversion; left empty, it tells the waterfall
  // to keep its own value.
  if (auto v = rc.GetValue(kShowAds); auto b = v.BooleanValue()) c.isShowAds = *b;
  else ServiceLog::Line("MngFirebase: show_ads " + Quoted(v.StringValue()) + " is not a boolean; the ad switch stays as it is");
  // Texts need no conversion, so they are passed on even when empty.
  c.nativeAds = rc.GetValue(kNativeAds).StringValue();
  c.openAds = rc.GetValue(kOpenAds).StringValue();
  c.bannerAds = rc.GetValue(kBannerAds).StringValue();
  c.mrecAds = rc.GetValue(kMrecAds).StringValue();
  c.interstitialAds = rc.GetValue(kInterstitialAds).StringValue();
  c.rewardedAds = rc.GetValue(kRewardedAds).StringValue();
  // Unlike the two values above, this field is a plain bool, so a failed conversion leaves its
  // default of false.
  if (auto v = rc.GetValue(kShowOpenAd); auto b = v.BooleanValue()) c.showOpenAd = *b;
  else ServiceLog::Line("MngFirebase: show_open_ad " + Quoted(v.StringValue()) + " is not a boolean; it is passed as false");
  c.fixEcpm = rc.GetValue(kFixEcpm).StringValue();
  return c;
}

// Setting isInitialized makes later Initialized() calls return at once. A configuration that
// arrives after the timeout is still applied, since OnFailRemoteConfig does not stop the fetch.
void MngFirebase::Apply() {
  isInitialized = true;
  ServiceLog::Line("Fetch SS for unknown reason");
  const RemoteAdConfig c = ReadConfig(*FirebaseRemoteConfig::DefaultInstance());
  if (applyToWaterfall) applyToWaterfall(c);
  else ServiceLog::Line("MngFirebase: no waterfall to apply the remote configuration to");
  // Without this, a timer still pending would report a failure after the values had been applied.
  CancelInvoke(&MngFirebase::OnFailRemoteConfig);
}

void MngFirebase::OnFailRemoteConfig() {
  ServiceLog::Line("MngFirebase: no remote configuration " + ServiceLog::NumberText(configTimeoutSeconds) +
                   " s after the fetch began; interstitials go without the bidding comparison");
  if (onConfigError) onConfigError();
}

// A pending LimitLog invoke marks the window as closed. Three events logged together leave at 0,
// 0.5 and 1 s.
void MngFirebase::Log(const std::string& name, std::optional<std::vector<Parameter>> parameters) {
  if (IsInvoking(&MngFirebase::LimitLog)) {
    eventWaitLogs.push_back({name, std::move(parameters)});
    return;
  }
  Invoke(&MngFirebase::LimitLog, kLimitSeconds);
  if (parameters) FirebaseAnalytics::LogEvent(name, *parameters);
  else FirebaseAnalytics::LogEvent(name);
}

// Sending through Log opens the next window, which keeps the queue draining. On an empty queue no
// timer is started, so the next event goes out without delay.
void MngFirebase::LimitLog() {
  if (eventWaitLogs.empty()) return;
  // Moved out before the erase, which destroys the front element.
  EventWaitLog first = std::move(eventWaitLogs.front());
  eventWaitLogs.erase(eventWaitLogs.begin());
  Log(first.name, std::move(first.parameters));
}

void MngFirebase::DumpState(nlohmann::json& out) const {
  out["dependencyStatus"] = firebase::DependencyStatusName(dependencyStatus);
  out["isInitialized"] = isInitialized;
  out["eventWaitLogs"] = eventWaitLogs.size();
}
