/*
 * Turns an object's height into its sorting order, once in Start for still objects and every frame
 * in Update for dynamic ones. A sorting group takes precedence over the single sprite.
 */
#include "game/gameplay/SortLayoutController.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

int SortLayoutController::OrderOf(float y) {
  double v = -static_cast<double>(y) * 100.0;
  // A height far off the map (or not a number) must not overflow the cast.
  if (!std::isfinite(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);  // truncates toward zero
}

void SortLayoutController::Start() {
  float y = transform().position().y;
  // Items and groups keep their start position, which StartPosition hands out and the held order
  // is based on.
  if (isItem || sortingGroup) vector3 = transform().position();
  else if (sprite) sprite->sortingOrder = OrderOf(y);
  if (spriteBorder) spriteBorder->sortingOrder = OrderOf(y);
}

void SortLayoutController::Update() {
  if (!dynamicOrder) return;
  if (isPick) {
    // Taking 100 from the height adds 10,000 to the order: a start height of 2 gives 9,800 instead
    // of -200. It uses the stored position, so the order stays constant while carried.
    if (sprite) sprite->sortingOrder = OrderOf(vector3.y - 100);
    return;
  }
  int order = OrderOf(transform().position().y);
  if (sortingGroup) sortingGroup->sortingOrder = order;
  else if (sprite) sprite->sortingOrder = order;
}

void SortLayoutController::DumpState(nlohmann::json& out) const {
  out["dynamicOrder"] = dynamicOrder;
  out["isPick"] = isPick;
  out["order"] = sortingGroup ? sortingGroup->sortingOrder : sprite ? sprite->sortingOrder : 0;
}
