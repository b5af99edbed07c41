#pragma once
// Remote configuration and the analytics log, over Firebase. A long-lived service object: a later
// duplicate destroys itself.
//
// Initialized() (at start, and again by whoever sees the network come back) checks Firebase's
// dependencies, registers empty defaults (events still waiting for the rate limit are dropped
// then), fetches the configuration with a cache expiration of 0 and, once activated, reads the
// keys below and hands them to the waterfall through `applyToWaterfall`. After one apply it does
// nothing. A fetch that fails leaves it not initialised, so a later Initialized() tries again;
// when no configuration has been applied `configTimeoutSeconds` after a fetch starts,
// `onConfigError` runs (the waterfall then skips its interstitial bidding comparison).
//
// Keys, read in this order, all before anything is written:
//   "capping_inter" (integer, saturated to the 32-bit range), "show_ads" (boolean), the ad unit
//   texts "native_ads", "open_ads_new", "banner_ads_new", "mrec_ads_new",
//   "interstitial_ads_new", "rewarded_ads_new", "show_open_ad" (boolean), "fix_ecpm" (text).
// A key missing from the fetched configuration reads as 0, false or "" (so a configuration without
// "show_ads" turns ads off); a value that does not convert leaves the waterfall's value as it is,
// with a log line.
//
// Log(name, parameters) sends analytics events at once, then at most one every 0.5 s while a
// backlog waits, in the order they were logged; it does not wait for the initialisation.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "sdk/firebase/Analytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/Future.h"

namespace firebase::remote_config {
class FirebaseRemoteConfig;
}

using Parameter = firebase::analytics::Parameter;

struct EventWaitLog {
  std::string name;
  std::optional<std::vector<Parameter>> parameters;  ///< nothing: an event without parameters
};

/// What the remote configuration sets on the ad waterfall. An empty optional keeps the
/// waterfall's own value (the remote one did not convert).
struct RemoteAdConfig {
  std::optional<int32_t> timeCappingInterstitial;
  std::optional<bool> isShowAds;
  std::string nativeAds, openAds, bannerAds, mrecAds, interstitialAds, rewardedAds;
  bool showOpenAd = false;
  std::string fixEcpm;
};

class MngFirebase : public Component {
 public:
  static MngFirebase* ins() { return ins_.get(); }
  static constexpr float kLimitSeconds = 0.5f;

  firebase::DependencyStatus dependencyStatus = firebase::DependencyStatus::UnavailableOther;
  bool isInitialized = false;
  std::vector<EventWaitLog> eventWaitLogs;

  // ---- set by whoever builds the managers ----
  /// Applies the values read from the keys to the waterfall (called once a configuration is active).
  std::function<void(const RemoteAdConfig&)> applyToWaterfall;
  /// Tells the waterfall that no remote configuration came in time.
  std::function<void()> onConfigError;
  float configTimeoutSeconds = 10;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void DumpState(nlohmann::json& out) const override;

  /// Starts (or restarts) the initialisation chain; nothing once a configuration was applied.
  void Initialized();
  /// Analytics event under the rate limit; no parameters when `parameters` is empty.
  void Log(const std::string& name, std::optional<std::vector<Parameter>> parameters = std::nullopt);
  /// Fetches the configuration; the task completes after FetchComplete has run.
  firebase::Future<void> FetchDataAsync();
  /// The end of a rate-limit window: releases the oldest waiting event.
  void LimitLog();

  /// The keys' values as the waterfall takes them; writes nothing. A log line for each value
  /// that does not convert.
  static RemoteAdConfig ReadConfig(const firebase::remote_config::FirebaseRemoteConfig& rc);

 private:
  void FetchComplete();
  void Apply();
  void OnFailRemoteConfig();

  static inline Ref<MngFirebase> ins_;
};
