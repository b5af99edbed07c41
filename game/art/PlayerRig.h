#pragma once
// The player's rig: a small robber drawn from rounded shapes, facing left, its feet at the origin,
// about one world unit tall. Animations "Idle1", "Idle2" (standing with hands up, carrying),
// "Run1" (running with hands up), "Run2", "Attack" (a swing with its "Hit" event) and "Die";
// skins "Skin1" to "Skin10", "Skin4" the default (data/skins.json sells them).
#include <string>
#include <vector>

#include "engine/rig/SkeletonData.h"

/// The shared rig asset (built once).
SkeletonDataAsset PlayerRig();
/// The skin names, in order.
const std::vector<std::string>& PlayerSkinNames();
