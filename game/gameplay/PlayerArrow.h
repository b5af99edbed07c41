#pragma once
// The guide arrow around the player: it turns toward the nearest loot item, or toward the receiver
// once the hands or the cart are full. The tutorial takes it over as its own direction arrow.
// Part of the player (PlayerManager), on the same object.
#include "engine/scene/GameObject.h"

class PlayerManager;

class PlayerArrow : public Component {
 public:
  Ref<GameObject> arrowTarget;     ///< the guide arrow, drawn pointing up
  Ref<GameObject> targetObjInMap;  ///< what the guide arrow points at

  void Awake() override;
  /// Nothing while the tutorial guides the run; otherwise the nearest item, or the receiver when
  /// there is none or `toReceiver`.
  void SetTargetObjInMap(bool toReceiver);
  /// Turns the arrow toward its target (the player's frame, while it lives and the tutorial is off).
  void Turn();
  /// Shows the guide arrow and turns it toward `point` every frame (unbound).
  void MoveArrowTarget(Vector3 point);
  GameObject* ArrowTarget() const { return arrowTarget.get(); }


 private:
  Ref<PlayerManager> player_;
  Coroutine arrowRoutine_;
};
