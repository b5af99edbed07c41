#pragma once
// Value types of the MAX stand-in: the ad information every event carries, errors, rewards, the
// start-up answer and banner positions.
#include <cstdint>
#include <string>

namespace maxsdk {

/// What MAX knows of one loaded ad. `revenue` is US dollars for this one impression.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;           ///< "INTER", "REWARDED", "BANNER" or "MREC"
  std::string networkName;        ///< the network that won the auction for this ad
  std::string networkPlacement;
  std::string placement;          ///< the placement given to the show or banner, else ""
  std::string creativeIdentifier;
  double revenue = 0;
  std::string revenuePrecision = "exact";
  int64_t latencyMillis = 0;
};

/// Error codes as MAX numbers them; a number the table does not name keeps its value.
enum class ErrorCode : int {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24,
  SdkNotInitialized = -5603,
};
/// "NoFill", "NetworkError" ...; "Unspecified" for a number the table does not name.
const char* ErrorCodeName(ErrorCode code);

struct ErrorInfo {
  ErrorCode code = ErrorCode::Unspecified;
  std::string message;
  int mediatedNetworkErrorCode = 0;
  std::string mediatedNetworkErrorMessage;
  /// The message a load fails with when the SDK cannot connect to its ad server on port 443.
  static constexpr const char* kConnectFailedMessage = "Unable to connect to the ad server on port 443";
};

struct Reward {
  std::string label = "coins";
  int amount = 1;
};

/// The answer of the start-up.
struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
  std::string countryCode = "US";
};

enum class BannerPosition { TopCenter, BottomCenter };

}  // namespace maxsdk
