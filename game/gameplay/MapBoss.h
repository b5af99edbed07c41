#pragma once
// A boss as its map knows it: the map starts each of its bosses before the map's first frame and
// knows nothing else of them. The bosses themselves (BossBase, in game/enemies) derive from it.
#include "engine/scene/GameObject.h"

class MapBoss : public Component {
 public:
  /// The map's start: the boss takes its place, full health, and begins to idle.
  virtual void StartBoss() = 0;
};
