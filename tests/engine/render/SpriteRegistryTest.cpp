/*
 * Checks that sprites are known by name and size before they are painted, and that text is
 * measured at the size it is drawn. The sprite tests register paint callbacks that raise a local
 * counter, so each step can tell whether painting has happened. The order of calls matters there,
 * because reading a pixel is what sets off the painting.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace {

TEST(Sprites, APictureHasItsSizeAtOnceAndIsPaintedOnceWhenItsPixelsAreFirstNeeded) {
  int painted = 0;
  Sprites::AddPicture("test_lazy", 4, 2, [&](Bitmap& b) {
    ++painted;
    b.Clear(0xff00ff00);
  });
  EXPECT_TRUE(Sprites::Has("test_lazy"));
  const Sprite* s = Sprites::Get("test_lazy");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->bitmap->width(), 4);
  EXPECT_EQ(s->bitmap->height(), 2);
  EXPECT_EQ(painted, 0) << "asking for the sprite and its size paints nothing";
  EXPECT_FALSE(s->bitmap->painted());
  // This first pixel read runs the callback, which fills the whole bitmap; the data() call after
  // it finds the pixels ready, so the counter stops at 1.
  EXPECT_EQ(s->bitmap->At(3, 1), 0xff00ff00u);
  EXPECT_EQ(s->bitmap->data()[0], 0xff00ff00u);
  EXPECT_EQ(Sprites::Get("test_lazy"), s);
  EXPECT_EQ(painted, 1);
}

TEST(Sprites, ARecipeIsPaintedOnFirstUseAndRepaintedInPlaceWhenReplaced) {
  int painted = 0;
  SpriteRecipe r;
  r.width = 16;
  r.height = 8;
  r.pixelsPerUnit = 16;
  r.pivot = {0.5f, 0};
  r.border = 2;
  r.paint = [&](Painter& p, int w, int h) {
    ++painted;
    p.RoundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), 2, Paint::Flat(Color(1, 0, 0, 1)));
  };
  Sprites::AddRecipe("test_recipe", r);
  EXPECT_TRUE(Sprites::IsRecipe("test_recipe"));
  EXPECT_TRUE(Sprites::Has("test_recipe"));
  EXPECT_EQ(painted, 0);
  // The copy is separate from the registered sprite: the counter goes to 1 here, and the
  // registered one is still unpainted until its own first pixel read below takes it to 2.
  EXPECT_NE(Sprites::PaintNew("test_recipe"), nullptr);
  EXPECT_EQ(painted, 1) << "PaintNew paints a copy at once";
  const Sprite* s = Sprites::Get("test_recipe");
  EXPECT_EQ(s->bitmap->width(), 16);
  EXPECT_FLOAT_EQ(s->border[0], 2);
  EXPECT_TRUE(s->sliced());
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(s->bitmap->At(8, 4), 0xffff0000u);
  EXPECT_EQ(Sprites::Get("test_recipe"), s);
  EXPECT_EQ(painted, 2);

  r.width = 32;
  Sprites::AddRecipe("test_recipe", r);
  EXPECT_EQ(Sprites::Get("test_recipe"), s) << "holders keep a valid pointer";
  EXPECT_EQ(s->bitmap->width(), 32);
  // Column 24 lies outside the old width of 16, so red here proves a repaint at the new size, the
  // callback's third run.
  EXPECT_EQ(s->bitmap->At(24, 4), 0xffff0000u);
  EXPECT_EQ(painted, 3);

  // A recipe with no width is turned away instead of being registered.
  SpriteRecipe empty;
  empty.width = 0;
  Sprites::AddRecipe("test_sizeless", empty);
  EXPECT_FALSE(Sprites::IsRecipe("test_sizeless"));
  EXPECT_EQ(Sprites::PaintNew("no such recipe"), nullptr);
}

// Pictures made from a run of text are sized before the run is drawn: the measure must be the
// drawing's size exactly.
TEST(Fonts, ARunIsMeasuredAtTheSizeItIsDrawn) {
  ASSERT_TRUE(Fonts::Available());
  // The samples mix descenders, outer and doubled spaces and non-ASCII letters, where a simpler
  // measure could drift from the drawing.
  for (const char* text : {"LOOT RUN", "YOU WIN!", "BUSTED!", "g", "Wj|", "  spaced  out ", "Ünïcödé €"})
    for (bool bold : {false, true})
      for (int px : {9, 36, 128, 136}) {
        const Bitmap* run = Fonts::RunBitmap(text, bold, px);
        ASSERT_NE(run, nullptr) << text;
        EXPECT_EQ(Fonts::RunSize(text, bold, px), std::make_pair(run->width(), run->height())) << text << " " << bold << " " << px;
      }
  EXPECT_EQ(Fonts::RunSize("   ", true, 30), std::make_pair(0, 0));
}

}  // namespace
