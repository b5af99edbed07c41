#pragma once
// The tutorial's pictures: the bobbing arrow that points down at a HUD button or at a spot on the
// map, and its text panel's speech-bubble tail, registered as sprite recipes. Calling it again does nothing.
#include <string>
#include <vector>

void RegisterTutorialArt();
/// The recipe names RegisterTutorialArt registers, in table order.
std::vector<std::string> TutorialArtNames();
