#pragma once
// Turns a map file into a template that builds the whole level under a parent: floor, walls, the
// receiver, items, bosses with their patrol points, the player, the fireworks and tutorial targets.
#include "engine/scene/Template.h"
#include "game/data/MapFile.h"

class ItemInGame;

namespace MapBuilder {
/// Radius of the player's pick-up range, world units (the map format's).
constexpr float kPickUpRadius = MapFile::kPickUpRadius;
/// The template keeps its own copy of the map file.
Template MakeTemplate(const MapFile& map);
/// Builds the level now (inside a construction scope of the caller's choosing).
GameObject* Build(const MapFile& map, Transform* parent);
/// One item as the maps hold them: its picture, trigger, outline, label and draw order, at
/// `item.pos` in the parent's space (a boss's gift is made the same way).
ItemInGame* BuildItem(const ItemData& item, const std::string& name, Transform* parent);
}  // namespace MapBuilder
