/*
 * Keeps one table of layer names for the whole program, looks layers up by name or index, and
 * turns names into bit masks. A mask is a plain number worked out from the table at the time of
 * the call, so layers must be named before masks are built from them, and renaming does not change
 * existing masks.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <string>

#include "engine/platform/Log.h"

namespace {
// Index = layer number. Layer 0 is always "Default"; the game names the others at start-up.
std::array<std::string, Layers::kCount>& Names() {
  // Built on the first call, so static initialisers elsewhere can already use it.
  static std::array<std::string, Layers::kCount> names = {"Default"};
  return names;
}
}  // namespace

bool LayerMask::SetLayerNames(const std::vector<std::string>& names, std::string& error) {
  // Names are checked into this local table and swapped in only at the end, which keeps the old
  // table on failure.
  std::array<std::string, Layers::kCount> table = {"Default"};
  if (names.size() > static_cast<size_t>(Layers::kCount)) {
    error = "at most " + std::to_string(Layers::kCount) + " layers";
    return false;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (i == 0 && !n.empty() && n != "Default") {
      error = "layer 0 is \"Default\"";
      return false;
    }
    if (n.find('*') != std::string::npos) {
      error = "layer " + std::to_string(i) + ": '*' is kept for masks";
      return false;
    }
    // Compares with the new table, not the input, so "Default" at index 3 is refused even when
    // name 0 was left empty.
    for (size_t j = 0; j < i && !n.empty(); ++j)
      if (table[j] == n) {
        error = "layer " + std::to_string(i) + ": \"" + n + "\" is also layer " + std::to_string(j);
        return false;
      }
    if (i > 0) table[i] = n;
  }
  Names() = std::move(table);
  return true;
}

int LayerMask::NameToLayer(std::string_view name) {
  // Free slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < Layers::kCount; ++i)
    if (name == Names()[i]) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= Layers::kCount) return {};
  return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    if (!n.empty() && n.back() == '*') {
      // With water1 at 4 and water2 at 5, "water*" sets bits 4 and 5, giving 48. A lone "*" takes
      // every named layer but no free slot.
      std::string_view prefix = n.substr(0, n.size() - 1);
      bool any = false;
      for (int i = 0; i < Layers::kCount; ++i) {
        std::string_view ln = Names()[i];
        if (!ln.empty() && ln.substr(0, prefix.size()) == prefix) mask |= 1u << i, any = true;
      }
      // A mask that silently takes nothing makes ray casts pass through everything.
      if (!any) LogWarning("LayerMask: no layer matches '" + std::string(n) + "'");
      continue;
    }
    int l = NameToLayer(n);
    if (l >= 0)
      mask |= 1u << l;
    else
      LogWarning("LayerMask: unknown layer '" + std::string(n) + "'");
  }
  return static_cast<int>(mask);
}
