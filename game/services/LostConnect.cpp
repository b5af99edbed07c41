/*
 * Shows or hides an offline notice from Reconnect's answer, once on each return to the app, or
 * repeatedly after Connect until a check finds the network.
 */
#include "game/services/LostConnect.h"

#include "game/services/Reconnect.h"

void LostConnect::Awake() {
  if (isBegin) {
    Destroy(gameObject());
    return;
  }
  isBegin = true;
  first_ = true;
  DontDestroyOnLoad(gameObject());
}

// A duplicate has first_ false, so its end leaves the flag set.
void LostConnect::OnDestroy() {
  if (first_) isBegin = false;
}

void LostConnect::Returned() {
  if (lost) lost->SetActive(Reconnect::IsOffline());
}

void LostConnect::OnApplicationPause(bool paused) {
  if (!paused) Returned();
}

void LostConnect::OnApplicationFocus(bool focused) {
  if (focused) Returned();
}

void LostConnect::Connect() {
  OpenWifiSettings();
  // Without this, a second press would add another repeating check.
  CancelInvoke(&LostConnect::CheckAgain);
  InvokeRepeating(&LostConnect::CheckAgain, Reconnect::kCheckSeconds, Reconnect::kCheckSeconds);
}

void LostConnect::CheckAgain() {
  if (Reconnect::IsOffline()) {
    if (lost) lost->SetActive(true);
  } else {
    if (lost) lost->SetActive(false);
    CancelInvoke(&LostConnect::CheckAgain);
  }
}
