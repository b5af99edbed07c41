#pragma once
// The game's physics layers, named by data/layers.json (index = layer number). Walls sit on
// "wall" for the player's sight lines and on the "wallA*" layers for the bosses'.
#include <string>

/// Reads `dataDir`/layers.json and names the engine's layers after it. False with the file and
/// the reason in `error` (the table is then left as it was); also when a layer the maps use
/// ("Player", "Boss", "Item", "wall", "wallA1") is missing.
bool LoadGameLayers(const std::string& dataDir, std::string& error);
