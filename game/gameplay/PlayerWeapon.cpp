#include "game/gameplay/PlayerWeapon.h"

#include "engine/physics/Collider2D.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/HealthManager.h"

void PlayerWeapon::OnEnable() {
  if (actionTrigger) trigger_ = actionTrigger->OnTriggerEnter.Add(this, &PlayerWeapon::TriggerEnter);
}

void PlayerWeapon::OnDisable() { trigger_.Disconnect(); }

void PlayerWeapon::TriggerEnter(Collider2D* other) {
  if (!other || !other->CompareTag("boss")) return;
  // The health may sit on the collider's object or on the boss root above it.
  IHealth* health = other->gameObject()->GetComponent<HealthManager>();
  if (!health) health = other->GetComponentInParent<HealthManager>();
  if (!health) return;
  // Closed first: a second boss entering in the same step is not hit by this swing.
  gameObject()->SetActive(false);
  health->TakeDamage(static_cast<float>(damagePlayer));
}
