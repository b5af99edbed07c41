// The sprite registry. Recipes are registered by the art's owner and painted on first use; the
// one built-in recipe is "white", the square behind untextured images.
#include "engine/render/Sprite.h"

#include <map>
#include <set>

#include "engine/platform/Log.h"

namespace {
struct LazySprite {
  std::function<std::shared_ptr<Bitmap>()> paint;
  Vector2 pivot;
  float ppu;
};
struct Registry {
  std::map<std::string, SpriteRecipe, std::less<>> recipes;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, LazySprite, std::less<>> lazy;  // painted on first use
  std::set<std::string, std::less<>> warned;
  std::unique_ptr<Sprite> missing;
  bool onFirstUseOnly = false;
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

std::shared_ptr<Bitmap> PaintBitmap(const SpriteRecipe& def) {
  auto bmp = std::make_shared<Bitmap>(def.width, def.height);
  Painter p(*bmp);
  if (def.paint) def.paint(p, def.width, def.height);
  return bmp;
}

// Paints a recipe into its registry slot, in place when the slot exists (holders see the change).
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
  r.lazy.erase(name);
  const bool painted = r.sprites.count(name) > 0;
  r.recipes[name] = std::move(recipe);
  if (painted) PaintInto(name, r.recipes[name]);  // replaced after use: repaint where it is held
}

void Sprites::PaintOnFirstUseOnly(bool on) { Reg().onFirstUseOnly = on; }

void Sprites::GenerateAll() {
  Registry& r = Reg();
  if (r.onFirstUseOnly) return;
  for (auto& [name, def] : r.recipes)
    if (!r.sprites.count(name)) PaintInto(name, def);
}

const Sprite* Sprites::Get(std::string_view name) {
  Registry& r = Reg();
  if (auto it = r.sprites.find(name); it != r.sprites.end()) return it->second.get();
  if (auto it = r.recipes.find(name); it != r.recipes.end()) return PaintInto(it->first, it->second);
  if (auto it = r.lazy.find(name); it != r.lazy.end()) {
    LazySprite def = std::move(it->second);
    r.lazy.erase(it);
    if (auto bmp = def.paint ? def.paint() : nullptr) return Add(std::string(name), std::move(bmp), def.pivot, def.ppu);
  }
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
  return r.sprites.count(name) > 0 || r.recipes.count(name) > 0 || r.lazy.count(name) > 0;
}

void Sprites::AddLazy(const std::string& name, std::function<std::shared_ptr<Bitmap>()> paint, Vector2 pivot,
                      float pixelsPerUnit) {
  Registry& r = Reg();
  r.sprites.erase(name);  // a later Get paints the new one
  r.recipes.erase(name);
  r.lazy[name] = LazySprite{std::move(paint), pivot, pixelsPerUnit};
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
  return it == r.recipes.end() ? nullptr : PaintBitmap(it->second);
}

bool Sprites::IsRecipe(std::string_view name) { return Reg().recipes.count(name) > 0; }

std::vector<std::string> Sprites::Names() {
  std::vector<std::string> out;
  for (auto& [name, def] : Reg().recipes) out.push_back(name);
  return out;
}
