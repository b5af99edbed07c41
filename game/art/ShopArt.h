#pragma once
// The art of the skin shop, the loading screen and the offline notice: each player skin's icon
// (painted from the skin's own rig parts, so an icon always matches what the player wears), the
// shop's entry cards and preview stage, the loading bar, and a Wi-Fi-off icon.
//
// Skin icons are named SkinIconName(skin). The game's start-up calls RegisterShopArt
// (RegisterGameAssets); calling it again does nothing.
#include <string>
#include <vector>

void RegisterShopArt();
/// The names RegisterShopArt registers.
std::vector<std::string> ShopArtNames();
/// "skin_icon_<skinName>": the icon sprite of a skin of the player's rig.
std::string SkinIconName(const std::string& skinName);
