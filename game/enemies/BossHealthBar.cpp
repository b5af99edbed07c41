/*
 * Shows a boss's health as the width of a sprite, with tweens that carry the fill from the last
 * settled health to the new one.
 */
#include "game/enemies/BossHealthBar.h"

#include <cmath>

#include "game/core/HealthManager.h"
#include "game/enemies/BossBase.h"

void BossHealthBar::Awake() { boss_ = GetComponent<BossBase>(); }

void BossHealthBar::SetBarFill(float health) {
  SpriteRenderer* fill = chillBar.get();
  if (!fill) return;
  HealthManager* h = boss_ ? boss_->healthManager.get() : nullptr;
  const float full = h ? h->HealthBase() : 0;
  // 30 of 120 gives a width of 0.25; without a manager or a full health above 0 the bar is empty.
  float f = full > 0 ? health / full : 0;
  if (!std::isfinite(f)) f = 0;
  fill->size.x = Mathf::Clamp01(f);
}

Tween BossHealthBar::UpdateUIHealth(float start, float end, float duration, std::function<void()> complete) {
  Ref<BossHealthBar> self = this;
  Tween t = Tweens::Value(start, end, duration, [self](float v) {
    if (self) self->SetBarFill(v);
  }, this);
  t.SetDelay(duration);
  if (complete) t.OnComplete(std::move(complete));
  return t;
}

void BossHealthBar::FollowHit(float health, std::function<void()> done) {
  Ref<BossHealthBar> self = this;
  UpdateUIHealth(healthBefore, health, 0.1f, [self, health, done = std::move(done)] {
    if (!self) return;
    // Moves only when the tween ends, so a later hit starts from here.
    self->healthBefore = health;
    self->SetBarFill(health);
    if (self->healthEffect) self->healthEffect->SetActive(false);
    if (done) done();
  });
}

void BossHealthBar::FaceWith(float scaleX) {
  if (SpriteRenderer* frame = parentBar.get()) {
    // Dropping the old sign first makes repeated calls harmless: 1.5 under a scale of -2 becomes
    // -1.5, and the two mirrorings cancel out.
    Vector3& b = frame->transform().localScale;
    b.x = std::fabs(b.x) * (scaleX < 0 ? -1.f : 1.f);
  }
}
