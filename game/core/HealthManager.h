#pragma once
// Health of a character: absorbs one blocked hit, announces changes and death.
#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"

/// What an attacker looks up on the collider it touched.
class IHealth {
 public:
  virtual ~IHealth() = default;
  virtual bool IsAlive() const = 0;
  virtual void TakeDamage(float damage) = 0;
  virtual void Healing(float amount) = 0;
};

class HealthManager : public Component, public IHealth {
 public:
  HealthManager() = default;
  explicit HealthManager(float health) : Health(health), currentHealth(health) {}

  void Init();
  bool IsAlive() const override { return !isDeath; }
  void TakeDamage(float damage) override;
  void Healing(float amount) override;

  float CurrentHealth() const { return currentHealth; }
  float HealthBase() const { return Health; }
  bool IsDeath() const { return isDeath; }
  bool IsBlockDamage() const { return isBlockDamage; }
  void SetBlockDamage(bool v) { isBlockDamage = v; }
  void SetHealthBase(float h) { Health = h; }

  Sink<float> OnHealthChange{healthChanged_};  ///< the new health, after a hit that does not kill
  Sink<> OnDeath{died_};

  void DumpState(nlohmann::json& out) const override;

 private:
  Signal<float> healthChanged_;
  Signal<> died_;
  float Health = 1;
  float currentHealth = 1;
  bool isBlockDamage = false;
  bool isDeath = false;
};
