#pragma once
// The art of the play loop: the HUD's action, sprint and energy icons, the guide arrow, the
// shield bubble, the hurt flash, the item outline and the fireworks, registered as sprite recipes
// painted on first use; and the player's rig (PlayerRig). Calling it again does nothing.
#include <string>
#include <vector>

void RegisterPlayArt();
/// The recipe names RegisterPlayArt registers, in table order.
std::vector<std::string> PlayArtNames();
