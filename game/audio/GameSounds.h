#pragma once
// The game's sounds: the background music "Bgm" and one clip per sound-effect name of the audio
// manager ("Click", "Drop", "PickUp", ...), registered with the engine's clip registry and
// synthesised on first use. Names are compared exactly, case included.
//
// The game's start-up calls it (LoadGameContent does, and so do the tools and the test mains);
// calling it again does nothing.
#include <string>
#include <vector>

void RegisterGameSounds();
/// The names RegisterGameSounds registers, music first.
std::vector<std::string> GameSoundNames();
