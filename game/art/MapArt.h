#pragma once
// The materials of the later maps: floors (floor_tile, floor_museum, floor_vault, floor_palace,
// floor_casino) and walls and obstacles (shelf, display_case, wall_marble, wall_steel, hedge,
// pillar, throne, wall_velvet, table_casino, slots), registered as sprite recipes painted on
// first use. Map files name them as their floor and wall sprites. Calling it again does nothing.
#include <string>
#include <vector>

void RegisterMapArt();
/// The recipe names RegisterMapArt registers, in table order.
std::vector<std::string> MapArtNames();
