#pragma once
// Loads and checks the game's content: data/maps.json (the catalogue), data/game.json (scene-wide
// values) and one data/maps/<template>.json per map. A bad file is rejected with the file, the field
// and the reason; checks also catch what would only break later in play (unreachable patrol points,
// a hiding spot too small, two trigger relays sharing one timer name).
#include <optional>
#include <string>
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "game/data/MapFile.h"

struct ContentError {
  std::string file;
  std::string field;
  std::string reason;
  std::string Message() const { return file + ": " + field + ": " + reason; }
};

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
/// The radius of a character, for the reachability checks.
constexpr float kClearance = 0.3f;
}  // namespace ContentLoader
