#pragma once
// The content loaded at start-up, shared by the scenes: the catalogue (with map templates) and the
// scene-wide values. The templates are made by the scenes' map builder, which stands above this
// folder and is handed in.
#include <functional>
#include <memory>

#include "game/core/DataMap.h"
#include "game/data/MapFile.h"

namespace GameData {
/// Makes the template of a map file.
using MakeMap = std::function<Template(const MapFile&)>;
/// Installs loaded content and builds the catalogue from it, each map's template by `makeMap`.
void Set(GameContent content, const MakeMap& makeMap);
bool Loaded();
const GameContent& Content();
DataMap& Catalogue();
/// Drops the content (tests).
void Reset();
}  // namespace GameData
