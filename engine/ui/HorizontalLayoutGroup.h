#pragma once
// Lays the active children out left to right with spacing and padding, centred vertically; with
// fitWidth the object's own width follows the content (a scroll view's content that grows with
// its entries). Runs in the canvas update, before the children are placed.
#include <vector>

#include "engine/scene/Component.h"

class RectTransform;

class HorizontalLayoutGroup final : public Component {
 public:
  float spacing = 0;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  bool fitWidth = false;
  void Layout();

 private:
  std::vector<RectTransform*> kids_;  // working list of a layout, kept so it allocates nothing once warm
};
