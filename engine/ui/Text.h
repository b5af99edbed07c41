#pragma once
// A label: DejaVu Sans (regular or bold) at `fontSize` canvas units, aligned in its rect, wrapped
// at the rect's width, with <color=…> rich-text runs.
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;

  Text() = default;
  explicit Text(std::string t, float size = 36) : text(std::move(t)), fontSize(size) {}
  void Draw(Renderer2D& ctx) override;
  /// Width and height the text needs on one line (or wrapped at the rect width), canvas units.
  Vector2 PreferredSize(bool wrapped = false) const;
  TextStyle Style() const;
  void DumpState(nlohmann::json& out) const override;
};
