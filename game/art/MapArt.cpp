// Each later map is drawn in its own materials so the levels read apart at a glance: the shop's
// tiles and shelves, the museum's dark marble and glass cases, the bank's steel, the palace's
// gold-veined marble, hedges and columns, the casino's carpet, felt tables and slot machines.
// Walls are stretched over their rectangles, so the long ones keep a frame (9-slice) and a
// centre that stretches without showing it; the square obstacles are drawn whole.
#include "game/art/MapArt.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/render/Sprite.h"

namespace {
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }
Paint F(uint32_t rgb, float a = 1) { return Paint::Flat(H(rgb, a)); }
Paint V(uint32_t top, uint32_t bottom, float y0, float y1) { return Paint::Vertical(H(top), H(bottom), y0, y1); }
const Color kInk = Color::Hex(0x1b1b1b);

struct Def {
  float border;  // 9-slice inset in pixels; 0 draws the picture whole
  std::function<void(Painter&)> paint;
};

void Back(Painter& p, Paint paint) { p.Fill([](float, float) { return -10.f; }, 0, 0, 128, 128, paint); }

const std::vector<std::pair<const char*, Def>>& Recipes() {
  static const std::vector<std::pair<const char*, Def>> table = {
      // ---------------------------------------------------------------- floors (tiled, 2 units a tile)
      {"floor_tile", {0, [](Painter& p) {
         // The shop: cream and mint checker tiles.
         Back(p, F(0xb9c7bf));
         for (int i = 0; i < 4; ++i)
           for (int j = 0; j < 4; ++j)
             p.RoundedRect(i * 32.f + 1, j * 32.f + 1, 30, 30, 3, (i + j) % 2 ? V(0xf4f1e6, 0xe6e1d0, j * 32.f, j * 32.f + 32)
                                                                             : V(0xcfe8dc, 0xbcdccc, j * 32.f, j * 32.f + 32));
       }}},
      {"floor_museum", {0, [](Painter& p) {
         // Dark polished marble in big slabs with pale veins.
         Back(p, F(0x2e3340));
         for (int i = 0; i < 2; ++i)
           for (int j = 0; j < 2; ++j) p.RoundedRect(i * 64.f + 1.5f, j * 64.f + 1.5f, 61, 61, 4, V(0x4a5163, 0x3c4252, j * 64.f, j * 64.f + 64));
         p.Line({8, 20}, {52, 44}, 1.5f, H(0xaab3c8, 0.35f));
         p.Line({70, 90}, {120, 74}, 1.5f, H(0xaab3c8, 0.3f));
         p.Line({84, 10}, {100, 40}, 1.2f, H(0xaab3c8, 0.25f));
       }}},
      {"floor_vault", {0, [](Painter& p) {
         // Riveted steel plates.
         Back(p, F(0x3d444d));
         for (int i = 0; i < 2; ++i)
           for (int j = 0; j < 2; ++j) {
             float x = i * 64.f + 2, y = j * 64.f + 2;
             p.RoundedRect(x, y, 60, 60, 3, V(0x808b97, 0x5f6975, y, y + 60));
             for (Vector2 r : {Vector2{6, 6}, Vector2{54, 6}, Vector2{6, 54}, Vector2{54, 54}}) p.Circle({x + r.x, y + r.y}, 2.5f, F(0xb8c2cc));
             p.Line({x + 12, y + 30}, {x + 48, y + 30}, 2, H(0x4a525c, 0.6f));
           }
       }}},
      {"floor_palace", {0, [](Painter& p) {
         // White marble with gold inlay diamonds.
         Back(p, F(0xe9e2d2));
         for (int i = 0; i < 2; ++i)
           for (int j = 0; j < 2; ++j) p.RoundedRect(i * 64.f + 1, j * 64.f + 1, 62, 62, 2, V(0xfbf8f0, 0xeee6d4, j * 64.f, j * 64.f + 64));
         for (Vector2 c : {Vector2{0, 0}, Vector2{128, 0}, Vector2{0, 128}, Vector2{128, 128}, Vector2{64, 64}})
           p.Polygon({{c.x, c.y - 12}, {c.x + 12, c.y}, {c.x, c.y + 12}, {c.x - 12, c.y}}, F(0xd9ae3c));
       }}},
      {"floor_casino", {0, [](Painter& p) {
         // Deep purple carpet with a gold diamond pattern.
         Back(p, V(0x3a1746, 0x2c1036, 0, 128));
         for (int i = 0; i < 4; ++i)
           for (int j = 0; j < 4; ++j) {
             Vector2 c{i * 32.f + 16, j * 32.f + 16};
             const float r = (i + j) % 2 ? 6.f : 8.f;
             p.Polygon({{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}}, F((i + j) % 2 ? 0x9c7e2a : 0x55205f));
           }
       }}},
      // ---------------------------------------------------------------- walls and obstacles
      {"shelf", {14, [](Painter& p) {
         // A shelf seen from above: a wooden frame full of goods, which stretch into coloured bands.
         p.RoundedRect(0, 0, 128, 128, 10, V(0x9a6a3f, 0x6e4524, 0, 128), 4, kInk);
         const uint32_t goods[] = {0xe85d5d, 0xf2c14e, 0x5aa9e6, 0x7bc47f, 0xb07be6, 0xf28e3c};
         for (int i = 0; i < 6; ++i) p.RoundedRect(17 + i * 16.f, 17, 14, 94, 3, F(goods[i]));
       }}},
      {"display_case", {0, [](Painter& p) {
         // A glass case on a plinth with a gem under spot light.
         p.RoundedRect(6, 6, 116, 116, 12, V(0x595f6e, 0x3a3f4b, 6, 122), 5, kInk);
         p.RoundedRect(20, 20, 88, 88, 8, Paint::Flat(Color(0.7f, 0.9f, 1, 0.35f)), 3, H(0xdff4ff, 0.8f));
         p.Polygon({{64, 40}, {84, 60}, {64, 90}, {44, 60}}, V(0x8ff0ff, 0x2a9fd6, 40, 90), 3, H(0x0f4e6b));
         p.Line({30, 30}, {50, 30}, 4, H(0xffffff, 0.6f));
       }}},
      {"wall_marble", {14, [](Painter& p) {
         p.RoundedRect(0, 0, 128, 128, 8, V(0xd9d2c3, 0xb8ae9a, 0, 128), 4, H(0x5c5444));
         p.RoundedRect(8, 8, 112, 112, 4, Paint::Flat(Color(0, 0, 0, 0)), 2.5f, H(0xc9a227));
       }}},
      {"wall_steel", {14, [](Painter& p) {
         p.RoundedRect(0, 0, 128, 128, 6, V(0x9aa5b1, 0x5d6773, 0, 128), 4, H(0x23282e));
         for (Vector2 r : {Vector2{12, 12}, Vector2{116, 12}, Vector2{12, 116}, Vector2{116, 116}}) p.Circle(r, 4, F(0xd0d8e0), 1.5f, H(0x23282e));
       }}},
      {"hedge", {14, [](Painter& p) {
         // A clipped palace hedge.
         p.RoundedRect(0, 0, 128, 128, 12, V(0x4f9a3a, 0x2f6b24, 0, 128), 4, H(0x1c3d14));
         for (Vector2 c : {Vector2{34, 40}, Vector2{80, 34}, Vector2{56, 84}, Vector2{96, 88}})
           p.Circle(c, 10, Paint::Flat(Color(0.6f, 0.9f, 0.4f, 0.35f)));
       }}},
      {"pillar", {0, [](Painter& p) {
         p.Circle({64, 64}, 58, V(0xf4efe2, 0xcfc5ae, 6, 122), 5, H(0x6b5f45));
         p.Circle({64, 64}, 40, Paint::Flat(Color(0, 0, 0, 0)), 3, H(0xc9a227));
         p.Circle({50, 46}, 12, Paint::Flat(Color(1, 1, 1, 0.6f)));
       }}},
      {"throne", {0, [](Painter& p) {
         p.RoundedRect(10, 8, 108, 112, 14, V(0xe0b43c, 0xa8801c, 8, 120), 5, H(0x4d3a08));
         p.RoundedRect(28, 40, 72, 64, 10, V(0xc8323c, 0x8e1c24, 40, 104));
         p.Polygon({{34, 30}, {48, 10}, {64, 28}, {80, 10}, {94, 30}}, F(0xffe27a), 3, H(0x4d3a08));
       }}},
      {"wall_velvet", {14, [](Painter& p) {
         p.RoundedRect(0, 0, 128, 128, 8, V(0x8a2240, 0x561226, 0, 128), 4, H(0x16050a));
         p.RoundedRect(8, 8, 112, 112, 4, Paint::Flat(Color(0, 0, 0, 0)), 2.5f, H(0xe0b840));
       }}},
      {"table_casino", {0, [](Painter& p) {
         // A card table: wooden rim, green felt, chips.
         p.RoundedRect(4, 10, 120, 108, 50, V(0x8a5a2b, 0x5a3715, 10, 118), 5, kInk);
         p.RoundedRect(16, 22, 96, 84, 40, V(0x2f9a58, 0x1f6e3c, 22, 106));
         for (int i = 0; i < 3; ++i) p.Circle({44 + i * 20.f, 64}, 7, F(i == 1 ? 0xe84a4a : 0xf2f2f2), 2, kInk);
       }}},
      {"slots", {14, [](Painter& p) {
         // A row of slot machines: red cabinets with glowing screens.
         p.RoundedRect(0, 0, 128, 128, 10, V(0xc8323c, 0x7e1a22, 0, 128), 4, kInk);
         for (int i = 0; i < 4; ++i) p.RoundedRect(20 + i * 23.f, 34, 18, 40, 4, V(0xfff3a0, 0xffb92e, 34, 74), 2, kInk);
       }}},
  };
  return table;
}
}  // namespace

void RegisterMapArt() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const auto& [name, def] : Recipes()) {
    SpriteRecipe r;
    r.width = 128;
    r.height = 128;
    r.pixelsPerUnit = 128;
    r.border = def.border;
    auto paint = def.paint;
    r.paint = [paint](Painter& p, int, int) { paint(p); };
    Sprites::AddRecipe(name, std::move(r));
  }
}

std::vector<std::string> MapArtNames() {
  std::vector<std::string> out;
  for (const auto& [name, def] : Recipes()) out.push_back(name);
  return out;
}
