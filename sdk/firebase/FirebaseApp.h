#pragma once
// Start-up of the Firebase stand-in: the dependency check a game runs before using any Firebase
// service. On the phone the check looks at the device's Google Play services; here it answers
// Available unless a test sets another status. The answer arrives in a later frame.
#include <string>

#include "sdk/firebase/Future.h"

namespace firebase {

/// The vendor's statuses (their names as the vendor prints them: "UnavilableMissing" is spelt so).
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavilableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

class FirebaseApp {
 public:
  static Future<DependencyStatus> CheckAndFixDependenciesAsync();
  /// What the next checks answer (tests); Available until set.
  static void SetDependencyStatusForTesting(DependencyStatus status);
};

}  // namespace firebase
