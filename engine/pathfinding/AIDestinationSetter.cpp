/*
 * Copies the target's position into the AILerp on the same object at each update, holding the
 * target through a Ref to its GameObject and converting to and from Transform at the interface.
 */
#include "engine/pathfinding/AIDestinationSetter.h"

#include <nlohmann/json.hpp>

#include "engine/pathfinding/AILerp.h"
#include "engine/scene/GameObject.h"

void AIDestinationSetter::SetTarget(Transform* t) { target_ = t ? t->gameObject() : nullptr; }

Transform* AIDestinationSetter::target() const { return target_ ? &target_->transform() : nullptr; }

void AIDestinationSetter::Update() {
  if (!target_) return;
  if (auto* ai = GetComponent<AILerp>()) ai->destination = target_->transform().position();
}

void AIDestinationSetter::DumpState(nlohmann::json& out) const { out["target"] = target_ ? target_->name : ""; }
