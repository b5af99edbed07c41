/*
 * The repeating CheckAgain and the pause and focus events, through Returned, both compare the
 * platform's answer with the layer's state. Open shows the layer and Recover hides it and restarts
 * the services. The layer being active is the only record of an outage, so Recover runs once for
 * each one shown. Without bg, neither does anything.
 */
#include "game/services/Reconnect.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/services/MngFirebase.h"

bool Reconnect::IsOffline() { return Application::internetReachability() == NetworkReachability::NotReachable; }

void OpenWifiSettings() {
  AndroidJavaObject intent(AndroidBridge::kIntentClass, {Reconnect::kWifiSettings});
  AndroidBridge::CurrentActivity().Call("startActivity", {intent});
}

void Reconnect::Awake() {
  // Takes the direct parent, not the topmost ancestor, so siblings under it are kept or destroyed
  // with the guard.
  GameObject* root = transform().parent() ? transform().parent()->gameObject() : gameObject();
  if (isInitialized) {
    Destroy(root);
    return;
  }
  isInitialized = true;
  ins_ = this;
  DontDestroyOnLoad(root);
  InvokeRepeating(&Reconnect::CheckAgain, kCheckSeconds, kCheckSeconds);
}

void Reconnect::OnDestroy() {
  // A duplicate destroyed by Awake ends here too and must not clear the first guard's
  // registration.
  if (ins_.get() != this) return;
  ins_.reset();
  isInitialized = false;
}

bool Reconnect::Showing() const { return bg && bg->activeSelf(); }

void Reconnect::CheckAgain() {
  if (IsOffline()) {
    Open();
  } else if (Showing()) {
    CancelInvoke(&Reconnect::CheckAgain);
    Recover();
  }
}

void Reconnect::Open() {
  if (!bg || Showing()) return;
  Log("Reconnect: offline");
  bg->SetActive(true);
  if (GameObject* p = popup.get()) {
    p->transform().localScale = {0.8f, 0.8f, 0};
    Tweens::Scale(p->transform(), 1, 0.5f).SetEase(Ease::OutBounce);
  }
}

void Reconnect::Recover() {
  Log("Reconnect: online again");
  if (bg) bg->SetActive(false);
  if (MngFirebase* f = MngFirebase::ins()) f->Initialized();
  if (restartAds) restartAds();
}

void Reconnect::Returned() {
  if (IsOffline()) Open();
  else if (Showing()) Recover();
}

void Reconnect::OnApplicationPause(bool paused) {
  if (!paused) Returned();
}

void Reconnect::OnApplicationFocus(bool focused) {
  if (focused) Returned();
}

void Reconnect::Connect() {
  OpenWifiSettings();
  // Cancelled first, so repeated presses leave one schedule running.
  CancelInvoke(&Reconnect::CheckAgain);
  InvokeRepeating(&Reconnect::CheckAgain, kCheckSeconds, kCheckSeconds);
}
