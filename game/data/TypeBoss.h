#pragma once
// The kinds of boss and what every boss starts with. A new kind is one edit here: an enumerator
// and its row in kTypeBosses (the map files then accept its name, which is also its sprite).
#include <optional>
#include <string>
#include <string_view>

/// A boss's kind; the numbers are the ones the game's data and dumps have always used.
enum class TypeBoss { NONE = 0, FROG = 1, REAPER = 2, GHOST = 3, DUCK = 4 };

struct TypeBossRow {
  TypeBoss type;
  const char* name;  ///< in map files, object names and state dumps; the kind's sprite recipe
};
inline constexpr TypeBossRow kTypeBosses[] = {
    {TypeBoss::NONE, "none"}, {TypeBoss::FROG, "frog"}, {TypeBoss::REAPER, "reaper"},
    {TypeBoss::GHOST, "ghost"}, {TypeBoss::DUCK, "duck"},
};

/// The kind's name ("frog"); "none" for NONE and for a number that is no kind.
const char* TypeBossName(TypeBoss t);
/// The kind of that name, exactly as written; nothing for an unknown name or "none" (no map holds
/// a boss of no kind).
std::optional<TypeBoss> TypeBossFromName(std::string_view name);
/// "frog, reaper, ghost or duck": the names a map may use, for messages.
std::string TypeBossNameList();

/// The tuning a boss starts with; each value may be set per boss in the map data.
struct BossTuning {
  float speedPatrol = 1.5f;   ///< world units per second while patrolling
  float speedChase = 2.5f;    ///< world units per second while chasing
  float damage = 1;           ///< of one hit on the player
  int coinDie = 20;           ///< coin value of the gift left at death
  float timeIdle = 2;         ///< seconds of an idle
  float timeChase = 6;        ///< longest chase, seconds
  float timeRunAttack = 1;    ///< seconds of an attack
  float timeDelayChase = 2;   ///< seconds after an attack without a new chase or attack
  std::string nameEventAttack = "attack";  ///< animation event that opens the hit window
};
