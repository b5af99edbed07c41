#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the world in hierarchy order.
//
// The canvas scales a reference resolution (1920×1080, landscape) to the screen: the scale factor
// blends between matching the width and the height (matchWidthOrHeight 0 width, 1 height,
// geometrically as phones of other aspect ratios expect), or, in Expand mode, is the smaller of the
// two, so the whole reference area fits on any screen (a tablet's 4:3 as well as a wide phone). Its root sits so that UI world space is
// screen pixels from the lower-left corner, while children lay out in reference units.
// Canvases draw in order of sortingOrder (higher on top), ties in creation order. The engine's
// enabled canvases are listed as they are enabled and disabled, so a frame never searches the
// components for them.
#include <cstdint>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class CanvasList;
class Graphic;
class Renderer2D;

class Canvas : public Component, public OverlayRoot {
 public:
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
  Vector2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  ///< with MatchWidthOrHeight
  int sortingOrder = 0;

  Canvas();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  float scaleFactor() const;
  /// Places the root for the current screen size.
  void UpdateRoot();
  void DumpState(nlohmann::json& out) const override;

  /// Updates every canvas now: root placement, anchored positions after size changes, layouts.
  static void ForceUpdateCanvases();
  /// Enabled root canvases on active objects, bottom first. Valid until the next call, or until a
  /// canvas is enabled or disabled.
  static const std::vector<Canvas*>& Sorted();
  /// Draws every canvas (the render module's UI overlay).
  static void DrawAll(Renderer2D& ctx);
  /// Raycast targets under a screen point, top-most first.
  static std::vector<Graphic*> RaycastAll(Vector2 screen);

 private:
  uint64_t serial_;                  // creation order, for ties
  CanvasList* listedIn_ = nullptr;   // the engine's list while enabled
};
