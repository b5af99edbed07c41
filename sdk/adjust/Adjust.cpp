/*
 * Checks attribution calls against fixed rules and keeps each accepted one as a JSON record, in
 * memory and in a file of lines. The started flag, the environment, the records and the file live
 * in one module of the current engine, so without an engine the calls fail quietly or return
 * nothing. InitSdk has to succeed before a tracking call is accepted. Each tracking call checks
 * its input first and then hands a record to Write, which stamps and stores it.
 */
#include "sdk/adjust/Adjust.h"

#include <cctype>
#include <cmath>
#include <deque>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/LineFile.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "sdk/sandbox/SandboxLog.h"

namespace adjust {
namespace {
struct AdjustState : EngineModule {
  bool started = false;
  std::string environment;
  std::deque<nlohmann::json> records;  // the newest kKeptRecords
  LineFile file{Adjust::kRotateBytes};
  // Once set it stays set: Write then skips the file and keeps records only in memory.
  bool fileFailed = false;
};
AdjustState* State() {
  Engine* e = Engine::Current();
  return e ? &e->GetOrCreateModule<AdjustState>() : nullptr;
}

// Returns false so that a failed check can log its reason and leave its caller in one statement.
bool Reject(const std::string& why) {
  SandboxLog::Line("attribution: rejected: " + why);
  return false;
}

bool CurrencyCode(const std::string& c) {
  if (c.size() != 3) return false;
  for (unsigned char ch : c)
    if (ch < 'A' || ch > 'Z') return false;
  return true;
}

void Write(AdjustState& s, nlohmann::json record) {
  record["time"] = Time::State().unscaledTime;
  record["utc"] = Clock::UtcNowTicks();
  record["environment"] = s.environment;
  // Stored in memory before the file is tried, so a file that cannot be written does not cost the
  // record. At 1000 records, the next push drops the oldest.
  s.records.push_back(record);
  if (s.records.size() > Adjust::kKeptRecords) s.records.pop_front();
  if (s.fileFailed) return;
  const std::string dir = Application::persistentDataPath();
  // A missing folder does not count as a failure, so a later record tries the file again; the ones
  // kept meanwhile are not added to it afterwards.
  if (dir.empty()) return;
  if (!s.file.isOpen() && !(Files::EnsureDir(dir) && s.file.Open(Files::Join(dir, Adjust::kFileName)))) {
    s.fileFailed = true;
    SandboxLog::Line("attribution: cannot write " + Files::Join(dir, Adjust::kFileName) + "; records stay in memory");
    return;
  }
  if (!s.file.Append(record.dump())) {
    s.fileFailed = true;
    SandboxLog::Line("attribution: cannot write " + s.file.path() + " (" + s.file.failure() + "); records stay in memory");
  }
}
}  // namespace

bool Adjust::InitSdk(const AdjustConfig& config) {
  AdjustState* s = State();
  if (!s) return false;
  if (config.appToken.empty()) {
    return Reject("start without an app token");
  }
  // Both checks come before any state changes, so a rejected call leaves an earlier start and its
  // environment as they were.
  if (config.environment != "sandbox" && config.environment != "production") {
    return Reject("start with an unknown environment '" + config.environment + "'");
  }
  s->started = true;
  s->environment = config.environment;
  SandboxLog::Line("attribution: started (" + config.environment + ")");
  return true;
}

bool Adjust::IsStarted() {
  AdjustState* s = State();
  return s && s->started;
}

bool Adjust::TrackAdRevenue(const AdjustAdRevenue& r) {
  AdjustState* s = State();
  if (!s) return false;
  if (!s->started) return Reject("ad revenue before the SDK was started");
  if (r.source.empty()) return Reject("ad revenue without a source");
  // The finite test is needed beside the comparison: NaN < 0 is false, so NaN would otherwise pass
  // as a valid amount.
  if (!std::isfinite(r.revenue) || r.revenue < 0) return Reject("ad revenue amount that is not a finite number of at least 0");
  if (!CurrencyCode(r.currency)) return Reject("ad revenue currency '" + r.currency + "' is not a three-letter code");
  Write(*s, {{"kind", "ad_revenue"}, {"source", r.source}, {"revenue", r.revenue}, {"currency", r.currency},
             {"network", r.adRevenueNetwork}, {"unit", r.adRevenueUnit}, {"placement", r.adRevenuePlacement}});
  return true;
}

bool Adjust::TrackEvent(const AdjustEvent& e) {
  AdjustState* s = State();
  if (!s) return false;
  if (!s->started) return Reject("event before the SDK was started");
  bool token = e.eventToken.size() == 6;
  // The unsigned char matters, as isalnum is undefined for negative values. "abc-12" has the right
  // length but fails on the dash.
  for (unsigned char c : e.eventToken) token = token && std::isalnum(c);
  if (!token) return Reject("event token '" + e.eventToken + "' is not six letters or digits");
  // Starts as an object so that an event without parameters is written as {} and not null. A
  // repeated key keeps its last value.
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [k, v] : e.callbackParameters) params[k] = v;
  Write(*s, {{"kind", "event"}, {"token", e.eventToken}, {"callbackParameters", params}});
  return true;
}

std::vector<nlohmann::json> Adjust::Records() {
  AdjustState* s = State();
  return s ? std::vector<nlohmann::json>(s->records.begin(), s->records.end()) : std::vector<nlohmann::json>{};
}

}  // namespace adjust
