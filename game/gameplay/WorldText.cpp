/*
 * Draws a world label as one centred line of text, preceded by four offset copies in the outline
 * colour when that colour has any alpha.
 */
#include "game/gameplay/WorldText.h"

#include <nlohmann/json.hpp>

#include "engine/render/Renderer2D.h"

void WorldText::Draw(Renderer2D& ctx) {
  if (text.empty() || color.a <= 0.001f) return;
  TextStyle style;
  style.fontSize = fontSize;
  style.bold = bold;
  style.wrap = false;
  style.richText = richText;
  style.alignment = TextAnchor::MiddleCenter;
  // At font size 0.3 the box runs from -2.4 to 2.4 across and -0.3 to 0.3 in height, centred on
  // (0, 0).
  Rect box{-fontSize * 8, -fontSize, fontSize * 16, fontSize * 2};
  if (outline.a > 0) {
    // A soft outline: the text in the outline colour, nudged around the centre.
    TextStyle o = style;
    // Scaled by the text's alpha so both fade together: 0.75 at half alpha gives 0.375.
    o.color = Color(outline.r, outline.g, outline.b, outline.a * color.a);
    float d = fontSize * 0.06f;
    for (Vector2 off : {Vector2{d, 0}, Vector2{-d, 0}, Vector2{0, d}, Vector2{0, -d}})
      ctx.DrawText(text, {box.x + off.x, box.y + off.y, box.width, box.height}, o);
  }
  style.color = color;
  ctx.DrawText(text, box, style);
}

void WorldText::DumpState(nlohmann::json& out) const {
  out["text"] = text;
  out["alpha"] = color.a;
}
