#pragma once
// Start-up of the AdMob stand-in. Initialise once; the callback arrives in a later frame, after the
// network's start-up time of the sandbox inventory. Loads asked for before that wait for it.
#include <functional>

#include "sdk/admob/AdTypes.h"

namespace admob {

class MobileAds {
 public:
  static void Initialize(std::function<void(InitializationStatus)> onInitialized);
  static void SetRequestConfiguration(const RequestConfiguration& configuration);
  static RequestConfiguration GetRequestConfiguration();
  /// Seconds from now until the SDK can answer requests (0 once started up).
  static double SecondsUntilReady();
  /// Name of the network in the sandbox inventory.
  static constexpr const char* kNetwork = "admob";
};

}  // namespace admob
