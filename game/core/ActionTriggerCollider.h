#pragma once
// Hands the trigger contacts of its object's collider to subscribers, so one character can own
// several trigger zones (pick-up range, weapon hitbox, a boss's ranges) and handle each apart.
// Stay contacts can be limited to one per countdown of a named timer.
#include <string>

#include "engine/scene/GameObject.h"
#include "game/core/Listeners.h"

class ActionTriggerCollider : public Component {
 public:
  ActionTriggerCollider() = default;
  ActionTriggerCollider(std::string timeName, float countdown)
      : countdownStayAction(countdown), TIME_NAME_ACTION(std::move(timeName)) {}

  float countdownStayAction = 0;
  std::string TIME_NAME_ACTION;  ///< empty: every stay contact is passed on

  Listeners<Collider2D*> OnTriggerEnter;
  Listeners<Collider2D*> OnTriggerStay;
  Listeners<Collider2D*> OnTriggerExit;

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerStay2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
  void DumpState(nlohmann::json& out) const override;
};
