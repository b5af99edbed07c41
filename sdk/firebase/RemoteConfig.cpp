/*
 * Fetches key/value text from a file or an HTTP address and serves it as typed values layered over
 * registered defaults. A fetched document waits in its own slot until activation moves it into the
 * active map, so a finished fetch alone changes no value that a read returns. FetchAsync settles
 * what it can from the cache, the throttle and the quota, and otherwise hands over to ReadSource;
 * once a fetch is counted as in flight, it ends in Finish, which stores the outcome and completes
 * the task. The source setting is shared by the process under a mutex, while the remaining state
 * belongs to one instance and has no lock.
 */
#include "sdk/firebase/RemoteConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/time/Clock.h"
#include "sdk/sandbox/SandboxLog.h"

namespace firebase::remote_config {
namespace {
struct RemoteConfigModule : EngineModule {
  FirebaseRemoteConfig config;
};

std::mutex& SourceMutex() {
  static std::mutex m;
  return m;
}
// Call with SourceMutex held: the reference returned is to the one string that all engines share.
std::string& SourceText() {
  static std::string s;
  return s;
}

bool IsAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// Retry-After as whole seconds (its date form is not used by the services the game talks to).
int64_t RetryAfterTicks(const std::string& text) {
  int64_t seconds = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be a positive number: "120" gives 120 seconds, while "", "12abc", "0" and
  // a number too big for 64 bits give the default. A valid number is capped at a day, so "999999"
  // counts as 86400 seconds.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || seconds <= 0) return FirebaseRemoteConfig::kDefaultThrottleTicks;
  return std::min<int64_t>(seconds, 86400) * Clock::kTicksPerSecond;
}

void Line(const std::string& text) { SandboxLog::Line("remote config: " + text); }
}  // namespace

std::optional<bool> ConfigValue::BooleanValue() const {
  if (source_ == ValueSource::StaticValue) return false;
  return ToBoolean(text_);
}
std::optional<int64_t> ConfigValue::LongValue() const {
  // The check is needed because a static value's text is empty and ToLong would refuse it; an
  // empty text that came from the fetch or the defaults does return nothing.
  if (source_ == ValueSource::StaticValue) return 0;
  return ToLong(text_);
}
std::optional<double> ConfigValue::DoubleValue() const {
  if (source_ == ValueSource::StaticValue) return 0.0;
  return ToDouble(text_);
}

FirebaseRemoteConfig* FirebaseRemoteConfig::DefaultInstance() {
  Engine* e = Engine::Current();
  return e ? &e->GetOrCreateModule<RemoteConfigModule>().config : nullptr;
}

void FirebaseRemoteConfig::SetSource(std::string fileOrAddress) {
  std::lock_guard<std::mutex> lock(SourceMutex());
  SourceText() = std::move(fileOrAddress);
}

std::string FirebaseRemoteConfig::Source() {
  std::lock_guard<std::mutex> lock(SourceMutex());
  return SourceText();
}

Future<void> FirebaseRemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>& defaults) {
  // The whole set is replaced at once, before the task completes, so keys missing from the new map
  // lose their old default.
  defaults_ = RemoteValues(defaults.begin(), defaults.end());
  FutureSource<void> task;
  if (Engine* e = Engine::Current()) e->dispatcher().Post([task]() mutable { task.Complete(); });
  else task.Complete();
  return task.future();
}

Future<void> FirebaseRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
  FutureSource<void> task;
  Engine* e = Engine::Current();
  if (!e) {
    task.Fail(1, "no engine");
    return task.future();
  }
  // Each return below is paired with one call of Finish, which takes this count down again; a path
  // that skipped it would leave the status at Pending.
  ++inFlight_;
  const int64_t now = Clock::UtcNowTicks();
  // A NaN or infinite expiration becomes 0 and so reads the source. The upper bound keeps the
  // product converted to int64_t below in range.
  const double expiration = std::clamp(std::isfinite(cacheExpirationSeconds) ? cacheExpirationSeconds : 0.0, 0.0, 1e9);
  // The cache is tested before the throttle, so a fresh enough result still succeeds while fetches
  // are throttled.
  if (info_.fetchTime > 0 && expiration > 0 && now - info_.fetchTime < static_cast<int64_t>(expiration * Clock::kTicksPerSecond)) {
    // Values still waiting for activation are kept; without them the active ones are offered
    // again, which ActivateAsync will report as no change. Passing false leaves fetchTime alone,
    // so a cache hit does not make the cache younger.
    e->dispatcher().Post([this, task]() mutable { Finish(task, fetched_ ? fetched_ : std::optional<RemoteValues>(active_), {}, "", false); });
    return task.future();
  }
  if (now < info_.throttledEndTime) {
    e->dispatcher().Post([this, task]() mutable { Finish(task, std::nullopt, FetchFailureReason::Throttled, "throttled"); });
    return task.future();
  }
  if (Application::internetReachability() == NetworkReachability::NotReachable) {
    e->dispatcher().Post([this, task]() mutable { Finish(task, std::nullopt, FetchFailureReason::Error, "the device is offline"); });
    return task.future();
  }
  if (Source().empty()) {
    e->dispatcher().Post([this, task]() mutable { Finish(task, std::nullopt, FetchFailureReason::Error, "no source is set"); });
    return task.future();
  }
  sourceReads_.erase(std::remove_if(sourceReads_.begin(), sourceReads_.end(), [&](int64_t t) { return now - t >= kQuotaWindowTicks; }),
                     sourceReads_.end());
  // With reads at minutes 0, 10, 20, 30 and 40, a fetch at minute 50 is refused and the throttle
  // ends at minute 60, the moment the oldest read drops out of the list.
  if (static_cast<int>(sourceReads_.size()) >= kQuotaFetches) {
    info_.throttledEndTime = *std::min_element(sourceReads_.begin(), sourceReads_.end()) + kQuotaWindowTicks;
    e->dispatcher().Post([this, task]() mutable {
      Finish(task, std::nullopt, FetchFailureReason::Throttled, "more than 5 fetches within an hour");
    });
    return task.future();
  }
  // Counted before the outcome is known, so failed reads use up the quota too, while offline and
  // cached fetches do not.
  sourceReads_.push_back(now);
  ReadSource(task);
  return task.future();
}

void FirebaseRemoteConfig::ReadSource(FutureSource<void> task) {
  // A copy taken now: a later SetSource does not redirect a read already under way.
  const std::string source = Source();
  Engine* e = Engine::Current();
  if (IsAddress(source)) {
    HttpRequest r;
    r.url = source;
    r.timeoutSeconds = kTimeoutSeconds;
    r.maxResponseBytes = kMaxDocumentBytes;
    Http::Current()->Send(r, nullptr, [this, task, source](const HttpResponse& res) mutable {
      if (res.result != HttpResult::Ok) {
        Finish(task, std::nullopt, FetchFailureReason::Error, source + ": " + HttpResultName(res.result) + " (" + res.error + ")");
      } else if (res.status == 429) {
        // Set before Finish, so whoever the completed task wakes already sees the new throttle
        // end.
        info_.throttledEndTime = Clock::UtcNowTicks() + RetryAfterTicks(res.retryAfter);
        Finish(task, std::nullopt, FetchFailureReason::Throttled, source + ": answered 429");
      } else if (res.status != 200) {
        Finish(task, std::nullopt, FetchFailureReason::Error, source + ": answered " + std::to_string(res.status));
      } else {
        std::string why;
        auto values = ParseRemoteDocument(res.body, why);
        Finish(task, values, FetchFailureReason::Error, source + ": " + why);
      }
    });
    return;
  }
  e->dispatcher().Post([this, task, source]() mutable {
    std::string why;
    std::optional<RemoteValues> values;
    // Only a regular file, and only up to the document's limit (a FIFO would never end).
    if (auto text = Files::Read(source, &why, kMaxDocumentBytes)) values = ParseRemoteDocument(*text, why);
    Finish(task, values, FetchFailureReason::Error, source + ": " + why);
  });
}

void FirebaseRemoteConfig::Finish(FutureSource<void> task, std::optional<RemoteValues> values, FetchFailureReason reason,
                                  const std::string& why, bool fromSource) {
  --inFlight_;
  if (values) {
    // Moving out of the optional leaves it engaged, so the test of values further down still tells
    // success from failure.
    fetched_ = std::move(values);
    if (fromSource) info_.fetchTime = Clock::UtcNowTicks();
    info_.lastFetchStatus = LastFetchStatus::Success;
  } else {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    Line("fetch failed: " + why);
  }
  // With two fetches in flight, the first to finish leaves Pending here and the second writes the
  // final status.
  if (inFlight_ > 0) info_.lastFetchStatus = LastFetchStatus::Pending;
  // State is settled before the task is. Failure codes are 2 for Throttled and 3 for Error, which
  // leaves 1 for a missing engine.
  if (values) task.Complete();
  else task.Fail(static_cast<int>(reason) + 1, why);
}

Future<bool> FirebaseRemoteConfig::ActivateAsync() {
  FutureSource<bool> task;
  Engine* e = Engine::Current();
  // The waiting values are looked up when this runs, not when ActivateAsync is called, so a fetch
  // that finishes in between is included.
  auto run = [this, task]() mutable {
    bool changed = false;
    if (fetched_) {
      // Compared before the move empties the source; fetching the same document again therefore
      // gives false.
      changed = *fetched_ != active_;
      active_ = std::move(*fetched_);
      fetched_.reset();
    }
    task.Complete(changed);
  };
  if (e) e->dispatcher().Post(run);
  else run();
  return task.future();
}

ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
  // An active value hides a default with the same key, even when its text is empty.
  if (auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second, ValueSource::RemoteValue);
  if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(it->second, ValueSource::DefaultValue);
  return ConfigValue();
}

std::vector<std::string> FirebaseRemoteConfig::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [k, v] : active_) keys.push_back(k);
  for (const auto& [k, v] : defaults_)
    if (!active_.count(k)) keys.push_back(k);
  // Two sorted runs were joined: active {b, d} and defaults {a, b} give b, d, a before the sort.
  std::sort(keys.begin(), keys.end());
  return keys;
}

ConfigInfo FirebaseRemoteConfig::Info() const {
  ConfigInfo i = info_;
  // Starting a fetch only raises the count and leaves info_ as it was, so Pending is laid over the
  // copy here.
  if (inFlight_ > 0) i.lastFetchStatus = LastFetchStatus::Pending;
  return i;
}

}  // namespace firebase::remote_config
