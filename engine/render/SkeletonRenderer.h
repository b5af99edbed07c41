#pragma once
// Draws the SkeletonAnimation on the same object: its current parts (skin, pose and tint) in the
// rig's draw order. World rigs sort with the other world drawables; under a canvas (the UI variant)
// they draw in hierarchy order like any UI graphic.
#include "engine/render/Drawable.h"

class SkeletonAnimation;

class SkeletonRenderer : public Drawable {
 public:
  void Draw(Renderer2D& ctx) override;
  void DumpState(nlohmann::json& out) const override;
};
