#pragma once
// Builds one boss of a map from its map data: the root (tag "boss", health, agent, the kind's
// component), its rig with the animation table, its work range, attack range and hitbox, the
// health bar over it, its effects, its patrol points and the gift it leaves at death.
#include <cstddef>

#include "engine/scene/Template.h"
#include "game/data/MapFile.h"

class BossBase;

namespace BossBuilder {
/// Builds boss `index` of a map under `bosses`; its patrol points (and the duck's marker) go
/// under `mapRoot`, so they stay put while the boss walks.
BossBase* Build(const BossData& data, size_t index, Transform* bosses, Transform* mapRoot);
/// The item a boss leaves at death: loot on the ground, worth whatever the boss sets.
Template GiftTemplate();
}  // namespace BossBuilder
