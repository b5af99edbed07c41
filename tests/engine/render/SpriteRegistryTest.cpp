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
  EXPECT_TRUE(Sprites::IsRecipe("gold_bar"));
  EXPECT_FALSE(Sprites::IsRecipe("test_lazy")) << "only built-in recipes count as recipes";
}

}  // namespace
