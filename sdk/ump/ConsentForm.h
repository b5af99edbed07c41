#pragma once
// The consent stand-in's form. When the last update said a form is required, it covers the game
// (taking every pointer event, without pausing the application) until the player answers or the
// inventory's form time passes; then consent counts as obtained and the callback runs in a later
// frame, with the inventory's form error when one is set. Without a required form the callback
// follows at once (in a later frame) with no error.
#include <functional>
#include <optional>

#include "sdk/ump/ConsentInformation.h"

namespace ump {

class ConsentForm {
 public:
  static void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onDismissed);
};

}  // namespace ump
