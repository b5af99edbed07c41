#pragma once
// A small looping animation a UI object plays each time it is switched on: growing in, pulsing,
// or bobbing up and down; optionally the object switches itself off a while later (a notice that
// hides after a few seconds).
//
// When the object is switched off its tweens are finished at once; ScaleUp leaves it at scale 0
// so the next showing grows it from nothing, ScaleClick and AttentionArrowY put it at the world
// origin (ScaleClick at scale 1).
#include "engine/scene/GameObject.h"

class DotweenAnim : public Component {
 public:
  enum class DotweenType { None = 0, Move = 1, AttentionArrowY = 2, MoveX = 3, ScaleClick = 4, ScaleUp = 5 };

  float offset = 0.2f;    ///< vertical travel of AttentionArrowY, world units
  float duration = 0.5f;  ///< seconds of one leg
  DotweenType type = DotweenType::None;
  int loop = -1;          ///< number of legs; -1 endless
  float offAfterLoop = 0; ///< above 0: seconds after activation at which the object switches off

  void OnEnable() override;
  void OnDisable() override;
  void SwitchOff();
};
