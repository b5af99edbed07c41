#pragma once
// Value types of the AdMob stand-in: requests, errors, paid values, response information, sizes.
#include <cstdint>
#include <string>

namespace admob {

/// A default ad request (the game sends no targeting).
struct AdRequest {};

/// Settings applied to every later request; the game sets an empty one.
struct RequestConfiguration {
  std::string tagForChildDirectedTreatment;  ///< "" unspecified
};

struct InitializationStatus {
  bool ready = true;
};

/// Why a show failed.
struct AdError {
  int code = 0;
  std::string domain = "sandbox.admob";
  std::string message;
  std::string GetMessage() const { return message; }
  std::string ToString() const;
};

/// The mediated source that served an ad.
struct AdapterResponseInfo {
  std::string adSourceName;
  std::string adSourceId;
  std::string adSourceInstanceName;
  std::string adapterClassName = "SandboxAdapter";
  int64_t latencyMillis = 0;
};

struct ResponseInfo {
  std::string responseId;
  AdapterResponseInfo loadedAdapterResponseInfo;
  const AdapterResponseInfo& GetLoadedAdapterResponseInfo() const { return loadedAdapterResponseInfo; }
  std::string GetResponseId() const { return responseId; }
  /// A one-line JSON text, as the SDK prints it.
  std::string ToString() const;
};

/// Why a load failed, with the response information of the failed request.
struct LoadAdError : AdError {
  ResponseInfo responseInfo;
  const ResponseInfo& GetResponseInfo() const { return responseInfo; }
};

/// The revenue of one impression: micros of the currency (1 000 000 micros = 1 unit).
struct AdValue {
  enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
  int64_t valueMicros = 0;
  std::string currencyCode = "USD";
  PrecisionType precision = PrecisionType::Estimated;
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

/// Banner sizes in density-independent pixels.
struct AdSize {
  static constexpr int FullWidth = -1;
  enum class Type { Standard, AnchoredAdaptive };
  int width = 320;
  int height = 50;
  Type type = Type::Standard;

  static AdSize Banner() { return {320, 50, Type::Standard}; }
  static AdSize MediumRectangle() { return {300, 250, Type::Standard}; }
  /// The anchored adaptive size for the screen's current orientation at `width` dp (FullWidth: the
  /// whole screen): 15 % of the screen's shorter side, between 50 and 90 dp high.
  static AdSize CurrentOrientationAnchoredAdaptive(int width);
};

enum class AdPosition { Top, Bottom };

}  // namespace admob
