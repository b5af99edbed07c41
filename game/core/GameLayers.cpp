#include "game/core/GameLayers.h"

#include <vector>

#include "engine/physics/Layers.h"
#include "engine/platform/Json.h"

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
  std::vector<std::string> names;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& v = (*it)[i];
    if (!v.is_string()) {
      error = file + ": layers[" + std::to_string(i) + "]: must be a name (\"\" for a free slot)";
      return false;
    }
    names.push_back(v.get<std::string>());
  }
  if (!LayerMask::SetLayerNames(names, why)) {
    error = file + ": layers: " + why;
    return false;
  }
  return true;
}
