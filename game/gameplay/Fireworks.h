#pragma once
// The fireworks over the receiver when the coin target is met: while its object is active,
// bursts of coloured sparks fly out and fade, one burst every 0.35 s. The sparks are made once
// and reused.
#include <vector>

#include "engine/scene/GameObject.h"

class SpriteRenderer;

class Fireworks : public Component {
 public:
  int sparksPerBurst = 12;
  float burstEvery = 0.35f;  ///< seconds
  float spread = 2.2f;       ///< how far from the centre a burst may go off, world units

  void Awake() override;
  void OnEnable() override;
  int Bursts() const { return bursts_; }

 private:
  Routine Show();
  void Burst();
  std::vector<Ref<SpriteRenderer>> sparks_;
  size_t next_ = 0;
  int bursts_ = 0;
};
