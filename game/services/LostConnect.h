#pragma once
// The simpler offline notice: its state is tested only when the app comes back to the foreground,
// and, after its button was pressed, every second until the network is back. One per app: a later
// one destroys its object as it wakes; the first keeps its object across scene loads.
#include "engine/scene/GameObject.h"

class LostConnect : public Component {
 public:
  /// The first notice exists (and has not been destroyed).
  static inline bool isBegin = false;

  // ---- scene data ----
  Ref<GameObject> lost;  ///< the notice

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  /// Opens the Wi-Fi settings and checks every second until the network is back.
  void Connect();
  void CheckAgain();

 private:
  void Returned();
  bool first_ = false;
};
