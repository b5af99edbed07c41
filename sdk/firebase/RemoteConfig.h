#pragma once
// The remote configuration stand-in, with the vendor's shape: register defaults, fetch (with a
// cache expiration), activate, then read typed values; the last fetch's status tells how it went.
// Each engine has its own instance (DefaultInstance); every task completes in a later frame.
//
// Where values come from: SetSource names a file or an http(s) address (the executable passes
// the settings' "remoteConfig", or --remote-config). Its text is a document as RemoteValues.h
// describes. A fetch:
//   - succeeds from the cache, without reading the source, when the last successful fetch is
//     younger than the cache expiration (0 always reads the source);
//   - fails as Throttled, without reading the source, until the throttle's end: a source answering
//     429 throttles for its Retry-After seconds (60 when it gives none), and more than 5 reads of
//     the source within an hour of the clock throttle until the oldest of them is an hour old
//     (the vendor's client-side quota);
//   - fails with an Error when the device is offline, no source is set, the source cannot be read
//     or answers anything but 200, or its document breaks the rules (each with a sandbox line);
//   - else succeeds: the values wait for ActivateAsync.
// While any fetch is in flight the last fetch status reads Pending. Times are UTC ticks of the
// engine's clock (Clock.h).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/firebase/Future.h"
#include "sdk/firebase/RemoteValues.h"

namespace firebase::remote_config {

enum class ValueSource { StaticValue, RemoteValue, DefaultValue };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  int64_t fetchTime = 0;  ///< UTC ticks of the last successful read of the source; 0 before one
  LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;  ///< meaningful after a failure
  int64_t throttledEndTime = 0;  ///< UTC ticks until which fetches are throttled
};

/// One value as the service holds it: text, read in a type on demand (RemoteValues.h's rules).
/// A key that neither the fetch nor the defaults hold is a static value: "", false, 0.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}
  ValueSource Source() const { return source_; }
  const std::string& StringValue() const { return text_; }
  /// Nothing when the text does not convert (where the vendor's library raises an error).
  std::optional<bool> BooleanValue() const;
  std::optional<int64_t> LongValue() const;
  std::optional<double> DoubleValue() const;

 private:
  std::string text_;
  ValueSource source_ = ValueSource::StaticValue;
};

class FirebaseRemoteConfig {
 public:
  /// The current engine's instance, made on first use; null without an engine.
  static FirebaseRemoteConfig* DefaultInstance();

  Future<void> SetDefaultsAsync(const std::map<std::string, std::string>& defaults);
  /// Fetches unless the cached values are younger than `cacheExpirationSeconds`.
  Future<void> FetchAsync(double cacheExpirationSeconds);
  /// Makes the fetched values the active ones; true when there were new values to activate.
  Future<bool> ActivateAsync();
  ConfigValue GetValue(const std::string& key) const;
  /// The keys of the active values and the defaults.
  std::vector<std::string> Keys() const;
  ConfigInfo Info() const;

  /// The file or http(s) address fetches read ("" for none: every fetch fails).
  static void SetSource(std::string fileOrAddress);
  static std::string Source();

  static constexpr int kQuotaFetches = 5;
  static constexpr int64_t kQuotaWindowTicks = 3600LL * 10'000'000;
  static constexpr int64_t kDefaultThrottleTicks = 60LL * 10'000'000;
  static constexpr double kTimeoutSeconds = 10;  ///< an HTTP source's total timeout

  FirebaseRemoteConfig() = default;
  FirebaseRemoteConfig(const FirebaseRemoteConfig&) = delete;
  FirebaseRemoteConfig& operator=(const FirebaseRemoteConfig&) = delete;

 private:
  void Finish(FutureSource<void> task, std::optional<RemoteValues> values, FetchFailureReason reason, const std::string& why,
              bool fromSource = true);
  void ReadSource(FutureSource<void> task);

  RemoteValues defaults_, active_;
  std::optional<RemoteValues> fetched_;  ///< fetched and not yet activated
  ConfigInfo info_;
  int inFlight_ = 0;
  std::vector<int64_t> sourceReads_;  ///< UTC ticks of recent reads of the source (the quota)
};

}  // namespace firebase::remote_config
