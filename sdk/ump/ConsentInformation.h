#pragma once
// The consent stand-in's information: where the user stands, and whether ads may be requested.
// Update answers in a later frame, after the inventory's consent latency; it fails with the
// inventory's update error when one is set. The state lives as long as the engine.
#include <functional>
#include <optional>
#include <string>

namespace ump {

struct FormError {
  int errorCode = 0;
  std::string message;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class ConsentInformation {
 public:
  static void Update(const ConsentRequestParameters& parameters, std::function<void(std::optional<FormError>)> onUpdated);
  static ConsentStatus GetConsentStatus();
  /// True once consent is obtained or not needed.
  static bool CanRequestAds();
  /// The form has answered (the consent form stand-in).
  static void SetObtained();
};

}  // namespace ump
