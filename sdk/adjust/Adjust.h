#pragma once
// The attribution stand-in. It checks what it is given by the real service's rules and writes
// each accepted record, one JSON object a line, to "attribution.jsonl" in the save folder (in
// memory only while no save folder is set; at kRotateBytes the file is kept as
// attribution.jsonl.1 and a new one starts). Rejected calls are logged and dropped, as the real
// library drops them. The app token is never written or logged.
//
// Rules: the SDK must be started with a non-empty app token and the environment "sandbox" or
// "production"; an ad revenue needs a non-empty source, a finite amount of at least 0 and a
// three-letter upper-case currency code; an event token is six letters or digits.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace adjust {

struct AdjustConfig {
  std::string appToken;
  std::string environment = "sandbox";
};

class AdjustAdRevenue {
 public:
  explicit AdjustAdRevenue(std::string source) : source(std::move(source)) {}
  void SetRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
  }
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string adRevenueNetwork;
  std::string adRevenueUnit;
  std::string adRevenuePlacement;
};

class AdjustEvent {
 public:
  explicit AdjustEvent(std::string token) : eventToken(std::move(token)) {}
  void AddCallbackParameter(std::string key, std::string value) { callbackParameters.emplace_back(std::move(key), std::move(value)); }
  std::string eventToken;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
};

class Adjust {
 public:
  /// False (and a log line) when the configuration breaks the rules; the SDK then stays stopped.
  static bool InitSdk(const AdjustConfig& config);
  static bool IsStarted();
  /// False (and a log line) when the record was rejected.
  static bool TrackAdRevenue(const AdjustAdRevenue& revenue);
  static bool TrackEvent(const AdjustEvent& event);
  /// What was accepted in this engine's run, oldest first (tests, dumps): the newest kKeptRecords,
  /// so that a long session's memory stays flat (the file has them all).
  static std::vector<nlohmann::json> Records();
  static constexpr size_t kKeptRecords = 1000;
  static constexpr const char* kFileName = "attribution.jsonl";
  /// The file is kept as attribution.jsonl.1 at this size and a new one starts.
  static constexpr size_t kRotateBytes = size_t{8} << 20;
};

}  // namespace adjust
