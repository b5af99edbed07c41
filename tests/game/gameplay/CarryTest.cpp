// Picking up, carrying and dropping: the action button's modes, the cart's order, sight lines.
#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "game/gameplay/DropItem.h"
#include "tests/game/gameplay/PlayWorld.h"

namespace {

using Carry = PlayWorld;

// The presses fall at 0, 0.3 and 0.55 s. The refused press at 0.3 s must not restart the half
// second, or the last one, 0.25 s after it, would be refused as well.
TEST_F(Carry, TheActionButtonTakesOnePressPerHalfSecond) {
  map.items = {Loot({2.5f, 2}, 10)};
  Start();
  ASSERT_EQ(hud->eStateClick, EStateClick::Pick);
  hud->OnClick();
  ASSERT_EQ(player->carry->itemPick.size(), 1u);
  Wait(0.3f);
  hud->OnClick();  // too soon: nothing but the press animation
  EXPECT_EQ(player->carry->itemPick.size(), 1u);
  Wait(0.25f);
  hud->OnClick();
  EXPECT_TRUE(player->carry->itemPick.empty()) << "0.55 s later the press drops";
}

// Two lists are at work: itemCurrent holds what is in range and on offer, itemPick what is
// carried. Picking up moves an item from the first to the second, and a drop offers it again once
// it has landed.
TEST_F(Carry, WithoutACartTheHandsHoldOneThing) {
  map.items = {Loot({2.6f, 2}, 10), Loot({1.4f, 2}, 20)};
  Start();
  Press();
  ASSERT_EQ(player->carry->itemPick.size(), 1u);
  EXPECT_EQ(hud->eStateClick, EStateClick::Drop);
  EXPECT_TRUE(player->carry->itemPick[0]->isPickItem);
  EXPECT_EQ(player->carry->itemPick[0]->transform().parent(), &player->carry->posInPlayer->transform());
  EXPECT_EQ(player->carry->itemCurrent.size(), 1u) << "the item in hand left the range";
  // A pick forced while the hands are full does nothing.
  player->PickUp();
  EXPECT_EQ(player->carry->itemPick.size(), 1u);
  Press();
  EXPECT_TRUE(player->carry->itemPick.empty()) << "the second press drops";
  EXPECT_EQ(Sound().Count(AudioManager::SFX_DROP), 1);
  Wait(0.6f);
  EXPECT_EQ(hud->eStateClick, EStateClick::Pick);
  EXPECT_EQ(player->carry->itemCurrent.size(), 2u) << "landed near the player, offered again";
}

// The cart has three slots and four pieces of loot lie around it, so one piece is left over to
// show that a full cart refuses more.
TEST_F(Carry, ThreePressesFillTheCartThenTheArrowTurnsToTheReceiver) {
  map.items = {Of(ItemKind::Cart, {2.7f, 2}, 30, 3), Loot({1.3f, 2}, 1), Loot({2, 2.7f}, 2), Loot({2, 1.3f}, 3),
               Loot({1.5f, 1.5f}, 4)};
  Start();
  Press();
  ASSERT_TRUE(player->carry->isCart);
  EXPECT_EQ(hud->eStateClick, EStateClick::Pick) << "loot still in range";
  // The cart's collider is off while it is carried and comes back on when it is dropped, which the
  // last line of the test checks.
  EXPECT_FALSE(player->carry->itemPick[0]->collider2d->enabled());
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(player->guide->targetObjInMap.get(), player->carry->posReceiver.get()) << "slots left: the arrow shows loot";
    Press();
    EXPECT_EQ(hud->eStateClick, EStateClick::Pick) << "press " << i;
  }
  ASSERT_EQ(player->carry->itemPick.size(), 4u);
  // Entry 0 of itemPick is the cart itself, so slot 0 holds entry 1 and a full cart means four
  // entries.
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_EQ(player->carry->itemPick[static_cast<size_t>(slot + 1)]->transform().parent(), &player->carry->listPosCart[static_cast<size_t>(slot)]->transform());
  EXPECT_EQ(player->guide->targetObjInMap.get(), player->carry->posReceiver.get());
  int picks = Sound().Count(AudioManager::SFX_PICKUP);
  Press();
  EXPECT_EQ(player->carry->itemPick.size(), 4u) << "a full cart takes nothing more";
  EXPECT_EQ(Sound().Count(AudioManager::SFX_PICKUP), picks) << "a fourth press only updates the animation";

  // Drops come out last in, first out; the cart goes last and the button returns to Pick.
  std::vector<ItemInGame*> order;
  // The pointers are copied first because each drop takes its entry out of itemPick. order[3] is
  // the last item picked and must leave first, and order[0] is the cart.
  for (auto& r : player->carry->itemPick) order.push_back(r.get());
  player->Drop(true);
  EXPECT_EQ(player->carry->itemPick.size(), 3u);
  EXPECT_TRUE(order[3]->isPickAnim);
  EXPECT_EQ(hud->eStateClick, EStateClick::Drop);
  Wait(0.6f);
  // Two drops in a row with no wait both count: the half-second limit belongs to the button, not
  // to Drop. Three entries become one, the cart.
  player->Drop(true);
  player->Drop(true);
  ASSERT_EQ(player->carry->itemPick.size(), 1u);
  EXPECT_EQ(player->carry->itemPick[0].get(), order[0]);
  Wait(0.6f);
  player->Drop(true);
  EXPECT_FALSE(player->carry->isCart);
  EXPECT_TRUE(player->carry->itemPick.empty());
  EXPECT_EQ(hud->eStateClick, EStateClick::Pick);
  EXPECT_TRUE(order[0]->collider2d->enabled());
}

TEST_F(Carry, ACartIsTakenOnlyWithEmptyHands) {
  map.items = {Loot({2.6f, 2}, 10), Of(ItemKind::Cart, {1.3f, 2}, 30, 3)};
  Start();
  // With both in range the cart would be taken before the loot, so it is struck off its list to
  // get the loot into the hands first.
  player->carry->itemCurrentCart.clear();  // the loot first
  player->PickUp();
  ASSERT_EQ(player->carry->itemPick.size(), 1u);
  player->CheckAgain();
  Tick(2);
  // The cart has to be on offer again here; otherwise the refusal below could come from an empty
  // list instead of from full hands.
  ASSERT_FALSE(player->carry->itemCurrentCart.empty());
  player->PickUp();
  EXPECT_FALSE(player->carry->isCart);
  EXPECT_EQ(player->carry->itemPick.size(), 1u);
}

// The mode goes from Hide to Pick, Drop, Hide and back to Drop. The most recent offer decides it,
// and what is in the hands decides what is left when the offer ends.
TEST_F(Carry, HidingSpotAndLootModesFollowEachOtherInRange) {
  map.items = {Of(ItemKind::Hide, {2, 2.9f}, 40, 4), Loot({3.8f, 2}, 10)};
  Start();
  EXPECT_EQ(hud->eStateClick, EStateClick::Hide);
  Walk({1, 0}, 0.3f);  // the loot comes into range: picking wins
  ASSERT_EQ(player->carry->itemCurrent.size(), 1u);
  EXPECT_EQ(hud->eStateClick, EStateClick::Pick);
  Press();
  ASSERT_EQ(player->carry->itemPick.size(), 1u);
  EXPECT_EQ(hud->eStateClick, EStateClick::Drop);
  player->CheckAgain();  // the spot is offered anew: hiding now would leave the loot there
  Tick(2);
  EXPECT_EQ(hud->eStateClick, EStateClick::Hide);
  Walk({1, 0}, 0.8f);  // out of the spot's reach
  EXPECT_EQ(hud->eStateClick, EStateClick::Drop) << "leaving the spot with loot in hand offers the drop";
}

TEST_F(Carry, LootBehindAWallIsNotOfferedAndADropIntoAWallIsRefused) {
  Wall(2.5f, 0, 0.3f, 8);
  map.items = {Loot({3.1f, 2}, 10), Loot({1.6f, 2}, 20)};
  Start();
  ASSERT_EQ(player->carry->itemCurrent.size(), 1u) << "only the loot on this side of the wall";
  EXPECT_EQ(player->carry->itemCurrent[0].get(), Item(1));
  Press();
  ASSERT_EQ(player->carry->itemPick.size(), 1u);
  // Held against the wall, the item is on its far side: the drop is refused.
  player->carry->itemPick[0]->transform().SetPosition({2.9f, 2});
  player->Drop(true);
  EXPECT_EQ(player->carry->itemPick.size(), 1u);
  EXPECT_EQ(Sound().Count(AudioManager::SFX_ERROR), 1);
  EXPECT_EQ(Sound().Count(AudioManager::SFX_DROP), 0);
  // Eight frames land in the middle of the flash: green has fallen below 0.9 from white but has
  // not reached zero.
  Tick(8);
  EXPECT_GT(hud->imgClick->color.g, 0.f);
  EXPECT_LT(hud->imgClick->color.g, 0.9f) << "the button flashes red";
  // A drop that goes through leaves a CheckAgain pending; a refused one must not, since nothing
  // has changed place.
  EXPECT_FALSE(player->carry->IsInvoking(&PlayerCarry::CheckAgain));
}

TEST_F(Carry, WeaponsAreTakenOnlyByEmptyHandsWithoutACart) {
  map.items = {Of(ItemKind::Cart, {2.6f, 2}, 30, 3), Of(ItemKind::Melee, {4, 2}, 22, 0, 3)};
  Start();
  Press();
  ASSERT_TRUE(player->carry->isCart);
  Walk({1, 0}, 0.4f);
  // The weapon is kept out of the range list itself, so it never reaches the button or PickUp.
  EXPECT_TRUE(player->carry->itemCurrent.empty()) << "with a cart in hand a weapon is ignored";
}

// The pick-up sound comes with the press and not with a successful pick, unlike a press on a full
// cart, which is silent.
TEST_F(Carry, PickingWithNothingInRangeOnlySounds) {
  Start();
  Press();
  EXPECT_TRUE(player->carry->itemPick.empty());
  EXPECT_EQ(Sound().Count(AudioManager::SFX_PICKUP), 1);
}

}  // namespace

namespace {
TEST_F(Carry, AMapRemovedMidActionLeavesNothingRunning) {
  map.items = {Loot({2.5f, 2}, 10), Of(ItemKind::Melee, {1.5f, 2}, PlayerManager::kPan, 0, 3)};
  Start();
  // The range list is cut down to the loot, so PickUp cannot take the pan that lies on the other
  // side.
  player->carry->itemCurrent = {Item(0)};
  player->PickUp();
  player->Drop(true);  // an arc in flight, a CheckAgain pending
  player->healthManager->TakeDamage(5);  // a hurt flash pending
  // A Ref turns false once its object is destroyed, so it can be tested after the map has gone,
  // when a raw pointer could not.
  Ref<ItemInGame> flying = Item(0);
  gm->DespawnMap();
  Tick();
  EXPECT_FALSE(flying);
  Wait(1.5f);  // under the sanitizer: no routine, delayed call or tween touches the dead map
  EXPECT_EQ(gm->Player(), nullptr);
}
}  // namespace
