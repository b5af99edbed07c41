// The sprite registry. Recipes are registered by the art's owner; a sprite is made on its first
// Get and painted on its first drawing. The one built-in recipe is "white", the square behind
// untextured images.
#include "engine/render/Sprite.h"

#include <map>
#include <set>

#include "engine/platform/Log.h"

namespace {
struct Registry {
  std::map<std::string, SpriteRecipe, std::less<>> recipes;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  std::set<std::string, std::less<>> warned;
  std::unique_ptr<Sprite> missing;
  Registry() {
    SpriteRecipe white;
    white.width = white.height = 8;
    white.pixelsPerUnit = 8;
    white.paint = [](Painter& p, int w, int h) {
      p.Fill([](float, float) { return -10.f; }, 0, 0, static_cast<float>(w), static_cast<float>(h),
             Paint::Flat(Color(1, 1, 1, 1)));
    };
    recipes["white"] = std::move(white);
  }
};
Registry& Reg() {
  static Registry r;
  return r;
}

// The recipe's bitmap, painted when its pixels are first needed.
std::shared_ptr<Bitmap> PaintBitmap(const SpriteRecipe& def) {
  return std::make_shared<Bitmap>(def.width, def.height, [paint = def.paint, w = def.width, h = def.height](Bitmap& b) {
    Painter p(b);
    if (paint) paint(p, w, h);
  });
}

// Makes a recipe's sprite in its registry slot, in place when the slot exists (holders see the change).
const Sprite* PaintInto(const std::string& name, const SpriteRecipe& def) {
  auto& slot = Reg().sprites[name];
  if (!slot) slot = std::make_unique<Sprite>();
  slot->name = name;
  slot->bitmap = PaintBitmap(def);
  slot->pivot = def.pivot;
  slot->pixelsPerUnit = def.pixelsPerUnit > 0 ? def.pixelsPerUnit : 128;
  for (float& b : slot->border) b = def.border;
  return slot.get();
}
}  // namespace

void Sprites::AddRecipe(const std::string& name, SpriteRecipe recipe) {
  Registry& r = Reg();
  if (recipe.width <= 0 || recipe.height <= 0) {
    LogError("Sprites: recipe '" + name + "' has no size; not registered");
    return;
  }
  const bool made = r.sprites.count(name) > 0;
  r.recipes[name] = std::move(recipe);
  if (made) PaintInto(name, r.recipes[name]);  // replaced after use: repaint where it is held
}

void Sprites::AddPicture(const std::string& name, int width, int height, Bitmap::PaintFn paint, Vector2 pivot,
                         float pixelsPerUnit) {
  SpriteRecipe r;
  r.width = width;
  r.height = height;
  r.pivot = pivot;
  r.pixelsPerUnit = pixelsPerUnit;
  if (paint) r.paint = [paint = std::move(paint)](Painter& p, int, int) { paint(p.bitmap()); };
  AddRecipe(name, std::move(r));
}

const Sprite* Sprites::Get(std::string_view name) {
  Registry& r = Reg();
  if (auto it = r.sprites.find(name); it != r.sprites.end()) return it->second.get();
  if (auto it = r.recipes.find(name); it != r.recipes.end()) return PaintInto(it->first, it->second);
  if (!r.missing) {
    auto bmp = std::make_shared<Bitmap>(32, 32);
    bmp->Clear(0xffff00ff);
    r.missing = std::make_unique<Sprite>();
    r.missing->name = "missing";
    r.missing->bitmap = bmp;
    r.missing->pixelsPerUnit = 64;
  }
  if (!r.warned.count(name)) {
    r.warned.insert(std::string(name));
    LogWarning("Sprites: no sprite named '" + std::string(name) + "'; drawing a placeholder");
  }
  return r.missing.get();
}

bool Sprites::Has(std::string_view name) {
  Registry& r = Reg();
  return r.sprites.count(name) > 0 || r.recipes.count(name) > 0;
}

const Sprite* Sprites::Add(const std::string& name, std::shared_ptr<Bitmap> bitmap, Vector2 pivot, float ppu) {
  if (!bitmap) return Get(name);
  // Replaced in place: renderers holding the old pointer see the new picture.
  auto& slot = Reg().sprites[name];
  if (!slot) slot = std::make_unique<Sprite>();
  slot->name = name;
  slot->bitmap = std::move(bitmap);
  slot->pivot = pivot;
  slot->pixelsPerUnit = ppu > 0 ? ppu : 128;
  for (float& b : slot->border) b = 0;
  return slot.get();
}

std::shared_ptr<Bitmap> Sprites::PaintNew(std::string_view name) {
  Registry& r = Reg();
  auto it = r.recipes.find(name);
  if (it == r.recipes.end()) return nullptr;
  auto bmp = PaintBitmap(it->second);
  bmp->data();  // painted now
  return bmp;
}

bool Sprites::IsRecipe(std::string_view name) { return Reg().recipes.count(name) > 0; }

std::vector<std::string> Sprites::Names() {
  std::vector<std::string> out;
  for (auto& [name, def] : Reg().recipes) out.push_back(name);
  return out;
}
