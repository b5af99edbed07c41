#pragma once
// Hands the trigger contacts of its object's collider to subscribers, so one character can own
// several trigger zones (pick-up range, weapon hitbox, a boss's ranges) and handle each apart.
// Stay contacts can be limited to one per countdown of a named timer.
//
// The collider handed to a listener is valid during the call only: do not store it (keep a
// Ref<Collider2D> or a Ref<GameObject> to its object when it must be remembered).
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"

class ActionTriggerCollider : public Component {
 public:
  ActionTriggerCollider() = default;
  ActionTriggerCollider(std::string timeName, float countdown)
      : countdownStayAction(countdown), TIME_NAME_ACTION(std::move(timeName)) {}

  float countdownStayAction = 0;
  std::string TIME_NAME_ACTION;  ///< empty: every stay contact is passed on

  Sink<Collider2D*> OnTriggerEnter{enter_};
  Sink<Collider2D*> OnTriggerStay{stay_};
  Sink<Collider2D*> OnTriggerExit{exit_};

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerStay2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
  void DumpState(nlohmann::json& out) const override;

 private:
  Signal<Collider2D*> enter_, stay_, exit_;
};
