/*
 * Applies hits to a character and announces the outcome. A dead character ignores a hit, a raised
 * block swallows one hit whole and is used up, and any other hit lowers the health.
 */
#include "game/core/HealthManager.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/core/Format.h"

void HealthManager::Init() {
  isDeath = false;
  currentHealth = Health;
}

void HealthManager::TakeDamage(float damage) {
  if (isDeath) return;
  if (isBlockDamage) {
    isBlockDamage = false;
    return;
  }
  currentHealth -= damage;
  Log("heath: " + FormatNumber(currentHealth));
  // With 3 health, a hit of 1 announces 2, while a hit of 3 or more takes the death branch and
  // sends no health change.
  if (currentHealth <= 0) {
    Log("healt ");
    died_.Invoke();
    isDeath = true;
  } else {
    healthChanged_.Invoke(currentHealth);
  }
}

void HealthManager::Healing(float) {}

void HealthManager::DumpState(nlohmann::json& out) const {
  out["health"] = currentHealth;
  out["healthBase"] = Health;
  out["isDeath"] = isDeath;
  out["isBlockDamage"] = isBlockDamage;
}
