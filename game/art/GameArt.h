#pragma once
// The game's sprites: loot, tools, cart, receiver, characters, walls, floors and the UI shapes and
// icons, registered with the engine's sprite registry as recipes painted on first use.
//
// The game's start-up calls it (LoadGameContent does, and so do the tools and the test mains);
// calling it again does nothing.
#include <string>
#include <vector>

void RegisterGameArt();
/// The recipe names RegisterGameArt registers, in table order.
std::vector<std::string> GameArtNames();
