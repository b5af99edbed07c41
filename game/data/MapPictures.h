#pragma once
// The home screen's picture of each map, painted from the map's own layout when first shown and
// registered as the sprite "map_pic_<id>": a playable map shows its rooms, receiver, loot and
// bosses; a map that is coming soon shows a veiled card.
#include <string>

#include "game/data/MapFile.h"

namespace MapPictures {
/// The sprite name a catalogue entry gets when its "img" is left out.
std::string DefaultName(int idMap);
/// Registers (to be painted on first use) the pictures of every catalogue entry whose img is its default name.
void PaintAll(const GameContent& content);
}  // namespace MapPictures
