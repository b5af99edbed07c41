#pragma once
// A label standing in the world (an item's price, the player's name tag): text drawn at the
// object's position, `fontSize` world units high, centred, with <color=...> runs unless richText is off.
#include <string>

#include "engine/render/Drawable.h"
#include "engine/render/Font.h"
#include "engine/scene/Math.h"

class WorldText : public Drawable {
 public:
  std::string text;
  float fontSize = 0.3f;  ///< world units
  Color color = Color::white();
  bool bold = true;
  Color outline = Color(0, 0, 0, 0.75f);  ///< drawn around the text so it reads on any floor
  bool richText = true;                    ///< false: <color=...> is shown as typed (a player's name)

  void Draw(Renderer2D& ctx) override;
  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  void DumpState(nlohmann::json& out) const override;
};
