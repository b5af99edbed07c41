/*
 * Walks the list of game art names and checks that each is a registered recipe whose bitmap really
 * holds a picture.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/art/GameArt.h"

namespace {
TEST(GameArt, EveryRecipeIsRegisteredAndPaintsSomething) {
  auto names = GameArtNames();
  ASSERT_GE(names.size(), 30u);
  for (const std::string& n : names) {
    ASSERT_TRUE(Sprites::IsRecipe(n)) << n;
    const Sprite* s = Sprites::Get(n);
    ASSERT_NE(s->name, "missing") << n;
    int painted = 0;
    // Only the top byte of a pixel counts: a value of 8 or less is taken as unpainted.
    for (int i = 0; i < s->bitmap->width() * s->bitmap->height(); ++i) painted += (s->bitmap->data()[i] >> 24) > 8;
    EXPECT_GT(painted, 20) << n << " is empty";
  }
  EXPECT_TRUE(Sprites::Get("ui_button")->sliced()) << "buttons stretch by their 9-slice border";
}
}  // namespace
