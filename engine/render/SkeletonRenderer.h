#pragma once
// Draws the SkeletonAnimation on the same object: its current parts (skin, pose and tint) in the
// rig's draw order. World rigs sort with the other world drawables; under a canvas (the UI variant)
// they draw in hierarchy order like any UI graphic.
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/rig/SkeletonAnimation.h"

class SkeletonRenderer : public Drawable {
 public:
  void Draw(Renderer2D& ctx) override;
  void DumpState(nlohmann::json& out) const override;

 private:
  std::vector<RigDrawPart> parts_;  // this frame's pose, kept for the next
};
