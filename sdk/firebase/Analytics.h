#pragma once
// The analytics stand-in. It checks each event by the real service's rules and writes each one it
// takes, one JSON object a line, to "analytics.jsonl" in the save folder ({"time", "utc", "name",
// "params"}); the file moves to "analytics.jsonl.1" when it passes 8 MiB. The last 1000 events
// are also kept in memory (Records). A rejected event is dropped with a sandbox log line, as the
// real service drops it.
//
// Rules: an event name is 1 to 40 letters, digits or underscores starting with a letter, with no
// reserved prefix ("firebase_", "google_", "ga_") and not one of the service's reserved names
// ("first_open", "session_start", ...); at most 25 parameters, whose names follow the same rules
// but for the reserved names; a text value is at most 100 characters (UTF-16 units, as the
// service counts), a number is finite; at most 500 distinct event names (counted per run here;
// the service counts them per app), names already seen keep being taken.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace firebase::analytics {

struct Parameter {
  Parameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  Parameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value)) {}
  Parameter(std::string name, int64_t value) : name(std::move(name)), value(value) {}
  Parameter(std::string name, int value) : name(std::move(name)), value(static_cast<int64_t>(value)) {}
  Parameter(std::string name, double value) : name(std::move(name)), value(value) {}
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

class FirebaseAnalytics {
 public:
  static constexpr const char* EventAdImpression = "ad_impression";
  static constexpr const char* ParameterAdPlatform = "ad_platform";
  static constexpr const char* ParameterAdSource = "ad_source";
  static constexpr const char* ParameterAdUnitName = "ad_unit_name";
  static constexpr const char* ParameterAdFormat = "ad_format";
  static constexpr const char* ParameterValue = "value";
  static constexpr const char* ParameterCurrency = "currency";

  /// False (and a sandbox line) when the event breaks the rules.
  static bool LogEvent(const std::string& name);
  static bool LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  /// Why the service would refuse the event ("" when it takes it); ignores the distinct-name count.
  static std::string Check(const std::string& name, const std::vector<Parameter>& parameters);
  /// The last events taken in this engine's run, oldest first.
  static std::vector<nlohmann::ordered_json> Records();

  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr size_t kMaxNameLength = 40;
  static constexpr size_t kMaxParameters = 25;
  static constexpr size_t kMaxTextLength = 100;
  static constexpr size_t kMaxDistinctNames = 500;
  static constexpr size_t kKeptRecords = 1000;
  static constexpr uint64_t kRotateBytes = 8u << 20;
};

}  // namespace firebase::analytics
