#pragma once
// The bosses' looks: one rig per kind (a squat green frog, a hooded reaper with a scythe, a
// floating ghost, a yellow duck and its red-faced angry second phase), each with the animations
// Idle, Move and Attack (the duck's also Move2) and an "attack" event in the middle of Attack;
// and the sprites around them: the health bar's frame and fill, the hit flash, the strike mark
// and the gift a boss leaves at death.
//
// Rigs are drawn in world units with the feet at the origin, facing right (+x); a boss turns
// left by mirroring its object. RegisterBossArt registers the sprites (calling it again does
// nothing); BossRig builds a rig on first use and shares it afterwards.
#include <string>
#include <vector>

#include "engine/rig/SkeletonData.h"
#include "game/data/TypeBoss.h"

void RegisterBossArt();
/// The sprite recipe names RegisterBossArt registers, in table order.
std::vector<std::string> BossArtNames();

/// The rig of a kind; `angry` gives the duck's second phase (other kinds have one rig). NONE and
/// unknown numbers give the frog's, so a bad kind still draws something.
SkeletonDataAsset BossRig(TypeBoss kind, bool angry = false);

/// Names of the animations every boss rig has, and the attack event inside "Attack".
namespace BossRigNames {
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kMove = "Move";
inline constexpr const char* kMove2 = "Move2";  ///< the duck's only
inline constexpr const char* kAttack = "Attack";
inline constexpr const char* kAttackEvent = "attack";
}  // namespace BossRigNames
