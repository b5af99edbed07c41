/*
 * Drawing and measuring both take their settings from Style(), so a field added to the label has
 * to be copied there to affect either.
 */
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include "engine/render/Renderer2D.h"
#include "engine/render/RichText.h"

TextStyle Text::Style() const {
  TextStyle s;
  s.fontSize = fontSize;
  s.bold = bold;
  s.color = color;
  s.alignment = alignment;
  s.wrap = wrap;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  return s;
}

void Text::Draw(Renderer2D& ctx) {
  if (text.empty() || color.a <= 0) return;
  ctx.DrawText(text, rectTransform()->rect(), Style());
}

Vector2 Text::PreferredSize(bool wrapped) const {
  int px = Fonts::SnapSize(fontSize);
  if (px <= 0) return {};
  // The layout is done at the whole size px and scaled back by unit: for fontSize 50 and px 40,
  // unit is 1.25, and a rect 250 wide wraps at 200.
  float unit = fontSize / px;
  float width = wrapped ? rectTransform()->rect().width / unit : 0;
  TextLayout lay = Fonts::Layout(text, Style(), px, width);
  return {lay.Width() * unit, lay.Height() * unit};
}

void Text::DumpState(nlohmann::json& out) const {
  out["text"] = text;
  out["plain"] = richText ? RichText::Strip(text) : text;
  out["color"] = {color.r, color.g, color.b, color.a};
}
