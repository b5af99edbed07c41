// Drop arcs and draw order.
#include <cmath>

#include "game/gameplay/DropItem.h"
#include "game/gameplay/SortLayoutController.h"
#include "tests/game/gameplay/PlayWorld.h"

namespace {

// The order is the height times -100, cut toward zero: 2.345 gives -234, and 0.009 gives -0.9 and
// so 0. Something lower down gets a higher number. A height too large for an int stops at the
// smallest int, and NaN gives 0.
TEST(DrawOrder, FromHeight) {
  struct Case {
    float y;
    int order;
  } cases[] = {{2.345f, -234}, {-1.5f, 150}, {0, 0}, {0.009f, 0}, {1e30f, std::numeric_limits<int>::min()},
               {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(SortLayoutController::OrderOf(c.y), c.order) << c.y;
}

// With a radius of 1, k = 0 throws half of it and k = 3 or 5 throws 1/2.75, about 0.364. The
// direction is normalised first, so {1, 1} lands about 0.257 away on each axis and not 0.364.
TEST(DropThrow, WhereAFreeDirectionLands) {
  struct Case {
    Vector2 dir;
    int k;
    Vector2 offset;
  } cases[] = {
      {{-1, 0}, 0, {-0.5f, 0}},        // left, half the radius
      {{0, -1}, 3, {0, -1 / 2.75f}},   // k = 3 throws at 1/2.75 of the radius
      {{1, 0}, 0, {0.5f, 0}},          // a wall to the left: the first free one is right
      {{1, 1}, 5, {0.7071f / 2.75f, 0.7071f / 2.75f}},
  };
  for (const Case& c : cases) {
    Vector2 got = DropItem::ThrowOffset(c.dir, c.k, 1);
    EXPECT_NEAR(got.x, c.offset.x, 1e-4f) << c.k;
    EXPECT_NEAR(got.y, c.offset.y, 1e-4f) << c.k;
  }
  EXPECT_FLOAT_EQ(DropItem::ArcLift(0.5f, 1.3f), 1.3f) << "the peak is arcHeight at the half";
  EXPECT_NEAR(DropItem::ArcLift(1, 1.3f), 0, 1e-5f);
}

class Arcs : public PlayWorld {};

TEST_F(Arcs, FreeDirectionsSkipWallsAndAThrowEndsOnItsPoint) {
  Wall(1.3f, 0, 0.3f, 8);  // left of the player
  map.items = {Loot({2.5f, 2}, 10)};
  Start();
  DropItem* drop = player->carry->dropItem;
  std::vector<Vector2> free = drop->FreeDirections(PlayerPos());
  // The wall blocks the directions toward the left. Right comes first among those that remain.
  ASSERT_EQ(free.size(), 5u);
  EXPECT_EQ(free[0], (Vector2{1, 0}));
  player->PickUp();
  player->Drop(true);
  ItemInGame* it = Item(0);
  ASSERT_TRUE(it->isPickAnim);
  Vector3 start = it->transform().position();
  float peak = -1e9f;
  // The loop ends on landing, and the limit of 40 frames turns a throw that never lands into a
  // failed check instead of an endless test.
  for (int i = 0; i < 40 && it->isPickAnim; ++i) {
    Tick();
    peak = std::max(peak, it->transform().position().y);
  }
  EXPECT_FALSE(it->isPickAnim);
  Vector2 end = it->transform().position();
  EXPECT_GT(end.x, PlayerPos().x - 0.01f) << "never thrown into the wall";
  // A flat throw would stay near the line between its two ends. The peak has to rise more than 0.5
  // above their average height to count as an arc.
  EXPECT_GT(peak, (start.y + end.y) / 2 + 0.5f) << "it flew over an arc";
  EXPECT_TRUE(it->sort->enabled());
}

TEST_F(Arcs, WithEveryDirectionBlockedTheItemLandsAtThePlayersFeet) {
  // Two upright and two level walls form a closed box around the player, which leaves no direction
  // free.
  for (float x : {1.2f, 2.5f}) Wall(x, 0, 0.3f, 8);
  for (float y : {1.2f, 2.5f}) Wall(0, y, 12, 0.3f);
  map.items = {Loot({2, 2}, 10)};
  Start();
  ASSERT_TRUE(player->carry->dropItem->FreeDirections(PlayerPos()).empty());
  player->carry->itemCurrent = {Item(0)};
  player->PickUp();
  ASSERT_EQ(player->carry->itemPick.size(), 1u) << PlayerPos().x << "," << PlayerPos().y;
  player->carry->itemPick[0]->transform().SetPosition(PlayerPos());  // held low, inside the walls
  player->Drop(true);
  ASSERT_TRUE(Item(0)->isPickAnim);
  // The arc still runs when there is nowhere to throw, but with no offset, so the item comes down
  // at the player's position.
  Wait(0.7f);
  EXPECT_FALSE(Item(0)->isPickAnim);
  EXPECT_NEAR(Item(0)->transform().position().x, PlayerPos().x, 0.01f);
  EXPECT_NEAR(Item(0)->transform().position().y, PlayerPos().y, 0.01f);
}

TEST_F(Arcs, ACartHopsInPlace) {
  map.items = {Of(ItemKind::Cart, {2.6f, 2}, 30, 3)};
  Start();
  player->PickUp();
  ASSERT_TRUE(player->carry->isCart);
  player->Drop(true);
  // Read right after the drop and before a frame has run, so this is where the hop starts. The
  // cart must come back to the same point.
  Vector3 at = Item(0)->transform().position();
  Wait(0.6f);
  EXPECT_FALSE(Item(0)->isPickAnim);
  EXPECT_NEAR(Item(0)->transform().position().x, at.x, 1e-4f);
  EXPECT_NEAR(Item(0)->transform().position().y, at.y, 1e-4f);
}

}  // namespace
