#pragma once
// Sprites: a picture (Bitmap) with a pivot and a pixels-per-unit scale, looked up by name.
//
// The game ships no image files: every sprite comes from a named recipe painted at start-up
// (Sprites::GenerateAll, or lazily on the first Get). Unknown names log once and return the
// "missing" sprite (a magenta square), so a typo shows on screen instead of crashing.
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

namespace Sprites {
/// The sprite of that name; the "missing" sprite (logged once per name) when there is none.
const Sprite* Get(std::string_view name);
bool Has(std::string_view name);
/// Registers (or replaces) a sprite made elsewhere, e.g. a picture the game paints itself.
const Sprite* Add(const std::string& name, std::shared_ptr<Bitmap> bitmap, Vector2 pivot = {0.5f, 0.5f},
                  float pixelsPerUnit = 128);
/// Registers a sprite painted only when it is first asked for (pictures the game may never show).
void AddLazy(const std::string& name, std::function<std::shared_ptr<Bitmap>()> paint, Vector2 pivot = {0.5f, 0.5f},
             float pixelsPerUnit = 128);
/// Paints every built-in recipe now (the first Get does it otherwise).
void GenerateAll();
/// Paints a built-in recipe into a new bitmap (null for an unknown name); the registry is untouched.
std::shared_ptr<Bitmap> PaintNew(std::string_view name);
/// True when a built-in recipe has that name (paints nothing).
bool IsRecipe(std::string_view name);
/// Names of the built-in recipes, sorted.
std::vector<std::string> Names();
}  // namespace Sprites
