#include <gtest/gtest.h>

#include "engine/render/Sprite.h"

namespace {

TEST(Sprites, LazySpriteIsPaintedOnceOnFirstUse) {
  int painted = 0;
  Sprites::AddLazy("test_lazy", [&] {
    ++painted;
    auto b = std::make_shared<Bitmap>(4, 2);
    b->Clear(0xff00ff00);
    return b;
  });
  EXPECT_TRUE(Sprites::Has("test_lazy"));
  EXPECT_EQ(painted, 0) << "asking whether it exists paints nothing";
  const Sprite* s = Sprites::Get("test_lazy");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->bitmap->width(), 4);
  EXPECT_EQ(Sprites::Get("test_lazy"), s);
  EXPECT_EQ(painted, 1);
  EXPECT_FALSE(Sprites::IsRecipe("test_lazy")) << "only recipes count as recipes";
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
  EXPECT_NE(Sprites::PaintNew("test_recipe"), nullptr);
  EXPECT_EQ(painted, 1) << "PaintNew paints a copy";
  const Sprite* s = Sprites::Get("test_recipe");
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(s->bitmap->width(), 16);
  EXPECT_FLOAT_EQ(s->border[0], 2);
  EXPECT_TRUE(s->sliced());
  EXPECT_EQ(Sprites::Get("test_recipe"), s);
  EXPECT_EQ(painted, 2);

  r.width = 32;
  Sprites::AddRecipe("test_recipe", r);
  EXPECT_EQ(Sprites::Get("test_recipe"), s) << "holders keep a valid pointer";
  EXPECT_EQ(s->bitmap->width(), 32);

  SpriteRecipe empty;
  empty.width = 0;
  Sprites::AddRecipe("test_sizeless", empty);
  EXPECT_FALSE(Sprites::IsRecipe("test_sizeless"));
  EXPECT_EQ(Sprites::PaintNew("no such recipe"), nullptr);
}

}  // namespace
