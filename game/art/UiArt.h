#pragma once
// The screens' art: buttons, popup paper and ribbons, the home screen's backdrop and logo, the map
// cards, the door halves with their banners and captions, and the popups' icons and pictures.
// Captions and the logo are lettered with the UI font (a soft outline and a gradient), the rest is
// painted shape by shape like the other game art.
//
// The game's start-up calls it (RegisterGameAssets); calling it again does nothing.
#include <string>
#include <vector>

void RegisterUiArt();
/// The names RegisterUiArt registers.
std::vector<std::string> UiArtNames();
