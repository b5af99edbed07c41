#pragma once
// Sorts a multi-sprite object (a character with its parts, an item with its outline) as one unit:
// the group's layer and order place the whole subtree among the other drawables.
#include "engine/scene/Component.h"

class SortingGroup : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;
  void DumpState(nlohmann::json& out) const override;
};
