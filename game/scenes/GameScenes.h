#pragma once
// The game's scenes and how the executable starts into them.
#include <string>

/// Registers the game's sprites and sounds with the engine (the sandbox and the tools need them
/// without the content); LoadGameContent calls it. Calling it again does nothing.
void RegisterGameAssets();
/// Registers the assets, names the physics layers and loads the content under `dataDir`; false with the first reason (and how many more) in `error`.
bool LoadGameContent(const std::string& dataDir, std::string& error);
/// Builds the loading scene, the app's first: the long-lived managers (the ad waterfall, the
/// services) and the loading screen, which then loads the game scene.
void BuildLoadScene();
/// Builds the game scene: game manager, progress store, timers, lights, camera and the world space.
void BuildGamePlayScene();
/// Starts map `id` straight in play, even a locked one, without the booster popup that a tap on
/// its card opens (scripts, screenshots, benchmarks).
/// False with a reason when the map does not exist or cannot be played.
bool StartMapDirect(int id, std::string& error);
