#pragma once
// Keeps the agent on the same object heading for a target transform: each frame (and before any
// search of the agent) the destination becomes the target's current position.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class GameObject;
class Transform;

class AIDestinationSetter final : public Component {
 public:
  /// Null clears the target; the agent then keeps its last destination.
  void SetTarget(Transform* t);
  Transform* target() const;

  void Update() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  Ref<GameObject> target_;
};
