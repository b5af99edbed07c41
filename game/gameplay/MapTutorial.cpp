/*
 * Finds a tutorial step's target and offset by scanning objSteps, so the steps need not be sorted.
 */
#include "game/gameplay/MapTutorial.h"

GameObject* MapTutorial::ObjectTarget(int step) const {
  for (const ObjectInStep& o : objSteps)
    if (o.step == step) return o.obj.get();
  return nullptr;
}

float MapTutorial::OffsetTarget(int step) const {
  for (const ObjectInStep& o : objSteps)
    if (o.step == step) return o.offset;
  return 0;
}
