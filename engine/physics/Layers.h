#pragma once
// Named physics layers and the masks built from them. A GameObject's `layer` is an index into
// this table; masks have bit (1 << layer) set for each layer they take in.
//
// The table lives in Layers.cpp (kLayerNames): add a name there to add a layer.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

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

  /// Index of the named layer, -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// Name of a layer index; empty for an unnamed or out-of-range index.
  static std::string LayerToName(int layer);
  /// Mask of the named layers. A name ending in '*' takes every layer whose name starts with the
  /// text before it ("wallA*" is wallA1 | wallA2 | ...). Unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... S>
  static int GetMask(S... names) {
    return GetMask({std::string_view(names)...});
  }
};
