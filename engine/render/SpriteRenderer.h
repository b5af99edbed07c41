#pragma once
// A sprite at the object's position: sprite, tint colour, flips, sorting layer and order.
#include <string_view>

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Math.h"

class SpriteRenderer : public Drawable {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  /// Non-zero: the sprite is stretched to this size (world units), sliced if the sprite has borders.
  Vector2 size;

  SpriteRenderer() = default;
  explicit SpriteRenderer(const Sprite* s, int order = 0) : sprite(s) { sortingOrder = order; }
  /// Looks the sprite up by recipe name.
  void SetSprite(std::string_view name);

  void Draw(Renderer2D& ctx) override;
  void DumpState(nlohmann::json& out) const override;

  // For tweens (Tweens::Fade, Tweens::ColorTo).
  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
};
