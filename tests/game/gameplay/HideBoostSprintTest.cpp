// Hiding, the two boosters and the sprint energy.
#include "engine/rig/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/DropItem.h"
#include "game/ui/ButtonSpeed.h"
#include "tests/game/gameplay/PlayWorld.h"

namespace {

using Hiding = PlayWorld;

// The cart and two loots fill three of the spot's four slots. The walk comes before the position
// is saved, so the point to return to is where the player stood when it hid, not the start of the
// map.
TEST_F(Hiding, ACartOfTwoIsLeftInTheSpotsSlotsAndThePlayerComesBackWhereItWas) {
  map.items = {Of(ItemKind::Cart, {2.6f, 2}, 30, 3), Loot({1.4f, 2}, 10), Loot({2, 2.7f}, 15),
               Of(ItemKind::Hide, {2, 4.2f}, 40, 4)};
  Start();
  player->PickUp();
  Wait(0.1f);
  player->PickUp();
  player->PickUp();
  ASSERT_EQ(player->carry->itemPick.size(), 3u);
  // The pointers are copied now because hiding empties itemPick, and the loop below still has to
  // find the same three items in their carrying order.
  std::vector<ItemInGame*> carried;
  for (auto& r : player->carry->itemPick) carried.push_back(r.get());
  Walk({0, 1}, 0.3f);
  ASSERT_EQ(hud->eStateClick, EStateClick::Hide);
  // Saved before the press, since hiding moves the player onto the spot itself; the second press
  // has to bring it back here.
  Vector2 before = PlayerPos();
  Press();
  ItemInGame* spot = Item(3);
  EXPECT_TRUE(player->IsHidden());
  EXPECT_FALSE(player->gameObject()->activeSelf());
  EXPECT_FALSE(player->carry->isCart);
  EXPECT_TRUE(player->carry->itemPick.empty());
  EXPECT_EQ(hud->eStateClick, EStateClick::ExitHide);
  EXPECT_TRUE(spot->objAnim->activeSelf());
  // Slot i holds the i-th carried item, so the cart, picked up first, lies in slot 0 and the loots
  // in slots 1 and 2.
  for (size_t i = 0; i < carried.size(); ++i) {
    Vector2 slot = spot->poslistCartItem[i]->transform().position();
    EXPECT_NEAR(Vector2::Distance(carried[i]->transform().position(), slot), 0, 1e-4f) << i;
    EXPECT_FALSE(carried[i]->isPickItem);
  }
  JoystickManager::ins()->joystickVec2 = {1, 0};
  Wait(0.5f);
  JoystickManager::ins()->joystickVec2 = {};
  EXPECT_EQ(Vector2(player->transform().position()), Vector2(spot->transform().position())) << "hidden: nothing moves it";
  Press();
  EXPECT_FALSE(player->IsHidden());
  EXPECT_NEAR(Vector2::Distance(PlayerPos(), before), 0, 1e-3f);
  EXPECT_FALSE(spot->objAnim->activeSelf());
  EXPECT_EQ(hud->eStateClick, EStateClick::Hide) << "the range offers the spot again";
}

TEST_F(Hiding, HidingFinishesAnArcInFlight) {
  map.items = {Loot({2.5f, 2}, 10), Of(ItemKind::Hide, {2, 2.9f}, 40, 4)};
  Start();
  // Naming the candidate by hand makes PickUp take the loot and not the hiding spot, which is also
  // close to the start.
  player->carry->itemCurrent = {Item(0)};
  player->PickUp();
  player->Drop(true);
  Tick(29);  // the arc's last frame
  // Guards the test itself: if the arc had already landed, the checks after hiding would pass
  // without proving anything.
  ASSERT_TRUE(Item(0)->isPickAnim);
  hud->StatusChangeClick(EStateClick::Hide);
  // Hide is called directly because Press waits 0.6 s, about 36 frames, in which the arc would
  // land by itself.
  player->Hide();
  ASSERT_TRUE(player->IsHidden());
  EXPECT_FALSE(Item(0)->isPickAnim) << "landed, not left flying";
  EXPECT_EQ(player->carry->dropItem->ActiveArcs(), 0);
}

TEST_F(Hiding, AHiddenPlayerHasNoCollidersForBossesToSee) {
  map.items = {Of(ItemKind::Hide, {2, 2.9f}, 40, 4)};
  Start();
  Press();
  ASSERT_TRUE(player->IsHidden());
  // A boss's work range around the spot finds no "player".
  for (Collider2D* c : Physics2D::OverlapBoxAll(PlayerPos(), {4, 4}, 0)) EXPECT_FALSE(c->CompareTag("player"));
  EXPECT_EQ(follow->Player(), player) << "the camera stays on the spot";
}

using Boost = PlayWorld;

// The shield needs both the bought flag in the game manager and a BoosterShield call that reads
// it. A hit of 1000 against 100 health shows that the whole hit is absorbed, not just reduced.
TEST_F(Boost, TheShieldTakesOneHitAndItsPictureGoes) {
  Start();
  gm->isShield = true;
  player->BoosterShield();
  ASSERT_TRUE(player->combat->shield->activeSelf());
  player->healthManager->TakeDamage(1000);  // any attacker's hit
  Tick();
  EXPECT_EQ(player->healthManager->CurrentHealth(), 100);
  EXPECT_FALSE(player->combat->shield->activeSelf());
  EXPECT_FALSE(player->combat->vfxHealth->activeSelf()) << "an absorbed hit shows no hurt";
  player->healthManager->TakeDamage(30);
  EXPECT_EQ(player->healthManager->CurrentHealth(), 70) << "the next hit counts";
  gm->isShield = false;
  player->BoosterShield();
  EXPECT_FALSE(player->healthManager->IsBlockDamage()) << "no shield bought, no block";
}

TEST_F(Boost, SpeedBoosterRaisesWalkAndSprint) {
  Start();
  float base = player->PlayerSpeedBase();
  player->BoosterSpeed();
  EXPECT_EQ(player->PlayerSpeed(), base) << "not bought: unchanged";
  gm->isSpeed = true;
  player->BoosterSpeed();
  EXPECT_EQ(player->PlayerSpeed(), base + 2);
  player->SpeedUp();
  // The sprint multiplies the boosted speed. With a base of 3, for example, the result is (3 + 2)
  // * 1.5 = 7.5, not 3 * 1.5 + 2 = 6.5.
  EXPECT_EQ(player->PlayerSpeed(), (base + 2) * 1.5f);
  EXPECT_EQ(player->skeleton->timeScale, 1.5f);
  // Stopping resets the animation speed (not the sprint's pace).
  Walk({1, 0}, 0.1f);
  Tick();
  EXPECT_EQ(player->skeleton->timeScale, 1.f);
  EXPECT_EQ(player->PlayerSpeed(), (base + 2) * 1.5f);
}

// Energy is shown as a share of 50: 2.25 of 5 is 22.5, a tie that goes down to the even 22, while
// 2.75 is 27.5 and goes up to the even 28. Rounding halves up would give 23 for the first.
TEST(EnergyText, RoundsHalfToEven) {
  struct Case {
    float energy;
    const char* text;
  } cases[] = {{2.25f, "22/50"}, {2.75f, "28/50"}, {5, "50/50"}, {0, "0/50"}, {0.04f, "0/50"}};
  for (const Case& c : cases) EXPECT_EQ(ButtonSpeed::EnergyText(c.energy, 5), c.text) << c.energy;
}

using Sprint = PlayWorld;

TEST_F(Sprint, DrainsInPlayRefillsWithoutAndStopsWhenEmpty) {
  Start();
  ButtonSpeed* b = hud->btnSpeed;
  b->OnBtnClick();
  ASSERT_TRUE(b->IsHolding());
  Wait(2);
  // The drain is one unit a second, so two seconds take the full 5 down to 3, which the label
  // shows as 30 of 50.
  EXPECT_NEAR(b->CurrentEnergy(), 3, 0.05f);
  EXPECT_EQ(hud->txtEngery->text, "30/50");
  // The bar should stand at 3 / 5 = 0.6. A lag of a quarter second at 0.2 of the bar per second is
  // 0.05, which the tolerance of 0.06 allows.
  EXPECT_NEAR(hud->imgSliceEnergy->fillAmount, 0.6f, 0.06f) << "the bar follows within a quarter second";
  EXPECT_LT(Tweens::Manager().ActiveCount(), 5u) << "no tween made per frame of sprint";
  gm->ChangeStatePlay(EStateGamePlay::Pause);
  Wait(1);
  // A drain that ignored the pause would have left about 2 here.
  EXPECT_NEAR(b->CurrentEnergy(), 3, 0.05f) << "paused: no drain";
  gm->ChangeStatePlay(EStateGamePlay::Play);
  // Three units last three seconds, and the extra tenth takes the sprint past the moment it runs
  // out.
  Wait(3.1f);
  EXPECT_FALSE(b->IsHolding()) << "ran out";
  EXPECT_EQ(player->PlayerSpeed(), player->PlayerSpeedBase());
  // With no energy a press turns the sprint on for one frame only.
  b->SetCurrentEnergy(0);
  b->OnBtnClick();
  EXPECT_TRUE(b->IsHolding());
  Tick();
  EXPECT_FALSE(b->IsHolding());
  Wait(2);
  // Starting from zero, two seconds at half a unit a second give 1.
  EXPECT_NEAR(b->CurrentEnergy(), 1, 0.05f) << "refills at half the drain";
}

}  // namespace
