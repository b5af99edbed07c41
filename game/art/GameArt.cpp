// The game's art: every sprite the game draws, as a recipe painted at phone scale (128 px per world
// unit, UI icons at 128 px) with soft edges, an outline and a highlight, so a sprite reads at a
// glance on a small screen. Data files name these recipes (docs/DATA.md).
#include "game/art/GameArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/art/RecipeTable.h"

namespace {
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }
// The colours are given top first because the painter's y grows downwards; y0 and y1 are the pixel
// rows where the gradient starts and ends, normally the shape's own top and bottom.
Paint V(uint32_t top, uint32_t bottom, float y0, float y1) { return Paint::Vertical(H(top), H(bottom), y0, y1); }
Paint F(uint32_t rgb, float a = 1) { return Paint::Flat(H(rgb, a)); }

// These combine signed distances, which are negative inside a shape. The smaller of two is inside
// when either is; the larger of a and -b is inside only where a is and b is not. A point 3 px
// inside a and 2 px inside b gives max(-3, 2) = 2, so it has been cut away.
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

void Highlight(Painter& p, Vector2 c, float rx, float ry, float alpha = 0.45f) {
  p.Ellipse(c, rx, ry, Paint::Flat(Color(1, 1, 1, alpha)));
}

// Each eye is painted white, then pupil, then glint, each covering the last. look shifts the pupil
// in pixels, and its length plus half of size must stay below size or the pupil leaves the white:
// for size 7 and the default look that is about 2.2 + 3.5 = 5.7.
void Eyes(Painter& p, Vector2 l, Vector2 r, float size, Vector2 look = {2, 1}) {
  for (Vector2 e : {l, r}) {
    p.Circle(e, size, F(0xffffff), 2.5f, H(0x1b1b1b));
    p.Circle(e + look, size * 0.5f, F(0x1b1b1b));
    p.Circle(e + look + Vector2{-size * 0.15f, -size * 0.2f}, size * 0.16f, F(0xffffff));
  }
}

// Call this before painting the object, which has to cover it. Four ellipses at 8% build up to
// about 28% in the middle with a soft rim. The last one is 9 px narrower and 4.5 px flatter in
// radius, so rx must exceed 9 and ry 4.5; the flattest use below passes 6.
void Shadow(Painter& p, Vector2 c, float rx, float ry) {
  for (int i = 0; i < 4; ++i) p.Ellipse(c, rx - i * 3.f, ry - i * 1.5f, Paint::Flat(Color(0, 0, 0, 0.08f)));
}

void Character(Painter& p, uint32_t body, uint32_t bodyDark, uint32_t skin, bool hat) {
  Shadow(p, {64, 118}, 34, 9);
  p.RoundedRect(34, 62, 60, 52, 24, V(body, bodyDark, 62, 114), 4, H(0x1b1b1b));
  // The subtraction darkens each colour channel by 16, so 0xffd2a6 shades to 0xefc296. Every
  // channel of skin must be at least 0x10, or it would borrow from the channel next to it.
  p.Circle({64, 44}, 30, V(skin, skin - 0x101010, 14, 74), 4, H(0x1b1b1b));
  Highlight(p, {54, 30}, 10, 6, 0.35f);
  Eyes(p, {53, 46}, {75, 46}, 7);
  // Painted after the head to cover its top at y 14, with the body's two colours in reverse order.
  if (hat) p.RoundedRect(30, 10, 68, 16, 8, V(bodyDark, body, 10, 26), 3.5f, H(0x1b1b1b));
  p.RoundedRect(40, 112, 14, 8, 4, F(0x2b2b2b));
  p.RoundedRect(74, 112, 14, 8, 4, F(0x2b2b2b));
}

// Gives 2n points that alternate between the outer and the inner radius, at steps of 180/n
// degrees. With y growing downwards, -90 puts the first tip at the top: for the star icon, centre
// (64, 68) and radius 60 start at (64, 8), and the inner point at radius 27 follows 36 degrees on.
std::vector<Vector2> StarPoints(Vector2 c, float ro, float ri, int n, float rot = -90) {
  std::vector<Vector2> pts;
  for (int i = 0; i < n * 2; ++i) {
    float a = (rot + i * 180.f / n) * Mathf::Deg2Rad;
    float r = i % 2 ? ri : ro;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return pts;
}

// One sprite recipe. Size and border are in pixels, and the pivot is a fraction of the size. ppu
// is the number of pixels per world unit, so the cart at 160 by 128 with 128 is 1.25 units wide
// and 1 high.
struct RecipeDef {
  int w, h;
  float ppu;
  Vector2 pivot;
  float border;  // 9-slice inset (all sides), 0 for none
  std::function<void(Painter&, int w, int h)> paint;
};

// Built once, on the first call. Within a recipe the order of calls is the stacking order, since
// later shapes cover earlier ones. Most coordinates are absolute pixels, so a different w or h
// needs a redrawn recipe.
const std::vector<std::pair<const char*, RecipeDef>>& Recipes() {
  static const std::vector<std::pair<const char*, RecipeDef>> table = {
      // ---------------------------------------------------------------- shapes for UI and primitives
      {"ui_rounded", {64, 64, 64, {0.5f, 0.5f}, 24, [](Painter& p, int, int) { p.RoundedRect(0, 0, 64, 64, 22, F(0xffffff)); }}},
      {"ui_button", {96, 96, 96, {0.5f, 0.5f}, 36, [](Painter& p, int, int) {
         // The grey base reaches down to y 96 and the face only to 88, which leaves a darker lip
         // of 8 px under the button. The radius of 30 fits inside the border of 36, so stretching
         // does not distort the corners.
         p.RoundedRect(0, 4, 96, 92, 30, Paint::Flat(Color(0.55f, 0.55f, 0.55f, 1)));
         p.RoundedRect(0, 0, 96, 88, 30, Paint::Vertical(Color(1, 1, 1), Color(0.86f, 0.86f, 0.86f), 0, 88));
         p.RoundedRect(10, 6, 76, 26, 13, Paint::Flat(Color(1, 1, 1, 0.35f)));
       }}},
      {"ui_circle", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) { p.Circle({64, 64}, 63, F(0xffffff)); }}},
      {"ui_ring", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.Circle({64, 64}, 62, Paint::Flat(Color(1, 1, 1, 0.18f)));
         p.Ring({64, 64}, 58, 6, Color(1, 1, 1, 0.9f));
       }}},
      {"ui_knob", {96, 96, 96, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.Circle({48, 48}, 44, Paint::Vertical(Color(1, 1, 1), Color(0.8f, 0.8f, 0.85f), 4, 92), 3, Color(0.3f, 0.3f, 0.35f));
         Highlight(p, {40, 32}, 16, 9, 0.6f);
       }}},
      {"light_disc", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         // Twenty-one discs with radii from 63 down to 3, each at 5%, pile up towards the middle:
         // the rim has one layer, and the centre has all of them, about 66%.
         for (int r = 63; r > 0; r -= 3) p.Circle({64, 64}, static_cast<float>(r), Paint::Flat(Color(1, 1, 1, 0.05f)));
       }}},
      // ---------------------------------------------------------------- UI icons (128 px)
      {"icon_coin", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         // The same disc 4 px lower in a darker tone shows below the coin as its thickness.
         p.Circle({64, 66}, 58, F(0xc27c0e));
         p.Circle({64, 62}, 58, V(0xffe27a, 0xf2a900, 4, 120), 4, H(0x9a5b00));
         p.Circle({64, 62}, 42, V(0xf2b51c, 0xffd95a, 20, 104), 3, H(0xd18a00, 0.8f));
         p.Polygon(StarPoints({64, 62}, 26, 11, 5), V(0xfff6c8, 0xffd34d, 36, 88), 2.5f, H(0xc48000));
         Highlight(p, {44, 30}, 18, 9, 0.55f);
       }}},
      {"icon_heart", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         auto sdf = [](float x, float y) {
           float a = Painter::SdCircle(x, y, {42, 48}, 30), b = Painter::SdCircle(x, y, {86, 48}, 30);
           // The triangle joins the two lobes to the tip. Subtracting 2 from its distance grows it
           // by 2 px and rounds its corners, so the tip ends at y 118 and not 116.
           float t = Painter::SdPolygon(x, y, {{15, 58}, {113, 58}, {64, 116}});
           return Union(Union(a, b), t - 2);
         };
         // Filling and stroking the combined distance gives one outline around the whole heart,
         // with no lines where the lobes overlap. The four numbers are the box that gets painted,
         // so it has to contain the shape, here x 12 to 116 and y 18 to 118.
         p.Fill(sdf, 8, 14, 120, 120, V(0xff6b7f, 0xd61a3c, 14, 118));
         p.Stroke(sdf, 8, 14, 120, 120, 4.5f, H(0x7d0c20));
         Highlight(p, {40, 38}, 13, 8, 0.6f);
       }}},
      {"icon_star", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.Polygon(StarPoints({64, 68}, 60, 27, 5), V(0xfff07a, 0xf5a300, 8, 124), 4.5f, H(0xa65f00));
         Highlight(p, {52, 44}, 12, 7, 0.5f);
       }}},
      {"icon_lock", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         // The absolute value turns the circle into a ring 14 px thick, radius 19 to 33, and the
         // max with y - 60 keeps only the part above y 60. The ring's outer edges at x 31 and 97
         // are those of the legs below, so the pieces line up; change one and the other must
         // follow.
         auto shackle = [](float x, float y) { return std::max(std::fabs(Painter::SdCircle(x, y, {64, 54}, 26)) - 7, y - 60); };
         auto legs = [](float x, float y) {
           return Union(Painter::SdRoundedRect(x, y, 31, 52, 14, 14, 3), Painter::SdRoundedRect(x, y, 83, 52, 14, 14, 3));
         };
         auto s = [&](float x, float y) { return Union(shackle(x, y), legs(x, y)); };
         p.Fill(s, 24, 20, 104, 70, V(0xe0e4ea, 0x8d96a3, 20, 70));
         p.Stroke(s, 24, 20, 104, 70, 3.5f, H(0x3b4350));
         // Painted last of the big shapes, to cover the ends of the legs, which run down to y 66.
         p.RoundedRect(22, 58, 84, 62, 14, V(0xffd24a, 0xe09200, 58, 120), 4.5f, H(0x8a5300));
         p.Circle({64, 84}, 9, F(0x5a3400));
         p.RoundedRect(60, 86, 8, 18, 3, F(0x5a3400));
         Highlight(p, {44, 68}, 14, 5, 0.45f);
       }}},
      {"icon_gear", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         auto s = [](float x, float y) {
           float d = Painter::SdCircle(x, y, {64, 64}, 40);
           for (int i = 0; i < 8; ++i) {
             float a = i * 45.f * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
             // Turns the pixel into the tooth's own frame, so one rectangle along the x axis
             // serves for all eight. At i = 2, 90 degrees, the pixel (64, 114) becomes (50, 0),
             // which is inside the tooth's 30 to 58. Teeth start at 30, within the wheel's radius
             // of 40, so they join it without a gap.
             float lx = (x - 64) * cs + (y - 64) * sn, ly = -(x - 64) * sn + (y - 64) * cs;
             d = Union(d, Painter::SdRoundedRect(lx, ly, 30, -11, 28, 22, 5));
           }
           // The hole is cut from the finished wheel and teeth, so the stroke follows its edge
           // too.
           return Cut(d, Painter::SdCircle(x, y, {64, 64}, 17));
         };
         p.Fill(s, 0, 0, 128, 128, V(0xdfe6ee, 0x7e8a99, 4, 124));
         p.Stroke(s, 0, 0, 128, 128, 4, H(0x394250));
       }}},
      {"icon_pause", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.Circle({64, 64}, 58, V(0x6cb8ff, 0x2f7de0, 6, 122), 4.5f, H(0x1b4c91));
         p.RoundedRect(42, 36, 16, 56, 6, F(0xffffff));
         p.RoundedRect(70, 36, 16, 56, 6, F(0xffffff));
         Highlight(p, {48, 28}, 18, 8, 0.35f);
       }}},
      {"icon_close", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.Circle({64, 64}, 58, V(0xff7a6b, 0xdc2f2f, 6, 122), 4.5f, H(0x861717));
         p.Line({44, 44}, {84, 84}, 15, H(0xffffff));
         p.Line({84, 44}, {44, 84}, 15, H(0xffffff));
       }}},
      {"icon_ad", {128, 96, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.RoundedRect(4, 8, 120, 80, 20, V(0xffc93c, 0xf08a00, 8, 88), 4.5f, H(0x8a4b00));
         p.Polygon({{50, 28}, {50, 68}, {84, 48}}, F(0xffffff), 3, H(0x8a4b00));
         Highlight(p, {40, 20}, 26, 6, 0.4f);
       }}},
      {"icon_arrow", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.Polygon({{10, 46}, {70, 46}, {70, 16}, {120, 64}, {70, 112}, {70, 82}, {10, 82}}, V(0x9dff6a, 0x2fb344, 16, 112), 5,
                   H(0x145c23));
       }}},
      // ---------------------------------------------------------------- loot and tools (world)
      {"gold_bar", {128, 96, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         Shadow(p, {64, 84}, 56, 9);
         p.Polygon({{8, 78}, {120, 78}, {100, 26}, {28, 26}}, V(0xf6b400, 0xb06d00, 26, 78), 4, H(0x6b4000));
         p.Polygon({{30, 30}, {98, 30}, {88, 16}, {40, 16}}, V(0xfff1a6, 0xffd23c, 16, 30), 3.5f, H(0x6b4000));
         p.Line({34, 44}, {60, 44}, 5, Color(1, 1, 1, 0.55f));
       }}},
      {"jewel", {128, 112, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         Shadow(p, {64, 102}, 40, 7);
         p.Polygon({{18, 38}, {40, 12}, {88, 12}, {110, 38}, {64, 100}}, V(0x8ff4ff, 0x1877d6, 12, 100), 4, H(0x0b3a73));
         p.Polygon({{18, 38}, {110, 38}, {88, 12}, {40, 12}}, V(0xd8fdff, 0x6fd8ff, 12, 38));
         p.Polygon({{40, 38}, {64, 100}, {88, 38}}, Paint::Flat(Color(1, 1, 1, 0.18f)));
         // Strokes the outline again with a clear fill, because the crown and the facet were
         // painted over the inner part of the first one.
         p.Polygon({{18, 38}, {40, 12}, {88, 12}, {110, 38}, {64, 100}}, Paint::Flat(Color(0, 0, 0, 0)), 4, H(0x0b3a73));
         p.Line({48, 20}, {60, 20}, 4, Color(1, 1, 1, 0.9f));
       }}},
      {"bag", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         Shadow(p, {64, 118}, 44, 8);
         auto s = [](float x, float y) {
           // The sack's top is at y 42 and the neck reaches down to 48, so the two overlap and
           // merge. The tie painted below covers the join.
           return Union(Painter::SdEllipse(x, y, {64, 80}, 46, 38), Painter::SdPolygon(x, y, {{44, 20}, {84, 20}, {72, 48}, {56, 48}}));
         };
         p.Fill(s, 14, 14, 114, 120, V(0xe7c27d, 0xa8722f, 20, 118));
         p.Stroke(s, 14, 14, 114, 120, 4, H(0x5a3a12));
         p.RoundedRect(48, 42, 32, 10, 5, F(0x7a4a16), 2.5f, H(0x3e250a));
         p.Circle({64, 84}, 18, V(0xffe27a, 0xf2a900, 66, 102), 3, H(0x9a5b00));
         Highlight(p, {44, 66}, 12, 8, 0.35f);
       }}},
      {"cart", {160, 128, 128, {0.5f, 0.4f}, 0, [](Painter& p, int, int) {
         Shadow(p, {80, 116}, 70, 9);
         p.Polygon({{10, 30}, {150, 30}, {134, 92}, {26, 92}}, V(0x7fa6c9, 0x3f6587, 30, 92), 5, H(0x1d3347));
         p.RoundedRect(4, 22, 152, 14, 6, V(0xb6cde0, 0x6f93b3, 22, 36), 4, H(0x1d3347));
         // The slats lean towards the middle to follow the tapering basket: the one at x 52 ends
         // at 56.2, the one at 80 stays upright, and the one at 108 ends at 103.8.
         for (float x : {52.f, 80.f, 108.f}) p.Line({x, 40}, {x - (x - 80) * 0.15f, 86}, 4, H(0x2b4a66, 0.8f));
         p.Circle({44, 104}, 15, F(0x2e2e2e), 3.5f, H(0x111111));
         p.Circle({116, 104}, 15, F(0x2e2e2e), 3.5f, H(0x111111));
         p.Circle({44, 104}, 5, F(0xb0b0b0));
         p.Circle({116, 104}, 5, F(0xb0b0b0));
       }}},
      {"pan", {160, 96, 128, {0.35f, 0.5f}, 0, [](Painter& p, int, int) {
         // The handle begins at x 96, where the pan's disc ends, and the disc's outline is painted
         // over that joint. The pivot at 0.35 of 160 is x 56, near the disc's centre at 52 and not
         // in the middle of the sprite.
         p.RoundedRect(96, 40, 60, 16, 8, V(0x8b5a2b, 0x5a3716, 40, 56), 3.5f, H(0x2b1a0a));
         p.Circle({52, 48}, 44, V(0x5c6470, 0x2b3038, 4, 92), 4.5f, H(0x15181c));
         p.Circle({52, 48}, 32, V(0x3a4049, 0x515a66, 16, 80));
         Highlight(p, {38, 30}, 12, 6, 0.3f);
       }}},
      {"chicken", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         Shadow(p, {64, 118}, 36, 7);
         // The legs start at y 96, inside the body, which is painted over them and hides their
         // upper ends.
         p.Line({54, 96}, {50, 116}, 5, H(0xf39a1e));
         p.Line({74, 96}, {78, 116}, 5, H(0xf39a1e));
         p.Ellipse({64, 74}, 42, 32, V(0xffffff, 0xdedede, 42, 106), 4, H(0x3c3c3c));
         p.Circle({86, 44}, 20, F(0xffffff), 4, H(0x3c3c3c));
         p.Polygon({{80, 26}, {86, 14}, {92, 24}, {98, 16}, {100, 30}}, F(0xe8312f), 2.5f, H(0x7a1010));
         p.Polygon({{104, 42}, {120, 48}, {104, 54}}, F(0xf7a21b), 2.5f, H(0x7a4a00));
         p.Circle({90, 42}, 4, F(0x1b1b1b));
         p.Ellipse({52, 72}, 18, 12, F(0xe9e9e9), 3, H(0x9a9a9a));
       }}},
      // ---------------------------------------------------------------- level pieces
      {"wall", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         // A distance of -10 everywhere means every pixel is inside, so this floods the whole tile
         // with the mortar colour.
         p.Fill([](float, float) { return -10.f; }, 0, 0, 128, 128, F(0x5b3b2a));
         for (int row = 0; row < 4; ++row) {
           // Odd rows are shifted by half a brick. Columns run from -1 to 2 so that both edges are
           // covered: in an odd row one brick spans x -29 to 29 and another 99 to 157, the same
           // brick 128 px on, so the pattern continues across neighbouring tiles.
           float off = row % 2 ? -32.f : 0.f;
           for (int col = -1; col < 3; ++col) {
             float x = off + col * 64.f + 3, y = row * 32.f + 3;
             p.RoundedRect(x, y, 58, 26, 5, V(0xb5654a, 0x8a4532, y, y + 26));
             p.RoundedRect(x + 4, y + 3, 30, 5, 2.5f, Paint::Flat(Color(1, 1, 1, 0.18f)));
           }
         }
       }}},
      {"wall_top", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.Fill([](float, float) { return -10.f; }, 0, 0, 128, 128, V(0x6d6a78, 0x4a4754, 0, 128));
         p.RoundedRect(4, 4, 120, 120, 10, V(0x8d8a99, 0x6a6776, 4, 124));
         p.RoundedRect(12, 10, 104, 12, 6, Paint::Flat(Color(1, 1, 1, 0.15f)));
       }}},
      {"floor", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.Fill([](float, float) { return -10.f; }, 0, 0, 128, 128, F(0xcdb48c));
         for (int i = 0; i < 4; ++i) {
           float y = i * 32.f;
           // Inside means within 14.5 px of the row's middle, so a plank is 29 px high in a row of
           // 32, and 3 px of the base colour show between two planks.
           p.Fill([y](float, float py) { return std::fabs(py - (y + 16)) - 14.5f; }, 0, y, 128, y + 32,
                  i % 2 ? V(0xd9c29b, 0xc9ae84, y, y + 32) : V(0xd3b98f, 0xc2a678, y, y + 32));
           // Spreads the joints unevenly without random numbers: rows 0 to 3 get x 0, 47, 94 and
           // 13.
           float seam = (i * 47) % 128;
           p.Line({seam, y + 2}, {seam, y + 30}, 2.5f, H(0x9b7f55, 0.8f));
           p.Line({6, y + 9}, {40, y + 9}, 1.5f, H(0xb39668, 0.6f));
         }
       }}},
      {"floor_stone", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         p.Fill([](float, float) { return -10.f; }, 0, 0, 128, 128, F(0x77808a));
         for (int i = 0; i < 4; ++i) {
           // The remainder picks the column and the integer division the row, so i = 3 lands at
           // (66, 66). The margin of 2 px on each side of a slab makes 4 px joints, across tile
           // borders as well.
           float x = (i % 2) * 64.f + 2, y = (i / 2) * 64.f + 2;
           p.RoundedRect(x, y, 60, 60, 8, V(0xa7b0ba, 0x8c96a1, y, y + 60));
         }
       }}},
      {"receiver", {192, 160, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         Shadow(p, {96, 150}, 88, 9);
         p.RoundedRect(8, 30, 176, 116, 18, V(0x4fc46a, 0x237a3a, 30, 146), 5, H(0x0f3d1b));
         p.RoundedRect(24, 44, 144, 88, 12, V(0x2b8a45, 0x3aa657, 44, 132), 3, H(0x145c26));
         p.Polygon({{76, 58}, {116, 58}, {116, 84}, {132, 84}, {96, 118}, {60, 84}, {76, 84}}, V(0xfff4b8, 0xffd23c, 58, 118), 4,
                   H(0x6b4b00));
         // Painted last, so that the bar covers the upper edge of the green panel, which starts at
         // y 30.
         p.RoundedRect(18, 10, 156, 26, 10, V(0xffe27a, 0xf2a900, 10, 36), 4, H(0x8a5a00));
       }}},
      {"box", {128, 128, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) {
         Shadow(p, {64, 120}, 58, 7);
         p.RoundedRect(8, 12, 112, 106, 8, V(0xc98b4c, 0x8c5a2b, 12, 118), 5, H(0x4a2c10));
         p.Line({16, 20}, {112, 110}, 9, H(0x8c5a2b));
         p.Line({112, 20}, {16, 110}, 9, H(0x8c5a2b));
         // Repeats the frame with a clear fill, because the crossed planks were painted over the
         // first one.
         p.RoundedRect(8, 12, 112, 106, 8, Paint::Flat(Color(0, 0, 0, 0)), 5, H(0x4a2c10));
       }}},
      {"shadow", {128, 64, 128, {0.5f, 0.5f}, 0, [](Painter& p, int, int) { Shadow(p, {64, 32}, 60, 26); }}},
      // ---------------------------------------------------------------- characters
      {"player", {128, 128, 128, {0.5f, 0.15f}, 0, [](Painter& p, int, int) { Character(p, 0x4a8cff, 0x2657b8, 0xffd2a6, true); }}},
      {"frog", {128, 128, 128, {0.5f, 0.15f}, 0, [](Painter& p, int, int) {
         Shadow(p, {64, 118}, 48, 9);
         // The body comes before the eyes, whose circles overlap its upper edge and must stay
         // whole.
         p.Ellipse({64, 78}, 54, 38, V(0x7ee05a, 0x2f9a2f, 40, 116), 4.5f, H(0x124a12));
         p.Ellipse({64, 94}, 32, 16, F(0xd9f7a6));
         Eyes(p, {40, 40}, {88, 40}, 14, {1, 2});
         p.Line({46, 78}, {82, 78}, 4, H(0x124a12));
       }}},
      {"reaper", {128, 128, 128, {0.5f, 0.15f}, 0, [](Painter& p, int, int) {
         Shadow(p, {64, 118}, 40, 8);
         // The scythe is painted before the robe, so the robe hides the part of the shaft that
         // passes behind it.
         p.Line({104, 14}, {100, 116}, 6, H(0x6b4a2b));
         p.Polygon({{104, 14}, {62, 6}, {34, 22}, {70, 18}}, V(0xe8edf2, 0x9aa3ad, 6, 22), 3, H(0x333a42));
         auto robe = [](float x, float y) {
           return Union(Painter::SdCircle(x, y, {62, 44}, 30), Painter::SdPolygon(x, y, {{34, 48}, {90, 48}, {104, 116}, {20, 116}}));
         };
         p.Fill(robe, 16, 12, 108, 118, V(0x5b3f86, 0x2a1b45, 12, 118));
         p.Stroke(robe, 16, 12, 108, 118, 4, H(0x120a20));
         p.Circle({62, 46}, 20, F(0x140c22));
         p.Circle({54, 46}, 5, F(0xff4040));
         p.Circle({70, 46}, 5, F(0xff4040));
       }}},
      {"ghost", {128, 128, 128, {0.5f, 0.15f}, 0, [](Painter& p, int, int) {
         Shadow(p, {64, 120}, 34, 6);
         auto s = [](float x, float y) {
           float d = Union(Painter::SdCircle(x, y, {64, 50}, 40), Painter::SdRoundedRect(x, y, 24, 50, 80, 52, 4));
           // Three circles of radius 10 bite into the hem. Their tops are at y 100 and the hem is
           // at 102, so the notches are shallow; a smaller y for the centres makes them deeper.
           for (float cx : {37.f, 64.f, 91.f}) d = Cut(d, Painter::SdCircle(x, y, {cx, 110}, 10));
           return d;
         };
         p.Fill(s, 20, 8, 108, 110, Paint::Vertical(Color(1, 1, 1, 0.95f), Color(0.8f, 0.86f, 1, 0.9f), 8, 110));
         p.Stroke(s, 20, 8, 108, 110, 4, H(0x43507a));
         p.Ellipse({50, 50}, 8, 11, F(0x1f2540));
         p.Ellipse({78, 50}, 8, 11, F(0x1f2540));
         p.Ellipse({64, 74}, 9, 6, F(0x1f2540));
       }}},
      {"duck", {128, 128, 128, {0.5f, 0.15f}, 0, [](Painter& p, int, int) {
         Shadow(p, {64, 118}, 44, 8);
         p.Ellipse({60, 84}, 46, 30, V(0xffe45c, 0xf0b400, 54, 114), 4.5f, H(0x7a5600));
         p.Circle({78, 44}, 26, V(0xfff07a, 0xffd23c, 18, 70), 4.5f, H(0x7a5600));
         p.Ellipse({106, 50}, 16, 7, F(0xff8a1e), 3, H(0x7a3a00));
         // Eyes go on after the bill, which reaches back to x 90 and would otherwise cover part of
         // the right one.
         Eyes(p, {72, 38}, {88, 38}, 6);
         p.Ellipse({46, 80}, 20, 12, F(0xffd23c), 3, H(0xb08000));
       }}},
  };
  return table;
}
}  // namespace

// Repeated calls return at once, so any code that needs the sprites may call it without asking
// whether they are registered.
void RegisterGameArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRecipeTable(Recipes());
}

// Reads the recipe table directly, so the names are available before RegisterGameArt has run.
std::vector<std::string> GameArtNames() {
  return RecipeTableNames(Recipes());
}
