#pragma once
// The content loaded at start-up, shared by the scenes: the catalogue (with map templates) and the
// scene-wide values.
#include <memory>

#include "game/core/DataMap.h"
#include "game/data/MapFile.h"

namespace GameData {
/// Installs loaded content and builds the catalogue from it.
void Set(GameContent content);
bool Loaded();
const GameContent& Content();
DataMap& Catalogue();
/// Drops the content (tests).
void Reset();
}  // namespace GameData
