#pragma once
// What a boss leaves when it dies: an item worth its coinDie, made from preGiftDie where the boss
// stood, under the map's ground parent, jumping once as it lands. Part of the boss (BossBase), on
// the same object.
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

class BossGift : public Component {
 public:
  Template preGiftDie;  ///< the item left at death

  /// Drops the gift at `at` under `ground`, worth `coin`; null without a template.
  GameObject* Drop(Vector3 at, Transform* ground, int coin);
};
