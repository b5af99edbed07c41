/*
 * Draws small scenes in a headless engine and compares pixels of the finished frame with the
 * colours that sorting, lighting, image fills and sliced sprites should give. With the camera's
 * default size of 5 the view is 10 units high, so on the 1280×720 frame a unit is 72 px and the
 * world origin lies at pixel (640, 360); sample points are worked out from that. At() reads the
 * pixels kept by the last Draw(), so each change to a scene needs a new Draw() before it is
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderFixture.h"

namespace {
// The size is half the height of the view. The black background means that whatever is not painted
// reads as zero in each colour channel.
GameObject* Camera2D(float size = 5) {
  GameObject* g = GameObject::Create("Cam");
  g->tag = "MainCamera";
  auto* c = g->AddComponent<Camera>();
  c->orthographicSize = size;
  c->backgroundColor = Color::black();
  return g;
}
// The square is 2 units wide and centred on its position, so it reaches 1 unit, or 72 px, to each
// side. With a parent the position is relative to it.
GameObject* Square(const char* name, Color c, Vector2 pos, int order, Transform* parent = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  auto* sr = g->AddComponent<SpriteRenderer>(Sprites::Get("white"));
  sr->color = c;
  sr->size = {2, 2};
  sr->sortingOrder = order;
  return g;
}
// Compares colour and ignores alpha. The default tolerance is just under 8 of 255 steps, and a NaN
// channel counts as not near because its comparison is false.
bool Near(Color a, Color b, float tol = 0.03f) {
  return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}
}  // namespace

using Render = RenderFixture;

TEST_F(Render, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
  Camera2D();
  // Created first on purpose: if creation order decided, the blue square would cover it.
  Square("Front", Color::red(), {0, 0}, 5);
  Square("Back", Color(0, 0, 1), {0.5f, 0}, -5);
  Draw();
  EXPECT_TRUE(Near(At(640, 360), Color::red()));
  // Where only the back square reaches, it shows.
  EXPECT_TRUE(Near(At(640 + 72 * 1.3f, 360), Color(0, 0, 1)));
}

TEST_F(Render, SortingGroupPlacesItsMembersAsOneUnit) {
  Camera2D();
  // A group at order 10 with a member at order -100 still lies above a loose sprite at order 5.
  GameObject* rig = GameObject::Create("Rig");
  rig->AddComponent<SortingGroup>()->sortingOrder = 10;
  Square("Part", Color::green(), {0, 0}, -100, &rig->transform());
  Square("Loose", Color::red(), {0, 0}, 5);
  // The list runs from bottom to top, so back() is the one drawn last. Without the group, order
  // -100 would put Part below Loose at 5.
  auto order = RenderModule::SortedWorldDrawables();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order.back()->name(), "Part");
  Draw();
  EXPECT_TRUE(Near(At(640, 360), Color(0, 1, 0)));
}

TEST_F(Render, DarkMapIsDarkExceptASoftCircleAroundThePointLight) {
  Camera2D();
  GameObject* floor = Square("Floor", Color::white(), {0, 0}, 0);
  // Larger than the view of about 17.8 by 10 units, so each sample lands on white floor and its
  // brightness is the light itself.
  floor->GetComponent<SpriteRenderer>()->size = {40, 40};
  GameObject::Create("Global")->AddComponent<Light2D>(Light2D::Type::Global)->intensity = 0.1f;
  GameObject* spot = GameObject::Create("Spot");
  auto* l = spot->AddComponent<Light2D>(Light2D::Type::Point);
  l->pointLightInnerRadius = 1;
  l->pointLightOuterRadius = 3;
  Draw();
  const float ppu = 72;  // 720 px over 10 units
  // The samples lie at 0, 0.8, 2 and 5 units: two within the inner radius of 1, one halfway to the
  // outer radius of 3 and one beyond it.
  Color centre = At(640, 360), inner = At(640 + 0.8f * ppu, 360), mid = At(640 + 2 * ppu, 360), far = At(640 + 5 * ppu, 360);
  EXPECT_GT(centre.r, 0.95f);
  EXPECT_GT(inner.r, 0.95f);
  EXPECT_LT(far.r, 0.15f);
  EXPECT_GT(mid.r, far.r + 0.2f);  // the falloff between the radii
  EXPECT_LT(mid.r, centre.r - 0.2f);
  // The light computed for a world point must agree with what was drawn there; 5 units out just
  // the ambient 0.1 is left.
  EXPECT_NEAR(Light2D::LightAt({5, 0}).r, 0.1f, 0.01f);

  // Without a global light the map is bright.
  GameObject::Find("Global")->SetActive(false);
  Draw();
  // The spot ends at 3 units, so this brightness comes from the full ambient light used when no
  // global light is active.
  EXPECT_GT(At(640 + 5 * ppu, 360).r, 0.95f);
}

// Every pixel of a lit floor is the floor's colour times the light there: coloured ambient, two
// overlapping spots (their sum clamps) and one spot hanging off the corner of the screen.
TEST_F(Render, LightLayerMatchesTheLightAtEveryPixel) {
  Camera2D();
  const Color floorColor{0.8f, 0.6f, 0.4f};
  GameObject* floor = Square("Floor", floorColor, {0, 0}, 0);
  floor->GetComponent<SpriteRenderer>()->size = {40, 40};
  auto* global = GameObject::Create("Global")->AddComponent<Light2D>(Light2D::Type::Global);
  // Colour times intensity gives an ambient light of 0.2, 0.12 and 0.36.
  global->color = {0.5f, 0.3f, 0.9f};
  global->intensity = 0.4f;
  // The third spot sits at (8.5, 4.7) with an outer radius of 1.5, while the view ends at about
  // 8.89 and 5, so it runs over both the right and the top edge.
  struct Spot {
    Vector2 at;
    float in, out, intensity;
    Color color;
  } spots[] = {{{0, 0}, 1, 3, 0.8f, Color::white()},
               {{2, 0.5f}, 0.5f, 2, 1, {1, 0.5f, 0.2f}},
               {{8.5f, 4.7f}, 0.2f, 1.5f, 0.7f, {0.2f, 1, 0.4f}}};
  for (const Spot& sp : spots) {
    GameObject* g = GameObject::Create("Spot");
    g->transform().localPosition = sp.at;
    auto* l = g->AddComponent<Light2D>(Light2D::Type::Point);
    l->pointLightInnerRadius = sp.in, l->pointLightOuterRadius = sp.out;
    l->intensity = sp.intensity, l->color = sp.color;
  }
  Draw();
  const int w = platform->device()->width(), h = platform->device()->height();
  const float ppu = h / 10.f;
  int checked = 0;
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 5) {
      // Converts a pixel's centre to world units; rows count down from the top, so y is flipped.
      // Pixel (0, 0) becomes about (-8.88, 4.99).
      Vector2 world{(x + 0.5f - w * 0.5f) / ppu, (h * 0.5f - (y + 0.5f)) / ppu};
      Color want = floorColor * Light2D::LightAt(world);
      Color got = Bitmap::Unpack(pixels[static_cast<size_t>(y) * w + x]);
      // Allows a difference of three byte steps in each channel for rounding.
      ASSERT_TRUE(Near(got, want, 3.5f / 255)) << "pixel " << x << "," << y << ": " << got.r << " " << got.g << " "
                                               << got.b << " want " << want.r << " " << want.g << " " << want.b;
      ++checked;
    }
  // Steps of 7 and 5 over 1280×720 give 103 rows of 256 samples, 26368 in all; the check fails if
  // the loops cover much less of the frame.
  EXPECT_GT(checked, 20000);

  // A window's way (a layer texture of vertex-coloured rings) gives the same picture.
  auto* sdl = dynamic_cast<SdlRenderDevice*>(platform->device());
  ASSERT_NE(sdl, nullptr);
  // A copy, because the next Draw() overwrites the pixels.
  std::vector<uint32_t> direct = pixels;
  sdl->lightOnSurface = false;
  Draw();
  // Largest difference over the three colour bytes of all pixels; alpha, in the top byte, is left
  // out.
  int worst = 0;
  for (size_t i = 0; i < pixels.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      worst = std::max(worst, std::abs(static_cast<int>((pixels[i] >> shift) & 0xff) - static_cast<int>((direct[i] >> shift) & 0xff)));
  // The tolerance is wider than for the direct way, since rings with colours interpolated between
  // their vertices only approximate the falloff.
  EXPECT_LE(worst, 8);
}

// Lights set to nonsense (as a broken map file could) draw a frame all the same; a sane spot
// beside them still lights its floor.
TEST_F(Render, LightsWithNonFiniteValuesStillDrawAFrame) {
  Camera2D();
  GameObject* floor = Square("Floor", Color::white(), {0, 0}, 0);
  floor->GetComponent<SpriteRenderer>()->size = {40, 40};
  GameObject::Create("Global")->AddComponent<Light2D>(Light2D::Type::Global)->intensity = 0.1f;
  GameObject* sane = GameObject::Create("Sane");
  sane->transform().localPosition = Vector2{-5, 0};
  sane->AddComponent<Light2D>(Light2D::Type::Point);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  // The rows cover a NaN intensity, infinite, negative and NaN radii, positions that are not
  // finite, an extreme intensity with a broken colour, and a very distant spot whose radius still
  // takes in the whole screen.
  struct Odd {
    Vector2 at;
    float in, out, intensity;
    Color color;
  } cases[] = {{{2, 0}, 1, 3, nan, Color::white()},   {{2, 0}, 1, inf, 1, Color::white()},
               {{2, 0}, -5, -1, 1, Color::white()},   {{nan, 0}, 1, 3, 1, Color::white()},
               {{2, inf}, 1, 3, 1, Color::white()},   {{2, 0}, 1, 3, 1e30f, {nan, -1, inf}},
               {{2, 0}, nan, nan, 1, Color::white()}, {{1e9f, -1e9f}, 0, 1e10f, 1, Color::white()}};
  for (const Odd& o : cases) {
    GameObject* g = GameObject::Create("Odd");
    g->transform().localPosition = o.at;
    auto* l = g->AddComponent<Light2D>(Light2D::Type::Point);
    l->pointLightInnerRadius = o.in, l->pointLightOuterRadius = o.out;
    l->intensity = o.intensity, l->color = o.color;
    Draw();
    // Samples the centre of the sane spot at (-5, 0). An odd light may brighten it, but must
    // neither darken it nor turn it into NaN.
    EXPECT_GT(At(640 - 5 * 72, 360).r, 0.95f) << o.at.x << " " << o.in << " " << o.out << " " << o.intensity;
    // Each odd light goes before the next is added, so a failure belongs to the single row that is
    // printed.
    Destroy(g);
    Tick();
  }
}

TEST_F(Render, TheBuiltInRecipeIsPaintedAndUnknownNamesGetAPlaceholder) {
  for (const std::string& n : Sprites::Names()) {
    const Sprite* s = Sprites::Get(n);
    ASSERT_NE(s, nullptr) << n;
    int painted = 0;
    // Counts pixels whose alpha byte is above 8, so faint traces do not pass for a painted sprite.
    for (int i = 0; i < s->bitmap->width() * s->bitmap->height(); ++i) painted += (s->bitmap->data()[i] >> 24) > 8;
    EXPECT_GT(painted, 20) << n << " is empty";
  }
  LogCapture logs;
  // An unknown name gives a usable sprite and not null, and the warning carries the name that was
  // asked for.
  EXPECT_EQ(Sprites::Get("no_such_sprite")->name, "missing");
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "no_such_sprite"));
}

TEST_F(Render, ImageFillAmountCoversTheMatchingShare) {
  GameObject* c = GameObject::Create("Canvas");
  c->AddComponent<Canvas>();
  struct Case {
    Image::FillMethod method;
    float amount;
  };
  for (Case k : {Case{Image::FillMethod::Horizontal, 0.25f}, Case{Image::FillMethod::Horizontal, 0.8f},
                 Case{Image::FillMethod::Vertical, 0.5f}, Case{Image::FillMethod::Radial360, 0.25f},
                 Case{Image::FillMethod::Radial360, 0.9f}}) {
    GameObject* g = GameObject::Create("Fill", &c->transform());
    // The 120 canvas units come out as 80 px, which puts the image at 600 to 680 across and 320 to
    // 400 up, the area scanned below.
    RectOf(g)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});  // 80 px on a 1280×720 screen
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprites::Get("white");
    img->type = Image::Type::Filled;
    img->fillMethod = k.method;
    img->fillAmount = k.amount;
    img->color = Color::red();
    Draw();
    int lit = 0, total = 0;
    for (int y = 320; y < 400; y += 2)
      for (int x = 600; x < 680; x += 2) {
        ++total;
        lit += At(static_cast<float>(x), static_cast<float>(y)).r > 0.5f;
      }
    // There are 40 by 40 samples, so one column or row too many is 0.025 and still passes. A
    // radial fill divides the angle and not the area: at 0.9 the missing wedge of 36 degrees is
    // close to, but not exactly, a tenth of the square.
    EXPECT_NEAR(static_cast<float>(lit) / total, k.amount, 0.03f) << static_cast<int>(k.method) << " " << k.amount;
    Destroy(g);
    Tick();
  }
}

namespace {
// A component drawing itself through the drawing layer, as a rig part does.
class Disc : public Drawable {
 public:
  Color color = Color::white();
  // The centre and radius are in the object's own units, so the disc is 72 px in radius under the
  // test camera.
  void Draw(Renderer2D& ctx) override { ctx.FillCircle({0, 0}, 1, color); }
};
}  // namespace

TEST_F(Render, ACustomDrawableDrawsInSortedOrderWithSoftEdges) {
  Camera2D();  // 72 px per unit
  GameObject* a = GameObject::Create("Disc");
  auto* d = a->AddComponent<Disc>();
  d->sortingOrder = 3;
  Square("Under", Color(0, 0, 1), {0, 0}, 2);
  Draw();
  EXPECT_TRUE(Near(At(640, 360), Color::white()));
  // This point is 0.71 units from the centre, inside the disc. The next is 1.27 units away,
  // outside the disc but still on the square, which reaches 1 unit along each axis.
  EXPECT_TRUE(Near(At(640 + 72 * 0.5f, 360 + 72 * 0.5f), Color::white()));
  EXPECT_TRUE(Near(At(640 + 72 * 0.9f, 360 + 72 * 0.9f), Color(0, 0, 1)));  // outside the disc, on the square
  // Along the edge the coverage is partial: neither pure white nor pure blue (on a row where the
  // edge runs through a pixel, 62.35 pixels right of the centre).
  int partial = 0;
  // On the row 36 px above the centre the edge lies at sqrt(72² - 36²) = 62.35 px, near x = 702,
  // well inside the scanned stretch.
  for (int x = 694; x < 710; ++x) {
    Color c = At(static_cast<float>(x), 360 + 36);
    // White has full red and the blue square none, so the red channel alone measures how much of
    // the pixel the disc covers.
    partial += c.r > 0.1f && c.r < 0.9f;
  }
  EXPECT_GE(partial, 1);
  // Now below the square's 2; the next frame must follow the change without the object being
  // created again.
  d->sortingOrder = 1;
  Draw();
  EXPECT_TRUE(Near(At(640, 360), Color(0, 0, 1)));
}

TEST_F(Render, ASlicedWorldSpriteKeepsItsBorderAtItsPixelsPerUnit) {
  // 64 px at 64 px a unit, a 16 px red frame round a white centre: the frame is 0.25 units wide.
  SpriteRecipe recipe;
  recipe.width = recipe.height = 64;
  recipe.pixelsPerUnit = 64;
  recipe.border = 16;
  recipe.paint = [](Painter& p, int, int) {
    // The shape function gives the same negative value everywhere, which counts as inside, so each
    // call fills its whole rectangle: first red, then the white centre over it.
    p.Fill([](float, float) { return -10.f; }, 0, 0, 64, 64, Paint::Flat(Color::red()));
    p.Fill([](float, float) { return -10.f; }, 16, 16, 48, 48, Paint::Flat(Color::white()));
  };
  // Has to come before the Get below, which would otherwise return the placeholder for an unknown
  // name.
  Sprites::AddRecipe("test_frame", recipe);
  Camera2D();  // 72 px a unit
  auto* sr = GameObject::Create("Wall")->AddComponent<SpriteRenderer>(Sprites::Get("test_frame"));
  // The wall reaches 3 units sideways and 0.5 up, so with a frame of 0.25 the red begins beyond
  // 2.75 and 0.25. The samples at 2.9 and 0.4 lie in it, the one at 1.5 in the centre.
  sr->size = {6, 1};
  Draw();
  EXPECT_TRUE(Near(At(640 + 72 * 1.5f, 360), Color::white())) << "the centre stretches along the wall";
  EXPECT_TRUE(Near(At(640 + 72 * 2.9f, 360), Color::red())) << "the frame keeps its quarter unit";
  EXPECT_TRUE(Near(At(640, 360 + 72 * 0.4f), Color::red()));
  sr->size = {6, 0.5f};  // as thin as its two frames: all frame
  Draw();
  // Only 0.1 units from the middle line, where the thicker wall was white; the two frames now meet
  // there and leave no centre.
  EXPECT_TRUE(Near(At(640 + 72 * 1.5f, 360 + 72 * 0.1f), Color::red()));
}
