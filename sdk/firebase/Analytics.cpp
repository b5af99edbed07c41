/*
 * Checks events against the naming and size rules and stores those that pass as JSON. Both
 * LogEvent overloads go through Take, which fetches the engine's state, runs Check, applies the
 * distinct-name limit and hands a record to Write for the memory queue and the file. Without a
 * current engine nothing is stored and LogEvent returns false.
 */
#include "sdk/firebase/Analytics.h"

#include <cctype>
#include <cmath>
#include <deque>
#include <set>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/LineFile.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "sdk/sandbox/SandboxLog.h"

namespace firebase::analytics {
namespace {
// Held as an engine module and created on first use, so names and records belong to one engine.
// Once fileFailed is set, this state makes no further attempt to write the file.
struct AnalyticsState : EngineModule {
  std::deque<nlohmann::ordered_json> records;
  std::set<std::string> names;
  LineFile file{FirebaseAnalytics::kRotateBytes};
  bool fileFailed = false;
};
AnalyticsState* State() {
  Engine* e = Engine::Current();
  return e ? &e->GetOrCreateModule<AnalyticsState>() : nullptr;
}

constexpr const char* kReservedPrefixes[] = {"firebase_", "google_", "ga_"};
constexpr const char* kReservedEvents[] = {
    "ad_activeview", "ad_click", "ad_exposure", "ad_query", "ad_reward", "adunit_exposure", "app_background",
    "app_clear_data", "app_exception", "app_remove", "app_store_refund", "app_store_subscription_cancel",
    "app_store_subscription_convert", "app_store_subscription_renew", "app_update", "app_upgrade", "dynamic_link_app_open",
    "dynamic_link_app_update", "dynamic_link_first_open", "error", "first_open", "first_visit", "in_app_purchase",
    "notification_dismiss", "notification_foreground", "notification_open", "notification_receive", "os_update",
    "session_start", "session_start_with_rollout", "user_engagement"};

// "" when `name` is a name the service takes.
std::string NameProblem(const std::string& what, const std::string& name) {
  // The length is counted in bytes. The name is cut to 60 bytes in the message so that a huge one
  // does not flood the log.
  if (name.empty() || name.size() > FirebaseAnalytics::kMaxNameLength) return what + " '" + name.substr(0, 60) + "' is not 1 to 40 characters";
  // The cast matters because isalpha is undefined for negative values, which bytes above 127
  // become where char is signed.
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) return what + " '" + name + "' does not start with a letter";
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_')) return what + " '" + name + "' holds a character other than letters, digits and underscores";
  // rfind from position 0 can match only at the start, so "ga_x" is refused while "mega_x" passes.
  for (const char* p : kReservedPrefixes)
    if (name.rfind(p, 0) == 0) return what + " '" + name + "' starts with the reserved prefix " + p;
  return "";
}

// Counts UTF-16 units in UTF-8 text without converting it. A lead byte of 0xF0 or more starts a
// four-byte character, which takes a surrogate pair and so counts 2; other lead bytes count 1. A
// plain letter, a two-byte accented letter and a four-byte emoji make 1 + 1 + 2 = 4.
size_t Utf16Units(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

void Write(AnalyticsState& s, nlohmann::ordered_json record) {
  // Memory comes first, so a record is kept even when the file cannot be written. The 1001st
  // record pushes out the oldest.
  s.records.push_back(record);
  if (s.records.size() > FirebaseAnalytics::kKeptRecords) s.records.pop_front();
  if (s.fileFailed) return;
  const std::string dir = Application::persistentDataPath();
  // An empty folder path does not set fileFailed, so the next event tries again.
  if (dir.empty()) return;
  if (!s.file.isOpen()) {
    const std::string path = Files::Join(dir, FirebaseAnalytics::kFileName);
    if (!Files::EnsureDir(dir) || !s.file.Open(path)) {
      s.fileFailed = true;
      SandboxLog::Line("analytics: cannot write " + path + "; events stay in memory");
      return;
    }
  }
  if (!s.file.Append(record.dump())) {
    s.fileFailed = true;
    SandboxLog::Line("analytics: cannot write " + s.file.path() + " (" + s.file.failure() + "); events stay in memory");
  }
}

bool Take(const std::string& name, const std::vector<Parameter>* parameters) {
  AnalyticsState* s = State();
  if (!s) return false;
  std::string why = FirebaseAnalytics::Check(name, parameters ? *parameters : std::vector<Parameter>{});
  // A name already in the set passes even when the set is full; with 500 held, only a new one is
  // refused. The name is inserted after every check, so a rejected event uses up no place.
  if (why.empty() && !s->names.count(name) && s->names.size() >= FirebaseAnalytics::kMaxDistinctNames)
    why = "event '" + name + "' would be the 501st distinct event name";
  if (!why.empty()) {
    SandboxLog::Line("analytics: rejected: " + why);
    return false;
  }
  s->names.insert(name);
  nlohmann::ordered_json record;
  record["time"] = Time::State().unscaledTime;
  record["utc"] = Clock::UtcNowTicks();
  record["name"] = name;
  // Starting from an empty object makes an event without parameters write {} instead of null. When
  // two parameters share a name, the later value replaces the earlier one.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  if (parameters)
    for (const Parameter& p : *parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  record["params"] = params;
  Write(*s, std::move(record));
  return true;
}
}  // namespace

std::string FirebaseAnalytics::Check(const std::string& name, const std::vector<Parameter>& parameters) {
  // The first broken rule is the one reported: the event name, then the reserved names, the
  // parameter count and each parameter in order.
  if (std::string why = NameProblem("event name", name); !why.empty()) return why;
  for (const char* r : kReservedEvents)
    if (name == r) return "event name '" + name + "' is reserved";
  if (parameters.size() > kMaxParameters) return "event '" + name + "' has " + std::to_string(parameters.size()) + " parameters (25 at most)";
  for (const Parameter& p : parameters) {
    if (std::string why = NameProblem("parameter name", p.name); !why.empty()) return why;
    if (const auto* text = std::get_if<std::string>(&p.value); text && Utf16Units(*text) > kMaxTextLength)
      return "parameter '" + p.name + "' of '" + name + "' is longer than 100 characters";
    if (const auto* d = std::get_if<double>(&p.value); d && !std::isfinite(*d))
      return "parameter '" + p.name + "' of '" + name + "' is not a finite number";
  }
  return "";
}

bool FirebaseAnalytics::LogEvent(const std::string& name) { return Take(name, nullptr); }
bool FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) { return Take(name, &parameters); }

// Returns copies, so a caller may change them without touching the stored records.
std::vector<nlohmann::ordered_json> FirebaseAnalytics::Records() {
  AnalyticsState* s = State();
  return s ? std::vector<nlohmann::ordered_json>(s->records.begin(), s->records.end()) : std::vector<nlohmann::ordered_json>{};
}

}  // namespace firebase::analytics
