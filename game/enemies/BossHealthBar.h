#pragma once
// The health bar over a boss and the flash of a hit: the fill's drawn width is the health
// fraction (its height kept), and it follows a hit after a short delay. The bar reads left to
// right whichever way the boss looks. Part of the boss (BossBase), on the same object.
#include <functional>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

class BossBase;

class BossHealthBar : public Component {
 public:
  Ref<SpriteRenderer> parentBar;  ///< the bar's frame
  Ref<SpriteRenderer> chillBar;   ///< its fill: drawn width = health fraction, height kept
  Ref<GameObject> healthEffect;   ///< shown from a hit until the bar has been updated

  void Awake() override;
  /// The health the bar shows now (a boss starting).
  void Init(float health) { healthBefore = health; }
  float HealthBefore() const { return healthBefore; }
  /// The bar's fill at `health` of the full health.
  void SetBarFill(float health);
  /// After `duration` seconds, tweens the fill from `start` to `end` health over `duration`
  /// seconds, then calls `complete`.
  Tween UpdateUIHealth(float start, float end, float duration, std::function<void()> complete);
  /// A hit: the flash shows, the bar follows to `health` 0.1 s later, the flash goes, then `done`.
  void FollowHit(float health, std::function<void()> done = {});
  /// Keeps the bar unmirrored under a boss whose x scale is `scaleX`.
  void FaceWith(float scaleX);

 private:
  Ref<BossBase> boss_;
  float healthBefore = 0;
};
