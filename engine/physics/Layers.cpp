#include "engine/physics/Layers.h"

namespace {
// Index = layer number. Walls sit on "wall" for the player's sight lines and on the "wallA*"
// layers for the bosses'; empty slots are free for new layers.
constexpr const char* kLayerNames[Layers::kCount] = {
    "Default", "UI",     "Player", "Boss",   "Item",   "wall",   "wallA1", "wallA2",
    "wallA3",  "wallA4", "",       "",     "",       "",       "",       "",
    "",        "",       "",       "",       "",       "",       "",       "",
    "",        "",       "",       "",       "",       "",       "",       "",
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < Layers::kCount; ++i)
    if (name == kLayerNames[i]) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= Layers::kCount) return {};
  return kLayerNames[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    if (!n.empty() && n.back() == '*') {
      std::string_view prefix = n.substr(0, n.size() - 1);
      for (int i = 0; i < Layers::kCount; ++i) {
        std::string_view ln = kLayerNames[i];
        if (!ln.empty() && ln.substr(0, prefix.size()) == prefix) mask |= 1u << i;
      }
      continue;
    }
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return static_cast<int>(mask);
}
