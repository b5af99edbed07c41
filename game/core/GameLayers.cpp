/*
 * Turns the layer list of the data folder into the engine's layer table. The list has to pass as a
 * readable file, as a list of strings and as a list holding the names the maps need, in that
 * order. The engine's table is touched by the last step alone, so an earlier refusal leaves it as
 * it was.
 */
#include "game/core/GameLayers.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Layers.h"
#include "engine/platform/Json.h"

namespace {
// The layers the map builder puts things on; a table without one of them cannot build a map.
constexpr const char* kUsed[] = {"Player", "Boss", "Item", "wall", "wallA1"};
}  // namespace

bool LoadGameLayers(const std::string& dataDir, std::string& error) {
  const std::string file = dataDir + "/layers.json";
  std::string why;
  auto doc = JsonUtil::ParseFile(file, &why);
  if (!doc) {
    error = why.empty() ? file + ": cannot be read" : why;
    return false;
  }
  auto it = doc->is_object() ? doc->find("layers") : doc->end();
  if (it == doc->end() || !it->is_array()) {
    error = file + ": layers: must be a list of names";
    return false;
  }
  // Blank names are kept, because the position is the layer number: ["a", "", "b"] puts "b" on
  // layer 2, and dropping the blank would move it to 1.
  std::vector<std::string> names;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& v = (*it)[i];
    if (!v.is_string()) {
      error = file + ": layers[" + std::to_string(i) + "]: must be a name (\"\" for a free slot)";
      return false;
    }
    names.push_back(v.get<std::string>());
  }
  for (const char* used : kUsed)
    if (std::find(names.begin(), names.end(), used) == names.end()) {
      error = file + ": layers: needs \"" + used + "\", which the maps use";
      return false;
    }
  if (!LayerMask::SetLayerNames(names, why)) {
    error = file + ": layers: " + why;
    return false;
  }
  return true;
}
