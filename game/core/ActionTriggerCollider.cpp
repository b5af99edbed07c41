/*
 * Passes a collider's contacts on to the enter, stay and exit signals, dropping stay contacts
 * while a named timer runs.
 */
#include "game/core/ActionTriggerCollider.h"

#include <nlohmann/json.hpp>

#include "game/core/TimeManager.h"

void ActionTriggerCollider::OnTriggerEnter2D(Collider2D* other) { enter_.Invoke(other); }

void ActionTriggerCollider::OnTriggerStay2D(Collider2D* other) {
  if (!TIME_NAME_ACTION.empty()) {
    TimeManager* tm = TimeManager::instance();
    if (!tm) return;  // no timer table in this scene: nothing can limit the contacts, so none pass
    // A dropped contact returns before StartTime, so it does not prolong the countdown; only a
    // contact that passes starts it again.
    if (tm->IsTimerRunning(TIME_NAME_ACTION)) return;
    tm->StartTime(TIME_NAME_ACTION, countdownStayAction);
  }
  stay_.Invoke(other);
}

void ActionTriggerCollider::OnTriggerExit2D(Collider2D* other) { exit_.Invoke(other); }

void ActionTriggerCollider::DumpState(nlohmann::json& out) const {
  out["timeName"] = TIME_NAME_ACTION;
  out["countdown"] = countdownStayAction;
}
