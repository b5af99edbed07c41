// Icons are white-on-transparent shapes with a dark outline so they read on any button colour;
// world pictures (arrow, shield, outline, sparks) are soft and bright so they stand out on the floors.
#include "game/art/PlayArt.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/render/Sprite.h"
#include "game/art/RecipeTable.h"

namespace {
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }
Paint F(uint32_t rgb, float a = 1) { return Paint::Flat(H(rgb, a)); }
Paint V(uint32_t top, uint32_t bottom, float y0, float y1) { return Paint::Vertical(H(top), H(bottom), y0, y1); }
const Color kInk = Color::Hex(0x1b1b1b);

struct Def {
  int w, h;
  float ppu;
  std::function<void(Painter&, int, int)> paint;
};

// A lightning bolt in a 128 box.
std::vector<Vector2> Bolt() { return {{74, 6}, {28, 70}, {60, 70}, {48, 122}, {100, 50}, {66, 50}, {82, 6}}; }

const std::vector<std::pair<const char*, Def>>& Recipes() {
  static const std::vector<std::pair<const char*, Def>> table = {
      // ---------------------------------------------------------------- action button icons
      {"icon_pick", {128, 128, 128, [](Painter& p, int, int) {
         // An open hand reaching down: palm and four fingers.
         p.RoundedRect(30, 58, 68, 56, 22, F(0xffffff), 5, kInk);
         for (int i = 0; i < 4; ++i) p.RoundedRect(30 + i * 17.f, 14 + (i == 0 || i == 3 ? 10.f : 0.f), 16, 56, 8, F(0xffffff), 5, kInk);
         p.RoundedRect(4, 64, 40, 18, 9, F(0xffffff), 5, kInk);
       }}},
      {"icon_drop", {128, 128, 128, [](Painter& p, int, int) {
         // An arrow down onto the ground line.
         p.Polygon({{46, 8}, {82, 8}, {82, 56}, {108, 56}, {64, 100}, {20, 56}, {46, 56}}, F(0xffffff), 5, kInk);
         p.RoundedRect(12, 108, 104, 14, 7, F(0xffffff), 5, kInk);
       }}},
      {"icon_hide", {128, 128, 128, [](Painter& p, int, int) {
         // A box with a pair of eyes peeking out of its slot.
         p.RoundedRect(10, 30, 108, 88, 10, V(0xe2b07a, 0xb8844e, 30, 118), 5, kInk);
         p.RoundedRect(22, 52, 84, 26, 10, F(0x2a1a0c));
         p.Circle({48, 65}, 8, F(0xffffff));
         p.Circle({80, 65}, 8, F(0xffffff));
         p.Circle({50, 66}, 4, F(0x111111));
         p.Circle({82, 66}, 4, F(0x111111));
       }}},
      {"icon_exit_hide", {128, 128, 128, [](Painter& p, int, int) {
         // A box with an arrow leaping out of it, up and right.
         p.RoundedRect(8, 62, 80, 58, 8, V(0xe2b07a, 0xb8844e, 62, 120), 5, kInk);
         p.Line({40, 84}, {96, 28}, 16, kInk);
         p.Line({40, 84}, {96, 28}, 8, H(0xffffff));
         p.Polygon({{74, 14}, {118, 10}, {114, 54}}, F(0xffffff), 5, kInk);
       }}},
      {"icon_attack", {128, 128, 128, [](Painter& p, int, int) {
         // A star-burst hit with a fist in it.
         std::vector<Vector2> star;
         for (int i = 0; i < 16; ++i) {
           float a = (i * 22.5f - 90) * 3.14159265f / 180.f;
           float r = i % 2 ? 34.f : 60.f;
           star.push_back({64 + std::cos(a) * r, 64 + std::sin(a) * r});
         }
         p.Polygon(star, F(0xffe14d), 5, kInk);
         p.RoundedRect(40, 44, 48, 44, 14, F(0xffffff), 5, kInk);
         for (int i = 0; i < 3; ++i) p.Line({52 + i * 12.f, 48}, {52 + i * 12.f, 62}, 3, kInk);
       }}},
      // ---------------------------------------------------------------- sprint and energy
      {"icon_sprint", {128, 128, 128, [](Painter& p, int, int) {
         // Speed lines behind a bolt: sprint off.
         for (int i = 0; i < 3; ++i) p.Line({8, 40 + i * 24.f}, {34, 40 + i * 24.f}, 8, H(0xffffff, 0.8f));
         p.Polygon(Bolt(), F(0xffffff), 5, kInk);
       }}},
      {"icon_sprint_on", {128, 128, 128, [](Painter& p, int, int) {
         // The same bolt glowing yellow: sprint on.
         p.Circle({64, 64}, 60, F(0xfff27a, 0.35f));
         for (int i = 0; i < 3; ++i) p.Line({4, 40 + i * 24.f}, {34, 40 + i * 24.f}, 8, H(0xfff27a));
         p.Polygon(Bolt(), V(0xfff7a8, 0xffc400, 6, 122), 5, kInk);
       }}},
      {"icon_energy", {128, 128, 128, [](Painter& p, int, int) { p.Polygon(Bolt(), V(0x9ae8ff, 0x1ea7e8, 6, 122), 6, kInk); }}},
      // ---------------------------------------------------------------- world pictures around the player
      {"guide_arrow", {128, 128, 128, [](Painter& p, int, int) {
         // Points up (the player turns it toward its target).
         p.Polygon({{64, 4}, {116, 64}, {84, 64}, {84, 124}, {44, 124}, {44, 64}, {12, 64}}, V(0xfff07a, 0xffa800, 4, 124), 6,
                   H(0x6b4300));
       }}},
      {"shield_bubble", {256, 256, 128, [](Painter& p, int, int) {
         p.Circle({128, 128}, 122, Paint::Flat(Color(0.45f, 0.8f, 1, 0.22f)));
         p.Ring({128, 128}, 116, 8, H(0x7fd4ff, 0.85f));
         p.Ellipse({88, 78}, 30, 16, Paint::Flat(Color(1, 1, 1, 0.45f)));
       }}},
      {"vfx_hurt", {256, 256, 128, [](Painter& p, int, int) {
         // A red burst of spikes around the body.
         std::vector<Vector2> burst;
         for (int i = 0; i < 20; ++i) {
           float a = i * 18.f * 3.14159265f / 180.f;
           float r = i % 2 ? 70.f : 120.f;
           burst.push_back({128 + std::cos(a) * r, 128 + std::sin(a) * r});
         }
         p.Polygon(burst, Paint::Flat(Color(1, 0.15f, 0.15f, 0.55f)));
         p.Circle({128, 128}, 64, Paint::Flat(Color(1, 0.5f, 0.4f, 0.35f)));
       }}},
      {"item_border", {128, 128, 128, [](Painter& p, int, int) {
         // A glowing ring drawn under an item in range.
         p.Ellipse({64, 64}, 60, 60, Paint::Flat(Color(1, 0.95f, 0.4f, 0.18f)));
         p.Ring({64, 64}, 56, 7, H(0xffe65c));
         p.Ring({64, 64}, 47, 3, H(0xffffff, 0.8f));
       }}},
      {"carry_glow", {128, 128, 128, [](Painter& p, int, int) {
         // The hands' glow while carrying: a warm soft disc.
         for (int i = 0; i < 6; ++i) p.Circle({64, 64}, 60 - i * 9.f, Paint::Flat(Color(1, 0.85f, 0.3f, 0.08f)));
       }}},
      {"carry_beam", {32, 128, 128, [](Painter& p, int, int) {
         // A soft vertical beam of light, brightest in the middle.
         p.RoundedRect(4, 2, 24, 124, 12, Paint::Flat(Color(1, 0.9f, 0.4f, 0.35f)));
         p.RoundedRect(11, 6, 10, 116, 5, Paint::Flat(Color(1, 1, 0.8f, 0.75f)));
       }}},
      {"receiver_tray", {192, 112, 128, [](Painter& p, int, int) {
         // The dark slab inside the receiver where sold loot lands.
         p.RoundedRect(6, 6, 180, 100, 22, Paint::Flat(Color(0.05f, 0.2f, 0.1f, 0.45f)));
         p.RoundedRect(6, 6, 180, 100, 22, Paint::Flat(Color(0, 0, 0, 0)), 4, H(0xffe27a, 0.7f));
       }}},
      {"hide_occupied", {128, 128, 128, [](Painter& p, int, int) {
         // The hiding box, lid ajar, with a pair of eyes in the dark gap.
         p.Ellipse({64, 120}, 56, 7, Paint::Flat(Color(0, 0, 0, 0.25f)));
         p.RoundedRect(8, 40, 112, 78, 8, V(0xc98b4c, 0x8c5a2b, 40, 118), 5, H(0x4a2c10));
         p.RoundedRect(14, 30, 100, 20, 6, F(0x1a0f06));
         p.Polygon({{4, 30}, {120, 14}, {124, 28}, {8, 44}}, V(0xd9a066, 0xa8703c, 14, 44), 5, H(0x4a2c10));
         p.Circle({48, 40}, 7, F(0xffffff));
         p.Circle({78, 38}, 7, F(0xffffff));
         p.Circle({46, 41}, 3.5f, F(0x111111));
         p.Circle({76, 39}, 3.5f, F(0x111111));
         p.Line({16, 52}, {112, 110}, 8, H(0x8c5a2b));
         p.Line({112, 52}, {16, 110}, 8, H(0x8c5a2b));
       }}},
      {"spark", {64, 64, 128, [](Painter& p, int, int) {
         std::vector<Vector2> star;
         for (int i = 0; i < 8; ++i) {
           float a = (i * 45.f - 90) * 3.14159265f / 180.f;
           float r = i % 2 ? 9.f : 30.f;
           star.push_back({32 + std::cos(a) * r, 32 + std::sin(a) * r});
         }
         p.Polygon(star, F(0xffffff));
       }}},
  };
  return table;
}
}  // namespace

void RegisterPlayArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRecipeTable(Recipes());
}

std::vector<std::string> PlayArtNames() {
  return RecipeTableNames(Recipes());
}
