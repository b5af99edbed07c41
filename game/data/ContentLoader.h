#pragma once
// Loads and checks the game's content: data/maps.json (the catalogue), data/game.json (scene-wide
// values) and one data/maps/<template>.json per map. A bad file is rejected with the file, the field
// and the reason; checks also catch what would only break later in play (unreachable patrol points,
// a hiding spot too small, two trigger relays sharing one timer name).
#include <optional>
#include <string>
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "engine/platform/JsonReader.h"
#include "game/data/MapFile.h"

/// A failure of a data file: the file, the field and the reason.
using ContentError = JsonError;

/// The map's cells at its cell size, blocked where a wall (grown by the character's radius) covers
/// a cell's centre: the same grid graph the path-finding uses, laid from the file before any
/// collider exists. Reachable means in the same connected area as the player's start.
class WalkGrid {
 public:
  WalkGrid(const MapFile& m, float clearance);
  bool Walkable(Vector2 p) const;
  /// Marks the area of `from` as the reachable one.
  void FloodFrom(Vector2 from);
  bool Reached(Vector2 p) const;

 private:
  GridGraph graph_;
  int area_ = -1;
};

namespace ContentLoader {
/// Everything under `dataDir`; nothing (and the reasons in `errors`) when any file is bad.
std::optional<GameContent> Load(const std::string& dataDir, std::vector<ContentError>& errors);
/// One map file, parsed and checked.
std::optional<MapFile> LoadMap(const std::string& path, std::vector<ContentError>& errors);
/// Parses map text (for tests); `file` names it in messages.
std::optional<MapFile> ParseMap(const std::string& text, const std::string& file, std::vector<ContentError>& errors);
/// Checks a catalogue against its maps (ids 0..n-1, map 0 playable, templates present).
void CheckCatalogue(const GameContent& c, const std::string& file, std::vector<ContentError>& errors);
/// Path-finding cells of a map of this size, saturating instead of overflowing.
long long CellCount(Vector2 size, float cellSize);
/// The radius of a character, for the reachability checks.
constexpr float kClearance = 0.3f;

// Limits, each about ten times what the largest shipped map holds, so that no file can ask a phone
// for a level it cannot build (docs/DATA.md lists them).
constexpr size_t kMaxMaps = 100;
constexpr size_t kMaxWalls = 400;
constexpr size_t kMaxItems = 250;
constexpr size_t kMaxBosses = 50;
constexpr size_t kMaxPatrolPoints = 50;  ///< per boss
constexpr size_t kMaxTutorialPoints = 50;
constexpr size_t kMaxTutorialTargets = 100;
constexpr long long kMaxCells = 40000;  ///< path-finding cells of one map
constexpr size_t kMaxFileBytes = size_t{4} << 20;  ///< each data file (the largest shipped is about 10 KiB)
}  // namespace ContentLoader
