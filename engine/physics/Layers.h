#pragma once
// Named physics layers and the masks built from them. A GameObject's `layer` is an index into
// this table; masks have bit (1 << layer) set for each layer they take in.
//
// Layer 0 is "Default"; the game names the other layers at start-up (SetLayerNames), from its data.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Layers {
constexpr int kCount = 32;
constexpr int Default = 0;
/// Every layer.
constexpr int AllLayers = ~0;
}  // namespace Layers

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}  // NOLINT: a mask reads as its bits
  constexpr operator int() const { return value; }  // NOLINT
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < Layers::kCount && (value >> layer) & 1; }

  /// Names the layers by index (empty names leave a slot free), replacing the table. False with
  /// the reason in `error`, table unchanged, for more than kCount names, a duplicate, a '*' in a
  /// name or a layer 0 other than "Default".
  static bool SetLayerNames(const std::vector<std::string>& names, std::string& error);
  /// Index of the named layer, -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// Name of a layer index; empty for an unnamed or out-of-range index.
  static std::string LayerToName(int layer);
  /// Mask of the named layers. A name ending in '*' takes every layer whose name starts with the
  /// text before it ("water*" is water1 | water2 | ...). Unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... S>
  static int GetMask(S... names) {
    return GetMask({std::string_view(names)...});
  }
};
