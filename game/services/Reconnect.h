#pragma once
// The connectivity guard: a full-screen offline layer over the game while the device reports no
// internet, with a button that opens the device's Wi-Fi settings. "Offline" is what the platform
// reports (Application::internetReachability); nothing is sent to test it.
//
// From the start of the app it checks every second. When the network comes back through that
// check the layer goes, the check stops for good (a later loss is noticed on the next return to
// the foreground, or after Connect), and the services restart: the remote configuration's
// initialisation and the MAX adapter's ad loading (restartAds, set by whoever builds the guard).
// Each restart is skipped when its manager does not exist.
//
// One guard per app: a later one destroys its own root as it wakes; the first keeps its root
// across scene loads.
#include <functional>

#include "engine/scene/GameObject.h"

class Reconnect : public Component {
 public:
  static bool IsOffline();
  /// The first guard exists (and has not been destroyed).
  static inline bool isInitialized = false;
  static Reconnect* ins() { return ins_.get(); }

  static constexpr float kCheckSeconds = 1;
  static constexpr const char* kWifiSettings = "android.settings.WIFI_SETTINGS";

  // ---- scene data ----
  Ref<GameObject> bg;     ///< the full-screen offline layer
  Ref<GameObject> popup;  ///< the panel inside it, which bounces in
  std::function<void()> restartAds;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  /// Opens the Wi-Fi settings and starts the one-second check again (the layer's button).
  void Connect();
  void CheckAgain();
  /// Shows the layer, its panel bouncing in; nothing when it is up already.
  void Open();
  bool Showing() const;

 private:
  void Returned();
  void Recover();
  static inline Ref<Reconnect> ins_;
};

/// Starts the Android Wi-Fi settings screen from the current activity (on the desktop the bridge
/// logs it).
void OpenWifiSettings();
