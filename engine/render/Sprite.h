#pragma once
// Sprites: a picture (Bitmap) with a pivot and a pixels-per-unit scale, looked up by name.
//
// Sprites are painted, not loaded: whoever owns the art registers named recipes (AddRecipe) at
// start-up. The first time a name is asked for its sprite is made, with its size, pivot and border;
// its pixels are painted the first time they are needed, which is when it is first drawn (see
// Bitmap). A picture never drawn is never painted. The engine itself only has "white", a plain
// square for untextured images. Unknown names log once and return the "missing" sprite (a magenta
// square), so a typo shows on screen instead of crashing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/scene/Math.h"

struct Sprite {
  std::string name;
  std::shared_ptr<Bitmap> bitmap;
  Vector2 pivot{0.5f, 0.5f};   ///< 0..1 from the lower-left corner
  float pixelsPerUnit = 128;   ///< world sprites: 128 px is one world unit
  float border[4] = {0, 0, 0, 0};  ///< 9-slice insets in pixels: left, bottom, right, top
  /// Size in world units.
  Vector2 size() const { return {bitmap->width() / pixelsPerUnit, bitmap->height() / pixelsPerUnit}; }
  bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

/// How to paint one named sprite: a bitmap of width × height pixels handed to `paint`.
struct SpriteRecipe {
  int width = 128;
  int height = 128;
  float pixelsPerUnit = 128;
  Vector2 pivot{0.5f, 0.5f};
  float border = 0;  ///< 9-slice inset on every side, pixels; 0 for none
  std::function<void(Painter&, int w, int h)> paint;
};

namespace Sprites {
/// The sprite of that name; the "missing" sprite (logged once per name) when there is none.
/// Pointers stay valid for the whole run (a replaced sprite is updated in place).
const Sprite* Get(std::string_view name);
bool Has(std::string_view name);
/// Registers (or replaces) a recipe. Call it at start-up, before the name is first drawn.
void AddRecipe(const std::string& name, SpriteRecipe recipe);
/// Registers (or replaces) a sprite made elsewhere, e.g. a picture the game paints itself.
const Sprite* Add(const std::string& name, std::shared_ptr<Bitmap> bitmap, Vector2 pivot = {0.5f, 0.5f},
                  float pixelsPerUnit = 128);
/// Registers (or replaces) a recipe that paints the bitmap itself, `width` × `height` pixels.
void AddPicture(const std::string& name, int width, int height, Bitmap::PaintFn paint, Vector2 pivot = {0.5f, 0.5f},
                float pixelsPerUnit = 128);
/// Paints a recipe into a new bitmap now (null for an unknown name); the registry is untouched.
std::shared_ptr<Bitmap> PaintNew(std::string_view name);
/// True when a recipe has that name (paints nothing).
bool IsRecipe(std::string_view name);
/// Names of the recipes, sorted.
std::vector<std::string> Names();
}  // namespace Sprites
