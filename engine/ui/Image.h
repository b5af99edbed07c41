#pragma once
// A picture filling its rect: a sprite (or plain colour without one), stretched, 9-sliced, or
// filled part-way (fillAmount 0..1, horizontally, vertically or radially like a clock).
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;       ///< Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 top.
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  Image() = default;
  explicit Image(const Sprite* s) : sprite(s) {}
  void SetSprite(std::string_view name) { sprite = Sprites::Get(name); }
  void Draw(Renderer2D& ctx) override;
  void DumpState(nlohmann::json& out) const override;
};
