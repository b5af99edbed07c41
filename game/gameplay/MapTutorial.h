#pragma once
// The tutorial map's targets: per step, the object the step points at and how close the player must come.
#include <vector>

#include "engine/scene/GameObject.h"

class MapTutorial : public Component {
 public:
  struct ObjectInStep {
    int step = 0;
    Ref<GameObject> obj;
    float offset = 1;
  };
  Ref<GameObject> arrowPosTarget;
  std::vector<ObjectInStep> objSteps;

  GameObject* ArrowTargetInMap() const { return arrowPosTarget.get(); }
  /// The first entry for the step; null (offset 0) for a step without one.
  GameObject* ObjectTarget(int step) const;
  float OffsetTarget(int step) const;
};
