// Tintable pieces (buttons, pills, cards) are painted white and grey with a dark outline, so a
// tint colours the face and darkens the lip while the outline stays near black. Paper, ribbons
// and pictures carry their own colours.
#include "game/art/UiArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "game/art/RecipeTable.h"

namespace {
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }
Paint F(uint32_t rgb, float a = 1) { return Paint::Flat(H(rgb, a)); }
// y0 and y1 are rows of the picture, not fractions: the gradient runs from `top` at y0 to `bottom`
// at y1.
Paint V(uint32_t top, uint32_t bottom, float y0, float y1) { return Paint::Vertical(H(top), H(bottom), y0, y1); }
Paint W(float a) { return Paint::Flat(Color(1, 1, 1, a)); }
const Color kInk = Color::Hex(0x1b1530);
constexpr float kPi = 3.14159265f;

// Shapes given as signed distances, negative inside. The smaller distance joins two shapes; Cut
// removes b from a. A point 3 inside a and 1 inside b gives max(-3, 1) = 1, which is outside.
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

// Alternates between the outer radius `ro` and the inner `ri`, giving 2n corners at steps of 180/n
// degrees, 36 for five points. Rows grow downwards, so the default of -90 degrees puts the first
// tip at the top.
std::vector<Vector2> Star(Vector2 c, float ro, float ri, int n, float rotDeg = -90) {
  std::vector<Vector2> pts;
  for (int i = 0; i < n * 2; ++i) {
    float a = (rotDeg + i * 180.f / n) * kPi / 180.f;
    float r = i % 2 ? ri : ro;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return pts;
}

// Rays from the centre of a w×w picture, alternating two colours, fading outwards.
void Rays(Painter& p, int w, Color a, Color b, int count) {
  // Each ray fills half of its slot and leaves the rest transparent: 18 rays have slots of 20
  // degrees and are 10 degrees wide. An odd count would put two rays of the same colour side by
  // side where the circle closes.
  Vector2 c{w * 0.5f, w * 0.5f};
  float r = w * 0.5f;
  for (int i = 0; i < count; ++i) {
    float a0 = (i * 360.f / count) * kPi / 180.f, a1 = ((i + 0.5f) * 360.f / count) * kPi / 180.f;
    p.Polygon({c, {c.x + std::cos(a0) * r, c.y + std::sin(a0) * r}, {c.x + std::cos(a1) * r, c.y + std::sin(a1) * r}},
              Paint::Flat(i % 2 ? a : b));
  }
  // Four stacked discs, with radii from 0.5 down to 0.2 of the picture's half width, overlap
  // towards the middle and so make the centre brightest.
  for (int i = 0; i < 4; ++i) p.Circle(c, r * (0.5f - i * 0.1f), Paint::Flat(Color(1, 1, 1, 0.1f)));
}

// A music note pair, a speaker, a phone: the switch icons of the settings popup.
void Notes(Painter& p) {
  // The beam comes first, so the stems and then the note heads cover its outline where they join.
  p.Polygon({{44, 28}, {104, 14}, {104, 30}, {44, 44}}, F(0xffffff), 5, kInk);
  p.RoundedRect(40, 30, 12, 64, 4, F(0xffffff), 5, kInk);
  p.RoundedRect(94, 16, 12, 64, 4, F(0xffffff), 5, kInk);
  p.Ellipse({34, 96}, 20, 15, F(0xffffff), 5, kInk);
  p.Ellipse({88, 82}, 20, 15, F(0xffffff), 5, kInk);
}
void Speaker(Painter& p) { p.Polygon({{14, 48}, {38, 48}, {70, 20}, {70, 108}, {38, 80}, {14, 80}}, F(0xffffff), 5, kInk); }
void Slash(Painter& p) {
  // The wider dark line goes first and shows as a rim on both sides of the red one.
  p.Line({18, 18}, {110, 110}, 20, kInk);
  p.Line({18, 18}, {110, 110}, 10, H(0xff4d4d));
}

// Squared distances to the nearest zero of `f` along one line (Felzenszwalb and Huttenlocher's
// lower envelope of parabolas), in place.
void DistanceLine(float* f, int n, int stride, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z) {
  // Scratch buffers belong to the caller, so a whole picture reuses the same memory. `n` must be
  // at least 1, since v[0] and z[1] are written whatever its value; z has one extra slot for the
  // end of the last interval.
  d.resize(static_cast<size_t>(n));
  v.resize(static_cast<size_t>(n));
  z.resize(static_cast<size_t>(n) + 1);
  auto F = [&](int q) { return f[static_cast<size_t>(q) * stride]; };
  // v[0..k] holds the positions of the parabolas on the envelope, from left to right, and parabola
  // v[i] is the lowest between z[i] and z[i + 1].
  int k = 0;
  v[0] = 0;
  z[0] = -1e30f;
  z[1] = 1e30f;
  for (int q = 1; q < n; ++q) {
    // Where the parabola at q crosses the last one kept. For zeros at 0 and 4 it is 16 / 8 = 2,
    // halfway between them.
    float s = ((F(q) + q * q) - (F(v[k]) + v[k] * v[k])) / (2.f * q - 2.f * v[k]);
    // A crossing at or before the start of the last parabola's interval means that one is nowhere
    // the lowest, so it is dropped and the crossing is taken with the one before. The first
    // parabola has nothing before it, hence the test on k.
    while (k > 0 && s <= z[k]) {
      --k;
      s = ((F(q) + q * q) - (F(v[k]) + v[k] * v[k])) / (2.f * q - 2.f * v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = 1e30f;
  }
  // Second pass: q and the intervals both ascend, so k only moves forward and the line costs
  // linear time.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = static_cast<float>((q - v[k]) * (q - v[k])) + F(v[k]);
  }
  // Copied back only now, because the pass above still reads values of `f` to the left and right
  // of the one it works on.
  for (int q = 0; q < n; ++q) f[static_cast<size_t>(q) * stride] = d[q];
}
// Columns first, then rows over their result, which adds up the squares of both directions. A zero
// 4 rows and 3 columns away gives 16 after the first pass and 9 + 16 = 25 after the second, a
// distance of 5.
void DistanceTransform(std::vector<float>& f, int w, int h) {
  std::vector<float> d, z;
  std::vector<int> v;
  for (int x = 0; x < w; ++x) DistanceLine(f.data() + x, h, w, d, v, z);
  for (int y = 0; y < h; ++y) DistanceLine(f.data() + static_cast<size_t>(y) * w, w, 1, d, v, z);
}

// Lettering from the UI font: a drop shadow, a thick outline and a vertical gradient fill with a
// gloss on the upper half. Its size follows from the run of text (known before it is painted);
// empty when no font can be opened (the font logs it).
struct Letters {
  const char* name;
  const char* text;
  int px;
  uint32_t top, bottom, outline;
  int ow;
  // Room on each side for the outline and its soft edge, which reaches half a pixel beyond `ow`;
  // the logo's 12 gives 18.
  int Pad() const { return ow + 6; }
  // How far the shadow falls, and also the height added below for it. The division is a
  // whole-number one: 11 gives 5 + 6 = 11.
  int Drop() const { return ow / 2 + 6; }
};

void PaintLettering(Bitmap& out, const Letters& l) {
  // The run is fetched again when the picture is painted, so a font that is not there by then
  // leaves the bitmap as it came.
  const Bitmap* run = Fonts::Available() ? Fonts::RunBitmap(l.text, true, l.px) : nullptr;
  if (!run) return;
  const int pad = l.Pad(), drop = l.Drop(), ow = l.ow;
  const int rw = run->width(), rh = run->height();
  const int w = out.width(), h = out.height();
  // A mismatch is logged and painting goes on. The loops below stay within `out` and `mask`
  // returns 0 outside the run, so a wrong size cuts the text but does not read or write out of
  // range.
  if (w != rw + 2 * pad || h != rh + 2 * pad + drop)
    LogError(std::string("UiArt: the lettering '") + l.name + "' came out another size than measured; it is clipped");
  // Coverage of the glyphs at a pixel of `out`, from 0 to 1, taken from the run's alpha byte after
  // removing the padding.
  auto mask = [&](int x, int y) -> float {
    x -= pad, y -= pad;
    if (x < 0 || y < 0 || x >= rw || y >= rh) return 0.f;
    return static_cast<float>(run->At(x, y) >> 24) / 255.f;
  };
  // The outline: every pixel within `ow` of the glyphs, from an exact distance transform, with
  // a one-pixel soft edge.
  std::vector<float> dist2(static_cast<size_t>(w) * h);
  // Pixels at least half covered become the zeros from which distances are measured; 1e20 stands
  // for far away and exceeds any squared distance in the picture.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dist2[static_cast<size_t>(y) * w + x] = mask(x, y) >= 0.5f ? 0.f : 1e20f;
  DistanceTransform(dist2, w, h);
  std::vector<float> grown(dist2.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      // For a width of 12, coverage is 1 up to a distance of 11.5, 0.5 at 12 and 0 from 12.5.
      // Taking the larger of this and the mask keeps glyph pixels too faint to count as zeros.
      grown[i] = std::max(mask(x, y), std::clamp(static_cast<float>(ow) + 0.5f - std::sqrt(dist2[i]), 0.f, 1.f));
    }
  Color ink = H(l.outline);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The shadow is the grown shape read `drop` rows higher. Blending it before the outline at
      // each pixel keeps it underneath, and one pass is enough because `grown` is not changed
      // here.
      if (y >= drop) out.Blend(x, y, Color(0, 0, 0, 0.45f), grown[static_cast<size_t>(y - drop) * w + x]);
      out.Blend(x, y, ink, grown[static_cast<size_t>(y) * w + x]);
    }
  Color c0 = H(l.top), c1 = H(l.bottom);
  for (int y = 0; y < h; ++y) {
    // The gradient spans the run's height without the padding; the clamp holds the end colours
    // above and below it.
    float t = std::clamp((y - pad) / std::max(1.f, static_cast<float>(rh)), 0.f, 1.f);
    Color fill = Color::Lerp(c0, c1, t);
    for (int x = 0; x < w; ++x) {
      float m = mask(x, y);
      if (m <= 0) continue;
      out.Blend(x, y, fill, m);
      // The gloss uses the same mask as the fill, so it stays inside the letters: for a run 100
      // rows high it covers rows 0 to 41.
      if (t < 0.42f) out.Blend(x, y, Color(1, 1, 1, 0.28f), m);
    }
  }
}

// RegisterRecipeTable finds these fields by name at compile time. Renaming `w`, `h` or `border`
// would still build but silently fall back to the recipe's default; pixels per unit and pivot are
// left to those defaults already.
struct Def {
  int w, h;
  float border;  // 9-slice inset, 0 for none
  std::function<void(Painter&, int, int)> paint;
};

// The painters ignore the size they are passed and use fixed coordinates for the width and height
// in their row, so changing a size means redrawing the shapes. For the 9-slice pieces the inset
// must also contain the rounded corners: the button's end at 3 + 38 = 41, within its 46.
const std::vector<std::pair<const char*, Def>>& Recipes() {
  static const std::vector<std::pair<const char*, Def>> table = {
      // ---------------------------------------------------------------- buttons, paper, ribbons
      {"ui_btn", {128, 128, 46, [](Painter& p, int, int) {
         // The lip: this darker shape reaches down to row 125 and the face painted over it ends at
         // 111, which leaves 14 rows showing.
         p.RoundedRect(3, 14, 122, 111, 38, Paint::Flat(Color(0.55f, 0.55f, 0.58f)), 5, kInk);
         p.RoundedRect(3, 3, 122, 108, 38, Paint::Vertical(Color(1, 1, 1), Color(0.84f, 0.84f, 0.86f), 3, 111), 5, kInk);
         p.RoundedRect(18, 12, 92, 34, 17, W(0.42f));
       }}},
      {"ui_btn_round", {128, 128, 0, [](Painter& p, int, int) {
         p.Circle({64, 70}, 57, Paint::Flat(Color(0.55f, 0.55f, 0.58f)), 5, kInk);
         p.Circle({64, 62}, 57, Paint::Vertical(Color(1, 1, 1), Color(0.84f, 0.84f, 0.86f), 6, 118), 5, kInk);
         p.Ellipse({64, 30}, 34, 14, W(0.4f));
       }}},
      {"ui_panel", {192, 192, 70, [](Painter& p, int, int) {
         p.RoundedRect(4, 14, 184, 174, 52, F(0x000000, 0.35f));
         p.RoundedRect(4, 4, 184, 176, 52, V(0xffd37a, 0xf0a33c, 4, 180), 6, kInk);
         p.RoundedRect(20, 20, 152, 144, 38, V(0xfffaf0, 0xffeccb, 20, 164), 4, H(0xc97a22));
       }}},
      {"ui_panel_blue", {192, 192, 70, [](Painter& p, int, int) {
         p.RoundedRect(4, 14, 184, 174, 52, F(0x000000, 0.35f));
         p.RoundedRect(4, 4, 184, 176, 52, V(0x8fb8ff, 0x4c74d8, 4, 180), 6, kInk);
         p.RoundedRect(20, 20, 152, 144, 38, V(0xf4f8ff, 0xdce7ff, 20, 164), 4, H(0x3f5fb8));
       }}},
      {"ui_paper_inset", {96, 96, 32, [](Painter& p, int, int) {
         p.RoundedRect(0, 0, 96, 96, 28, F(0x6b4a1e, 0.10f));
         p.RoundedRect(0, 0, 96, 10, 5, F(0x6b4a1e, 0.06f));
       }}},
      {"ui_ribbon", {256, 128, 62, [](Painter& p, int, int) {
         // Tails folded behind the band, notched at their ends.
         for (bool left : {true, false}) {
           // Mirrors x for the right tail, so 20 becomes 236 and both tails share one set of
           // points.
           auto X = [left](float x) { return left ? x : 256 - x; };
           p.Polygon({{X(0), 46}, {X(56), 46}, {X(56), 116}, {X(0), 116}, {X(20), 81}}, Paint::Flat(Color(0.68f, 0.68f, 0.7f)), 5, kInk);
           p.Polygon({{X(30), 98}, {X(56), 98}, {X(56), 116}}, Paint::Flat(Color(0.4f, 0.4f, 0.42f)), 3, kInk);
         }
         // Painted after the tails, so the band hides their inner ends and they seem to come from
         // behind it.
         p.RoundedRect(28, 12, 200, 88, 16, Paint::Vertical(Color(1, 1, 1), Color(0.82f, 0.82f, 0.84f), 12, 100), 5, kInk);
         p.RoundedRect(40, 20, 176, 22, 11, W(0.38f));
       }}},
      {"ui_pill", {96, 96, 46, [](Painter& p, int, int) {
         // The rim is translucent white instead of ink, so a tint colours it along with the face.
         p.RoundedRect(2, 2, 92, 92, 44, Paint::Flat(Color(1, 1, 1)), 4, Color(1, 1, 1, 0.5f));
       }}},
      {"ui_card", {160, 160, 58, [](Painter& p, int, int) {
         p.RoundedRect(4, 14, 152, 144, 40, F(0x000000, 0.35f));
         p.RoundedRect(4, 4, 152, 146, 40, Paint::Vertical(Color(1, 1, 1), Color(0.88f, 0.88f, 0.9f), 4, 150), 6, kInk);
       }}},
      {"ui_glow", {128, 128, 0, [](Painter& p, int, int) {
         // Fifteen discs, with radii from 62 down to 6, overlap more and more towards the centre.
         // At 0.06 each they build up to 1 - 0.94^15, about 0.6, in the middle.
         for (int r = 62; r > 4; r -= 4) p.Circle({64, 64}, static_cast<float>(r), W(0.06f));
       }}},
      // ---------------------------------------------------------------- the home screen
      {"ui_lock_veil", {160, 160, 58, [](Painter& p, int, int) {
         // Same rectangle, corner radius and inset as the face of "ui_card", so the veil covers a
         // card exactly when both are stretched to one size. Change them together.
         p.RoundedRect(4, 4, 152, 146, 40, F(0x120c2c, 0.7f));
       }}},
      // ---------------------------------------------------------------- icons (128 px)
      {"icon_close_white", {128, 128, 0, [](Painter& p, int, int) {
         // Both dark strokes come before both white ones; otherwise the second stroke's rim would
         // cut through the first where they cross.
         p.Line({36, 36}, {92, 92}, 30, kInk);
         p.Line({92, 36}, {36, 92}, 30, kInk);
         p.Line({36, 36}, {92, 92}, 17, H(0xffffff));
         p.Line({92, 36}, {36, 92}, 17, H(0xffffff));
       }}},
      {"icon_check", {128, 128, 0, [](Painter& p, int, int) {
         p.Line({22, 66}, {52, 96}, 30, kInk);
         p.Line({52, 96}, {108, 32}, 30, kInk);
         p.Line({22, 66}, {52, 96}, 17, H(0xffffff));
         p.Line({52, 96}, {108, 32}, 17, H(0xffffff));
       }}},
      {"icon_play", {128, 128, 0, [](Painter& p, int, int) { p.Polygon({{36, 18}, {110, 64}, {36, 110}}, F(0xffffff), 6, kInk); }}},
      {"icon_home", {128, 128, 0, [](Painter& p, int, int) {
         p.Polygon({{64, 10}, {120, 62}, {104, 62}, {104, 116}, {24, 116}, {24, 62}, {8, 62}}, F(0xffffff), 6, kInk);
         p.RoundedRect(52, 78, 24, 38, 4, F(0x5a6bd8), 4, kInk);
       }}},
      {"icon_music_on", {128, 128, 0, [](Painter& p, int, int) { Notes(p); }}},
      {"icon_music_off", {128, 128, 0, [](Painter& p, int, int) {
         Notes(p);
         Slash(p);
       }}},
      {"icon_sound_on", {128, 128, 0, [](Painter& p, int, int) {
         Speaker(p);
         // Two sound waves: rings cut to their right half.
         auto arc = [](float x, float y, float r) {
           // The absolute value turns the disc into a ring reaching 4 to either side of `r`; the
           // max on the next line then keeps only what lies right of x = 78.
           float d = std::fabs(Painter::SdCircle(x, y, {70, 64}, r)) - 4;
           return std::max(d, 78 - x);
         };
         // Fill and stroke take the same distance function, so the outline follows the cut ends
         // too. The box has to enclose the shape: the outer wave reaches x = 70 + 46 + 4 = 120,
         // within 128.
         p.Fill([&](float x, float y) { return Union(arc(x, y, 26), arc(x, y, 46)); }, 70, 10, 128, 118, F(0xffffff));
         p.Stroke([&](float x, float y) { return Union(arc(x, y, 26), arc(x, y, 46)); }, 70, 10, 128, 118, 3, kInk);
       }}},
      {"icon_sound_off", {128, 128, 0, [](Painter& p, int, int) {
         Speaker(p);
         p.Line({84, 44}, {116, 84}, 22, kInk);
         p.Line({116, 44}, {84, 84}, 22, kInk);
         p.Line({84, 44}, {116, 84}, 11, H(0xff4d4d));
         p.Line({116, 44}, {84, 84}, 11, H(0xff4d4d));
       }}},
      {"icon_vibrate", {128, 128, 0, [](Painter& p, int, int) {
         p.RoundedRect(40, 12, 48, 104, 12, F(0xffffff), 5, kInk);
         p.RoundedRect(48, 24, 32, 70, 4, F(0x5a6bd8));
         // The sign mirrors the zigzag: it starts at x 24 on the left and 104 on the right, and
         // its bends point away from the phone.
         for (float s : {-1.f, 1.f}) {
           float x = 64 + s * 40;
           p.Line({x, 40}, {x + s * 8, 52}, 7, kInk);
           p.Line({x + s * 8, 52}, {x, 64}, 7, kInk);
           p.Line({x, 64}, {x + s * 8, 76}, 7, kInk);
           p.Line({x + s * 8, 76}, {x, 88}, 7, kInk);
         }
       }}},
      {"icon_spin", {128, 128, 0, [](Painter& p, int, int) {
         const uint32_t cols[] = {0xff5a5f, 0xffc93c, 0x3fc24e, 0x4b8cf0, 0x9b59f0, 0xff8a3c};
         Vector2 c{64, 68};
         for (int i = 0; i < 6; ++i) {
           float a0 = i * 60.f * kPi / 180.f, a1 = (i + 1) * 60.f * kPi / 180.f;
           std::vector<Vector2> pts{c};
           // Eight steps of 7.5 degrees approximate the arc. Including both ends makes
           // neighbouring sectors share an edge, and the ring painted afterwards hides the
           // straight outer sides.
           for (int k = 0; k <= 8; ++k) {
             float a = a0 + (a1 - a0) * k / 8.f;
             pts.push_back({c.x + std::cos(a) * 52, c.y + std::sin(a) * 52});
           }
           p.Polygon(pts, F(cols[i]));
         }
         p.Ring(c, 54, 7, kInk);
         p.Circle(c, 12, F(0xffffff), 4, kInk);
         p.Polygon({{52, 4}, {76, 4}, {64, 26}}, F(0xffffff), 4, kInk);
       }}},
      {"icon_shop", {128, 128, 0, [](Painter& p, int, int) {
         // A striped shirt: the skins the player can wear.
         std::vector<Vector2> shirt{{40, 14}, {54, 22}, {74, 22}, {88, 14}, {122, 40}, {104, 62}, {94, 54}, {94, 116}, {34, 116}, {34, 54}, {24, 62}, {6, 40}};
         p.Polygon(shirt, V(0xff8a5c, 0xe0483a, 14, 116), 0);
         for (float y = 64; y < 112; y += 20) p.RoundedRect(34, y, 60, 8, 0, F(0xffffff, 0.6f));
         // The outline is a separate pass with a transparent fill, so it lies over the ends of the
         // stripes instead of being crossed by them.
         p.Polygon(shirt, Paint::Flat(Color(0, 0, 0, 0)), 6, kInk);
       }}},
      {"icon_speed_boost", {128, 128, 0, [](Painter& p, int, int) {
         // A winged sneaker.
         p.Polygon({{60, 40}, {98, 30}, {122, 16}, {112, 44}, {92, 58}}, F(0xffffff), 5, kInk);
         p.Polygon({{30, 40}, {58, 40}, {66, 70}, {104, 82}, {116, 100}, {110, 110}, {22, 110}, {20, 72}}, V(0x5ee0ff, 0x1e8ce0, 40, 110), 5, kInk);
         p.RoundedRect(20, 100, 96, 12, 6, F(0xffffff), 4, kInk);
         for (int i = 0; i < 3; ++i) p.Line({2, 56 + i * 16.f}, {16, 56 + i * 16.f}, 6, H(0xffffff));
       }}},
      {"icon_shield_boost", {128, 128, 0, [](Painter& p, int, int) {
         std::vector<Vector2> sh{{64, 8}, {114, 26}, {110, 70}, {64, 120}, {18, 70}, {14, 26}};
         p.Polygon(sh, V(0x8ff0a6, 0x22a84a, 8, 120), 6, kInk);
         p.Polygon({{64, 22}, {100, 35}, {97, 68}, {64, 104}}, W(0.25f));
         p.Polygon(Star({64, 62}, 26, 11, 5), V(0xfff6b0, 0xffc21a, 36, 88), 4, kInk);
       }}},
      // ---------------------------------------------------------------- popup pictures
      {"ui_chest", {256, 224, 0, [](Painter& p, int, int) {
         for (int i = 0; i < 6; ++i) p.Ellipse({128, 120}, 126 - i * 14.f, 100 - i * 11.f, Paint::Flat(Color(1, 0.9f, 0.4f, 0.06f)));
         // Coins spilling over the rim.
         p.Ellipse({128, 96}, 86, 26, V(0xffe27a, 0xf2a900, 70, 122), 4, H(0x9a5b00));
         // Painted before the box, which starts at row 100 and hides the lower part of the heap,
         // so the coins seem to lie inside.
         for (Vector2 c : {Vector2{88, 82}, Vector2{128, 74}, Vector2{168, 84}, Vector2{108, 64}, Vector2{150, 62}})
           p.Circle(c, 18, V(0xfff0a0, 0xf2a900, c.y - 18, c.y + 18), 3.5f, H(0x9a5b00));
         p.RoundedRect(36, 100, 184, 104, 16, V(0xb8743a, 0x7a4520, 100, 204), 6, kInk);
         p.RoundedRect(36, 100, 184, 26, 10, V(0xd08a4a, 0xa0602c, 100, 126), 5, kInk);
         for (float x : {64.f, 176.f}) p.RoundedRect(x, 100, 18, 104, 4, V(0xffd24a, 0xc98a00, 100, 204), 4, kInk);
         p.RoundedRect(110, 122, 36, 44, 8, V(0xffe27a, 0xd99a00, 122, 166), 4, kInk);
         p.Circle({128, 140}, 6, F(0x5a3400));
         for (Vector2 c : {Vector2{40, 40}, Vector2{214, 36}, Vector2{228, 120}})
           p.Polygon(Star(c, 14, 5, 4, 0), W(0.9f));
       }}},
      {"ui_broken_heart", {224, 224, 0, [](Painter& p, int, int) {
         // Two discs make the lobes and a triangle the point. Subtracting 3 from the triangle's
         // distance grows it by 3 pixels and rounds its corners.
         auto heart = [](float x, float y) {
           float a = Painter::SdCircle(x, y, {74, 84}, 52), b = Painter::SdCircle(x, y, {150, 84}, 52);
           float t = Painter::SdPolygon(x, y, {{26, 104}, {198, 104}, {112, 206}});
           return Union(Union(a, b), t - 3);
         };
         auto crack = [](float x, float y) { return Painter::SdPolygon(x, y, {{104, 30}, {122, 30}, {102, 88}, {128, 118}, {106, 210}, {94, 210}, {110, 120}, {84, 86}}); };
         // The crack runs from above the notch down past the tip, so the heart falls into two
         // pieces; the stroke uses the same shape and outlines the break as well.
         auto s = [&](float x, float y) { return Cut(heart(x, y), crack(x, y)); };
         p.Fill(s, 10, 20, 214, 214, V(0xff8a9a, 0xc8183a, 24, 210));
         p.Stroke(s, 10, 20, 214, 214, 6, kInk);
         p.Ellipse({70, 62}, 22, 12, W(0.45f));
       }}},
      {"ui_stopwatch", {224, 224, 0, [](Painter& p, int, int) {
         p.RoundedRect(92, 6, 40, 30, 8, V(0xffd24a, 0xd08a00, 6, 36), 5, kInk);
         p.Circle({112, 124}, 92, V(0xffffff, 0xdfe6f2, 32, 216), 8, kInk);
         p.Ring({112, 124}, 74, 8, H(0x4b8cf0));
         for (int i = 0; i < 12; ++i) {
           // Ticks are 30 degrees apart, each running outwards from radius 62 to 70.
           float a = i * 30.f * kPi / 180.f;
           p.Line({112 + std::cos(a) * 62, 124 + std::sin(a) * 62}, {112 + std::cos(a) * 70, 124 + std::sin(a) * 70}, 5, kInk);
         }
       }}},
      {"ui_coffee", {224, 224, 0, [](Painter& p, int, int) {
         for (float x : {84.f, 112.f, 140.f}) {
           p.Line({x, 70}, {x + 10, 48}, 9, H(0xffffff, 0.75f));
           p.Line({x + 10, 48}, {x, 24}, 9, H(0xffffff, 0.75f));
         }
         // The handle is a full ring painted before the cup, which covers the part of it that
         // falls inside.
         p.Ring({170, 132}, 26, 14, kInk);
         p.Ring({170, 132}, 26, 7, H(0xffffff));
         p.RoundedRect(48, 84, 128, 112, 26, V(0xffffff, 0xd8dee8, 84, 196), 6, kInk);
         p.RoundedRect(48, 84, 128, 24, 10, F(0x7a4520), 5, kInk);
         p.Ellipse({112, 206}, 88, 12, F(0x000000, 0.25f));
       }}},
      {"ui_hardhat", {224, 224, 0, [](Painter& p, int, int) {
         p.RoundedRect(14, 140, 196, 34, 17, V(0xffd24a, 0xe09a00, 140, 174), 6, kInk);
         // Intersects the circle with the half plane above row 150, the circle's centre, which
         // leaves the upper half disc. It overlaps the brim painted before it.
         auto dome = [](float x, float y) { return std::max(Painter::SdCircle(x, y, {112, 150}, 84), y - 150); };
         p.Fill(dome, 20, 60, 204, 152, V(0xffe27a, 0xf0a800, 60, 150));
         p.Stroke(dome, 20, 60, 204, 152, 6, kInk);
         p.RoundedRect(98, 60, 28, 90, 8, F(0xffffff, 0.35f));
         p.Ellipse({76, 96}, 18, 10, W(0.4f));
       }}},
  };
  return table;
}

// Big pictures painted straight into their bitmaps: a per-pixel pass for the soft backgrounds,
// then shapes on top. Registered to be painted when first shown.
void VerticalGradient(Bitmap& b, Color top, Color bottom) {
  const int w = b.width(), h = b.height();
  for (int y = 0; y < h; ++y) {
    // Packed once per row. Dividing by h - 1 lets the last row reach `bottom` exactly, and the max
    // avoids a division by zero in a picture one row high. Set overwrites, so this has to come
    // before anything that blends.
    uint32_t c = Bitmap::Pack(Color::Lerp(top, bottom, static_cast<float>(y) / std::max(1, h - 1)));
    for (int x = 0; x < w; ++x) b.Set(x, y, c);
  }
}
// A soft elliptic light: alpha falls off with the square of the distance from the centre.
void SoftLight(Bitmap& b, Vector2 c, float rx, float ry, Color col) {
  // Only the light's bounding box is visited, clipped to the bitmap, so the centre may lie near or
  // beyond an edge. Both radii must be above zero, as they divide below.
  const int x0 = std::max(0, static_cast<int>(c.x - rx)), x1 = std::min(b.width(), static_cast<int>(c.x + rx) + 1);
  const int y0 = std::max(0, static_cast<int>(c.y - ry)), y1 = std::min(b.height(), static_cast<int>(c.y + ry) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float dx = (x - c.x) / rx, dy = (y - c.y) / ry, d = dx * dx + dy * dy;
      // d is the squared distance as a fraction of the radius: halfway out it is 0.25 and the
      // light has 0.75 * 0.75, about 0.56, of its strength.
      if (d < 1) b.Blend(x, y, col, (1 - d) * (1 - d));
    }
}

void HomeBackground(Bitmap& b, Painter& p) {
  const float w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
  VerticalGradient(b, H(0x35257a), H(0x120c2c));
  SoftLight(b, {w * 0.5f, h * 0.37f}, w * 0.55f, h * 0.5f, Color(0.6f, 0.45f, 1, 0.35f));
  // Faint loot drifting in the dark: coins and gems at fixed places.
  uint32_t s = 12345;
  // A small generator with a fixed seed, so the picture comes out the same each time. One extra
  // call would shift all the loot after it.
  auto rnd = [&s] {
    s = s * 1103515245u + 12345u;
    return static_cast<float>((s >> 8) & 0xffff) / 65535.f;
  };
  for (int i = 0; i < 26; ++i) {
    // The braces fix the order of the two calls, x before y; function arguments would not
    // guarantee that.
    Vector2 c{rnd() * w, rnd() * h * 0.75f};
    float r = 6 + rnd() * 12;
    if (i % 3) p.Circle(c, r, Paint::Flat(Color(1, 0.85f, 0.3f, 0.10f)));
    else p.Polygon({{c.x, c.y - r}, {c.x + r * 0.8f, c.y}, {c.x, c.y + r}, {c.x - r * 0.8f, c.y}}, Paint::Flat(Color(0.5f, 0.9f, 1, 0.10f)));
  }
  // A night skyline along the bottom with a few lit windows.
  float x = 0;
  uint32_t k = 777;
  while (x < w) {
    // Separate from the loot's generator, so changing one leaves the other's layout alone.
    // Buildings come out 50 to 119 wide and 60 to 169 high, and since the width is never 0 the
    // loop ends.
    k = k * 1664525u + 1013904223u;
    float bw = 50.f + static_cast<float>((k >> 10) % 70), bh = 60.f + static_cast<float>((k >> 16) % 110);
    // The extra 10 rows push the lower rounded corners below the picture, so the buildings meet
    // its edge squarely.
    p.RoundedRect(x, h - bh, bw - 4, bh + 10, 4, F(0x0b0820));
    // Windows sit on a grid of 18 by 22 pixels. Mixing the position with this building's `k`
    // lights about one in five, in a different pattern for each value.
    for (float wy = h - bh + 14; wy < h - 16; wy += 22)
      for (float wx = x + 10; wx < x + bw - 18; wx += 18)
        if (((static_cast<uint32_t>(wx * 7 + wy * 13) ^ k) % 5) == 0) p.RoundedRect(wx, wy, 8, 10, 2, F(0xffd56a, 0.55f));
    x += bw;
  }
}

// One half of the vault door; `lower` has its seam (hazard stripes, half of the wheel) on top.
void DoorHalf(Bitmap& b, Painter& p, bool lower) {
  const float fw = static_cast<float>(b.width()), fh = static_cast<float>(b.height());
  // Lets both halves share one set of coordinates. In a picture 288 high, 40 from the seam is row
  // 40 in the lower half and row 248 in the upper.
  auto Y = [lower, fh](float y) { return lower ? y : fh - y; };  // y measured from the seam
  // Both gradients have the same colour at the seam, so the closed door shows no step in shade
  // there.
  VerticalGradient(b, lower ? H(0x6c7a8e) : H(0x4a5566), lower ? H(0x313946) : H(0x6c7a8e));
  for (float x = 128; x < fw; x += 256) p.Line({x, Y(40)}, {x, Y(fh)}, 4, H(0x262c36, 0.6f));
  for (float x = 24; x < fw; x += 64) p.Circle({x, Y(fh - 22)}, 6, F(0x9aa6b6), 2, H(0x1f242c));
  // Y runs backwards for the upper half, so the two rows are sorted to give the rectangle its top
  // edge: 0 and 40 below, 248 and 288 above.
  float s0 = std::min(Y(0), Y(40)), s1 = std::max(Y(0), Y(40));
  p.RoundedRect(0, s0, fw, 40, 0, F(0xffc21a));
  // Starts left of the picture so that slanted stripes also fill its edge. The halves mirror each
  // other about the seam, where the stripes meet at the same x.
  for (float x = -40; x < fw; x += 56) p.Polygon({{x, Y(40)}, {x + 28, Y(40)}, {x + 56, Y(0)}, {x + 28, Y(0)}}, F(0x1b1b1b));
  p.Line({0, lower ? s1 : s0}, {fw, lower ? s1 : s0}, 5, kInk);
  // The wheel's centre lies on the seam, so each picture holds only half of it and the two join
  // when the door closes.
  Vector2 c{fw * 0.5f, Y(0)};
  p.Circle(c, 118, F(0x8894a6), 7, kInk);
  p.Circle(c, 78, F(0x6b7686), 6, kInk);
  // Spokes at 45, 90 and 135 degrees, flipped for the upper half so that they point into its own
  // picture. None is drawn along the seam itself.
  for (int i = 1; i < 4; ++i) {
    float a = i * 45.f * kPi / 180.f, dy = std::sin(a) * 112 * (lower ? 1.f : -1.f);
    p.Line(c, {c.x + std::cos(a) * 112, c.y + dy}, 14, kInk);
    // The light line follows the dark one's direction but stops at 110 instead of 112; dy is
    // scaled by the same ratio to keep the angle.
    p.Line(c, {c.x + std::cos(a) * 110, c.y + dy * 110 / 112}, 7, H(0xc9d2de));
  }
  p.Circle(c, 30, F(0xffc21a), 5, kInk);
}

struct Picture {
  const char* name;
  int w, h;
  // Gets the bitmap for per-pixel work and a Painter on that same bitmap for shapes, so the order
  // of calls decides what ends up on top.
  std::function<void(Bitmap&, Painter&)> paint;
};
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> table = {
      {"ui_home_bg", 960, 540, HomeBackground},
      {"door_down", 1024, 288, [](Bitmap& b, Painter& p) { DoorHalf(b, p, true); }},
      {"door_up", 1024, 288, [](Bitmap& b, Painter& p) { DoorHalf(b, p, false); }},
      {"door_flash_win", 320, 320, [](Bitmap& b, Painter& p) {
         Rays(p, b.width(), Color(1, 0.86f, 0.3f, 0.55f), Color(1, 0.96f, 0.7f, 0.25f), 18);
       }},
      {"door_flash_lose", 320, 320, [](Bitmap& b, Painter& p) {
         Rays(p, b.width(), Color(0.9f, 0.15f, 0.2f, 0.55f), Color(0.3f, 0.05f, 0.1f, 0.35f), 18);
       }},
  };
  return table;
}

// Lettered pictures: name, text, size in pixels, gradient top and bottom, outline colour and width.
const Letters kLetters[] = {
    {"ui_logo", "LOOT RUN", 136, 0xfff27a, 0xffa41c, 0x2a1452, 12},
    {"door_txt_win", "YOU WIN!", 128, 0xfff7b0, 0xffb81c, 0x4a2400, 11},
    {"door_txt_lose", "BUSTED!", 128, 0xffb0b0, 0xe8283a, 0x3a0610, 11},
};
}  // namespace

// Registers the recipes, then the pictures, then the lettering. Lettering is measured here, so the
// font has to be available at this call; a later one returns at once and does not measure again.
void RegisterUiArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRecipeTable(Recipes());
  for (const Picture& pic : Pictures()) {
    // The painter function is copied into the closure, and the Painter is made only when there is
    // a bitmap to paint.
    Sprites::AddPicture(pic.name, pic.w, pic.h, [paint = pic.paint](Bitmap& b) {
      Painter p(b);
      paint(b, p);
    });
  }
  for (const Letters& l : kLetters) {
    const auto run = Fonts::Available() ? Fonts::RunSize(l.text, true, l.px) : std::pair{0, 0};
    if (run.first <= 0 || run.second <= 0) {
      // The name is registered even so, which keeps it in step with UiArtNames, where it is listed
      // with or without a font.
      Sprites::AddPicture(l.name, 8, 8, nullptr);  // no font: an empty picture
      continue;
    }
    // Must use the same sum as the check in PaintLettering. For the logo's outline of 12, a run of
    // 500 by 100 needs 500 + 36 = 536 by 100 + 36 + 12 = 148.
    Sprites::AddPicture(l.name, run.first + 2 * l.Pad(), run.second + 2 * l.Pad() + l.Drop(),
                        [l](Bitmap& b) { PaintLettering(b, l); });
  }
}

// Reads the same three tables in the order RegisterUiArt goes through them, and works whether or
// not that has run.
std::vector<std::string> UiArtNames() {
  std::vector<std::string> out = RecipeTableNames(Recipes());
  for (const Picture& pic : Pictures()) out.push_back(pic.name);
  for (const Letters& l : kLetters) out.push_back(l.name);
  return out;
}
