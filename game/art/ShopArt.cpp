#include "game/art/ShopArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/render/Sprite.h"
#include "game/art/PlayerRig.h"
#include "game/art/RecipeTable.h"

namespace {
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }
Paint F(uint32_t rgb, float a = 1) { return Paint::Flat(H(rgb, a)); }
Paint V(uint32_t top, uint32_t bottom, float y0, float y1) { return Paint::Vertical(H(top), H(bottom), y0, y1); }
const Color kInk = Color::Hex(0x1b1530);

// A skin's parts at rest, drawn whole into a w×h picture: rig space (y up, feet at the origin)
// mapped so the character stands centred on the picture's lower edge.
void PaintSkin(Painter& p, int w, int h, const SkinData& skin) {
  const float scale = h * 0.78f;  // pixels per rig unit: the crown's tip still fits
  const Vector2 origin{w * 0.5f, h * 0.95f};
  auto px = [&](Vector2 q) { return Vector2{origin.x + q.x * scale, origin.y - q.y * scale}; };
  std::vector<const RigPart*> parts;
  for (const RigPart& part : skin.parts) parts.push_back(&part);
  std::stable_sort(parts.begin(), parts.end(), [](const RigPart* a, const RigPart* b) { return a->order < b->order; });
  for (const RigPart* part : parts) {
    if (part->name == "shadow") continue;  // the icon stands on its card, not on a floor
    const Paint paint = Paint::Flat(part->color);
    const Vector2 c = px(part->position);
    switch (part->shape) {
      case RigShape::Circle:
        p.Ellipse(c, part->size.x * 0.5f * scale, part->size.y * 0.5f * scale, paint);
        break;
      case RigShape::RoundedRect: {
        const float rw = part->size.x * scale, rh = part->size.y * scale;
        p.RoundedRect(c.x - rw * 0.5f, c.y - rh * 0.5f, rw, rh, part->corner * scale, paint);
        break;
      }
      case RigShape::Polygon: {
        std::vector<Vector2> pts;
        for (Vector2 q : part->points) pts.push_back(px(part->position + q));
        if (pts.size() >= 3) p.Polygon(pts, paint);
        break;
      }
    }
  }
}

struct Def {
  int w, h;
  float border;  // 9-slice inset, 0 for none
  std::function<void(Painter&, int, int)> paint;
};

// A card an entry of the shop stands on: cool and quiet, or warm with a gold rim when selected.
void Slot(Painter& p, bool selected) {
  p.RoundedRect(4, 12, 152, 144, 34, F(0x000000, 0.3f));
  if (selected) {
    p.RoundedRect(4, 4, 152, 146, 34, V(0xfff3c4, 0xffd36a, 4, 150), 7, H(0xb86e00));
    p.RoundedRect(14, 14, 132, 126, 26, Paint::Flat(Color(1, 1, 1, 0)), 3, H(0xffffff, 0.8f));
  } else {
    p.RoundedRect(4, 4, 152, 146, 34, V(0xe9e4ff, 0xc9c0ee, 4, 150), 6, kInk);
  }
}

const RecipeTable<Def>& Recipes() {
  static const RecipeTable<Def> table = {
      {"shop_slot", {160, 160, 50, [](Painter& p, int, int) { Slot(p, false); }}},
      {"shop_slot_selected", {160, 160, 50, [](Painter& p, int, int) { Slot(p, true); }}},
      // The preview's stage: a spotlight from above and a round pedestal.
      {"shop_stage", {512, 512, 0, [](Painter& p, int, int) {
         for (int i = 0; i < 14; ++i) p.Circle({256, 236}, 236.f - i * 15.f, Paint::Flat(Color(1, 0.95f, 0.75f, 0.045f)));
         p.Ellipse({256, 452}, 196, 48, F(0x1b1530, 0.35f));
         p.Ellipse({256, 436}, 190, 44, V(0x8f7be8, 0x4a3a9c, 392, 480), 6, kInk);
         p.Ellipse({256, 426}, 160, 30, V(0xb9a8ff, 0x7b66de, 396, 456));
       }}},
      // The loading bar: a dark groove and the fill that runs along it.
      {"load_bar_back", {512, 64, 30, [](Painter& p, int, int) {
         p.RoundedRect(2, 2, 508, 60, 28, F(0x120c2c, 0.85f), 5, H(0xffffff, 0.9f));
       }}},
      {"load_bar_fill", {512, 64, 0, [](Painter& p, int, int) {
         p.RoundedRect(8, 8, 496, 48, 22, V(0xffe07a, 0xf08a00, 8, 56));
         p.RoundedRect(20, 13, 472, 12, 6, Paint::Flat(Color(1, 1, 1, 0.45f)));
       }}},
      {"icon_wifi_off", {128, 128, 0, [](Painter& p, int, int) {
         const Vector2 c{64, 104};
         for (int i = 0; i < 3; ++i) {
           const float r = 26.f + i * 24.f;
           // A band around the circle, kept to the quarter that opens upwards.
           p.Fill([c, r](float x, float y) {
                    const float dx = x - c.x, up = c.y - y;
                    return std::max(std::fabs(std::sqrt(dx * dx + up * up) - r) - 6.f, (std::fabs(dx) - up) * 0.7071f);
                  },
                  0, 0, 128, 128, F(0xffffff));
         }
         p.Circle(c, 11, F(0xffffff));
         p.Line({18, 18}, {110, 110}, 20, kInk);
         p.Line({18, 18}, {110, 110}, 10, H(0xff4d4d));
       }}},
  };
  return table;
}
}  // namespace

std::string SkinIconName(const std::string& skinName) { return "skin_icon_" + skinName; }

void RegisterShopArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRecipeTable(Recipes());
  const SkeletonDataAsset rig = PlayerRig();
  for (const SkinData& skin : rig->skins) {
    SpriteRecipe r;
    r.width = r.height = 192;
    r.pixelsPerUnit = 192;
    const std::string name = skin.name;
    r.paint = [rig, name](Painter& p, int w, int h) {
      if (const SkinData* s = rig->FindSkin(name)) PaintSkin(p, w, h, *s);
    };
    Sprites::AddRecipe(SkinIconName(name), std::move(r));
  }
}

std::vector<std::string> ShopArtNames() {
  std::vector<std::string> names = RecipeTableNames(Recipes());
  for (const std::string& skin : PlayerSkinNames()) names.push_back(SkinIconName(skin));
  return names;
}
