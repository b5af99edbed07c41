#pragma once
// Loads and checks the game's content: data/maps.json (the catalogue), data/game.json (scene-wide
// values) and one data/maps/<template>.json per map. A bad file is rejected with the file, the field
// and the reason; checks also catch what would only break later in play (unreachable patrol points,
// a hiding spot too small, two trigger relays sharing one timer name).
#include <optional>
#include <string>
#include <vector>

#include "game/data/MapFile.h"

struct ContentError {
  std::string file;
  std::string field;
  std::string reason;
  std::string Message() const { return file + ": " + field + ": " + reason; }
};

/// Cells of a map at its cell size: blocked where a wall (grown by the character's radius) covers the
/// cell's centre. Used by the checks; the engine's path-finding grid is scanned from the real colliders.
class WalkGrid {
 public:
  WalkGrid(const MapFile& m, float clearance);
  int width() const { return w_; }
  int height() const { return h_; }
  bool Inside(Vector2 p) const;
  bool Walkable(Vector2 p) const;
  /// Cells reachable from `from` over 8-connected walkable cells without cutting corners.
  void FloodFrom(Vector2 from);
  bool Reached(Vector2 p) const;

 private:
  int Index(Vector2 p) const;
  int w_ = 0, h_ = 0;
  float cell_ = 0.5f;
  std::vector<char> blocked_;
  std::vector<char> reached_;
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
