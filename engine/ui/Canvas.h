#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the world in hierarchy order.
//
// The canvas scales a reference resolution (1920×1080, landscape) to the screen: the scale factor
// blends between matching the width and the height (matchWidthOrHeight 0 width, 1 height,
// geometrically as phones of other aspect ratios expect). Its root sits so that UI world space is
// screen pixels from the lower-left corner, while children lay out in reference units.
// Canvases draw in order of sortingOrder (higher on top).
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class Graphic;
class Renderer2D;

class Canvas : public Component, public OverlayRoot {
 public:
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  void Awake() override;
  float scaleFactor() const;
  /// Places the root for the current screen size.
  void UpdateRoot();
  void DumpState(nlohmann::json& out) const override;

  /// Updates every canvas now: root placement, anchored positions after size changes, layouts.
  static void ForceUpdateCanvases();
  /// Active canvases, bottom first.
  static std::vector<Canvas*> Sorted();
  /// Draws every canvas (the render module's UI overlay).
  static void DrawAll(Renderer2D& ctx);
  /// Raycast targets under a screen point, top-most first.
  static std::vector<Graphic*> RaycastAll(Vector2 screen);
};
