// The duck's two phases: the hit that makes it angry, its straight chase, the return to calm,
// and the edges of its phase-1 following.
#include <gtest/gtest.h>

#include "engine/pathfinding/AIDestinationSetter.h"
#include "engine/pathfinding/AILerp.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/AnimBase.h"
#include "game/enemies/AttackBossState.h"
#include "game/enemies/BossDuck.h"
#include "game/enemies/ChaseBossState.h"
#include "game/enemies/PatrolBossState.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"
#include "tests/game/enemies/BossFixture.h"

namespace {
using namespace bosstest;
using SB = Enum::StateBoss;

class Duck : public BossFixture {
 protected:
  // Ticks once so that the duck is running before a test hits it or changes its state. The cast
  // also proves that the map built the right kind.
  void Start() {
    Play(TypeBoss::DUCK);
    duck = dynamic_cast<BossDuck*>(boss);
    ASSERT_NE(duck, nullptr);
    Tick();
  }
  // The rig's data name tells the two phases apart: "duck" when calm, "duck_angry" after the swap.
  std::string Rig() const { return duck->animBase->skeleton->skeleton().Data().name; }
  bool AttackRangeOn() const { return duck->sight->actionRangerAttack->gameObject()->activeSelf(); }
  bool BarShown() const { return duck->bar->parentBar->gameObject()->activeSelf(); }
  // Gives an empty string when track 0 is empty, so it can be called during a swap.
  std::string Playing() const {
    const TrackEntry* e = duck->animBase->skeleton->state().GetCurrent(0);
    return e ? e->AnimationName() : "";
  }
  BossDuck* duck = nullptr;
};

// Follows one full round: hit, swap to the angry rig, chase, attack, patrol, swap back. The phase
// flag turns on at the hit but turns off only when the swap back is complete, so for a while it
// disagrees with the rig on screen.
TEST_F(Duck, OneHitMakesItAngryAndItsPatrolMakesItCalmAgain) {
  Start();
  EXPECT_FALSE(AttackRangeOn()) << "a calm duck never attacks";
  EXPECT_FALSE(BarShown());
  duck->healthManager->TakeDamage(10);
  EXPECT_TRUE(duck->Phase2()) << "phase 2 counts from the hit";
  EXPECT_TRUE(BarShown());
  Seconds(0.2f);
  EXPECT_EQ(Rig(), "duck") << "still fading out";
  // 0.65 s after the hit the swap is over, and only its end starts the chase and turns the attack
  // range on.
  Seconds(0.45f);
  EXPECT_EQ(Rig(), "duck_angry");
  EXPECT_EQ(duck->TypeStateBoss(), SB::CHASE);
  EXPECT_TRUE(AttackRangeOn());
  EXPECT_EQ(Playing(), "Move2");
  // The angry rig's attack event still opens the hitbox (the handler was subscribed again).
  duck->TriggerEnterAttack(playerCollider);
  ASSERT_EQ(duck->TypeStateBoss(), SB::ATTACK);
  // Half a second into an attack that lasts 1 s, so the hitbox is looked at while the swing is
  // still going.
  Seconds(0.5f);
  EXPECT_TRUE(duck->combat->objTakeDame->activeSelf());
  // Hitting the player ends its attacks; the patrol after the attack turns it calm.
  duck->TrigerEnterTakeDame(playerCollider);
  EXPECT_FLOAT_EQ(playerHealth->CurrentHealth(), 90);
  EXPECT_FALSE(AttackRangeOn());
  // Together with the half second above this is 1.1 s, past the end of the attack.
  Seconds(0.6f);
  EXPECT_EQ(duck->TypeStateBoss(), SB::PATROL);
  EXPECT_TRUE(duck->Phase2()) << "until the swap back completes";
  // Enough time for the fade out, the change of rig and the fade in.
  Seconds(0.7f);
  EXPECT_FALSE(duck->Phase2());
  EXPECT_EQ(Rig(), "duck");
  EXPECT_FALSE(BarShown());
  EXPECT_EQ(Playing(), "Move");
  EXPECT_FLOAT_EQ(duck->animBase->skeleton->timeScale, 1.3f);
  EXPECT_FALSE(AttackRangeOn());
}

// The hit is called directly on a calm duck, so it needs no chase or attack first.
TEST_F(Duck, ItsHitUpdatesTheHudAndEndsTheShieldPicture) {
  Start();
  // A plain object takes the place of the shield picture; the hit must switch it off.
  GameObject* shield = GameObject::Create("Shield", &player->transform());
  player->combat->shield = shield;
  duck->TrigerEnterTakeDame(playerCollider);
  EXPECT_FALSE(shield->activeSelf());
  // Leaves the HUD time to reach the new health.
  Seconds(2.5f);
  UiPlay* hud = gm->ui->play.get();
  EXPECT_NE(hud->txtHealth->text.find("90"), std::string::npos) << hud->txtHealth->text;
  EXPECT_NEAR(hud->imgSliceHealth->fillAmount, 0.9f, 0.01f);
}

// The first hit starts the swap, and the second may only lower the bar: 100 less twice 10 gives
// 0.8.
TEST_F(Duck, InPhaseTwoOnlyTheBarMovesAndWallsDoNotStopTheChase) {
  Start();
  duck->healthManager->TakeDamage(10);
  Seconds(0.7f);
  ASSERT_EQ(duck->TypeStateBoss(), SB::CHASE);
  // Created once the first chase is under way, so its log line is not counted.
  LogCapture log;
  duck->healthManager->TakeDamage(10);
  Seconds(0.7f);
  EXPECT_EQ(Rig(), "duck_angry");
  EXPECT_FALSE(log.Contains("enter chase")) << "no second swap, no new chase";
  EXPECT_NEAR(duck->bar->chillBar->size.x, 0.8f, 1e-4f);
  // Behind the wall, where a calm duck would give up. The angry one aims at the player's own
  // transform instead of a waiting spot.
  PlacePlayer(kHidden);
  duck->CallReSeachPathPlayer();
  EXPECT_EQ(duck->TypeStateBoss(), SB::CHASE);
  EXPECT_EQ(duck->aIDestinational->target(), &player->transform());
}

// A calm duck does not aim at the player but at a helper object, placed on a circle of radius
// distanceWait around him. The test covers a free circle, a circle with no usable spot and a
// blocked view.
TEST_F(Duck, ACalmDuckFollowsAtADistanceAndGivesUpAtAWall) {
  Start();
  // With a radius of 2 the circle spans x 3.5 to 7.5 and y 3 to 7, left of the wall at x 8 and
  // inside the 12 x 8 map.
  const Vector2 open{5.5f, 5};  // the whole circle round it lies on free cells
  PlacePlayer(open);
  duck->ChangeStateBoss(std::make_unique<ChaseBossState>());
  ASSERT_EQ(duck->TypeStateBoss(), SB::CHASE);
  Vector2 spot = duck->target->transform().position();
  EXPECT_NEAR(Vector2::Distance(spot, open), duck->distanceWait, 1e-3f) << "a spot on the circle round the player";
  EXPECT_EQ(duck->aIDestinational->target(), &duck->target->transform());
  // Far off the map's left edge, with a circle so wide that every spot on it lies off the grid.
  duck->transform().SetPosition({-30, 7, 0});
  PlacePlayer({11, 7});
  // The map's farthest corner is about 13 from the player at (11, 7), so a circle of radius 20
  // lies wholly outside it.
  duck->distanceWait = 20;
  duck->CallReSeachPathPlayer();
  EXPECT_TRUE(Vector2(duck->target->transform().position()) == Vector2(11, 7)) << "then it heads for the player";
  // Back at its starting place with the usual distance, so that the wall alone decides the
  // outcome.
  duck->transform().SetPosition(Vector3(kBossAt));
  duck->distanceWait = 2;
  PlacePlayer(kHidden);
  duck->CallReSeachPathPlayer();
  EXPECT_EQ(duck->TypeStateBoss(), SB::PATROL);
}

// The end of a swap sets the chase and turns on the attack range. If it still came after death, it
// would undo both checks below.
TEST_F(Duck, ADuckThatDiesMidSwapIsGoneAndTheSwapNeverEnds) {
  Start();
  duck->healthManager->TakeDamage(10);
  // In the middle of the swap, which needs more than 0.2 s and is over by 0.65 s.
  Seconds(0.3f);
  duck->healthManager->TakeDamage(1000);
  EXPECT_FALSE(duck->gameObject()->activeSelf());
  // Longer than the rest of the swap would have taken.
  Seconds(1);
  EXPECT_EQ(duck->TypeStateBoss(), SB::DIE);
  EXPECT_FALSE(AttackRangeOn());
}

}  // namespace
