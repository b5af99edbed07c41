#pragma once
// The consent step: asks the consent service for an update and, when a form is required, shows it.
// The answer arrives in a later frame; nothing else waits for it.
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"

class MngUMP : public Component {
 public:
  /// `onComplete` gets the error message, or nothing when consent gathering ended without one.
  void GatherConsent(std::function<void(std::optional<std::string>)> onComplete);
  /// Whether ads may be requested, as the consent service answers now.
  bool CanRequestAds() const;
};
