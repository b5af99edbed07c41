// What every boss does: patrol targets, the shared chase delay, the attack's hit window, the
// health bar, death with its gift, facing and the debug key.
#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/AnimBase.h"
#include "game/enemies/AttackBossState.h"
#include "game/enemies/ChaseBossState.h"
#include "game/enemies/IdleStateBoss.h"
#include "game/enemies/PatrolBossState.h"
#include "game/gameplay/ItemInGame.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"
#include "tests/game/enemies/BossFixture.h"

namespace {
using namespace bosstest;
using SB = Enum::StateBoss;

using BossPatrol = BossFixture;

// The choice of the first target is random, so a dozen seeds are tried. With two points nothing is
// left to chance: from point 0 the next is 1, then 0 again.
TEST_F(BossPatrol, TheFirstTargetIsNeverPointZeroAndTwoPointsAlternate) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // Seeded before the map starts, so that everything drawn from there on repeats for a given
    // seed.
    Random::InitState(seed);
    Play(TypeBoss::FROG);
    Tick();
    boss->ChangeStateBoss(std::make_unique<PatrolBossState>());
    EXPECT_NE(boss->CurrPointChase(), 0) << "seed " << seed;
  }
  MapFile m = TestMap(TypeBoss::FROG);
  m.bosses[0].patrol = {{3, 2}, {3, 6}};
  Play(m);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    boss->NextPointChase();
    seen.push_back(boss->CurrPointChase());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0}));
}

// Had it picked the point it stands on, it would arrive at once and seem not to patrol at all.
TEST_F(BossPatrol, ABossStartingOnAPatrolPointWalksToAnotherFirst) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    Random::InitState(seed);
    MapFile m = TestMap(TypeBoss::FROG);
    m.bosses[0].timeIdle = 0.2f;
    m.bosses[0].patrol = {{3, 2}, Vector2(kBossAt), {6, 4}};  // it stands on point 1
    Play(m);
    // Idle ends after 0.2 s, so by 0.4 s the boss is on its way. Its nearest other point is 2
    // units off, too far to be reached before the checks end.
    Seconds(0.4f);
    ASSERT_EQ(boss->TypeStateBoss(), SB::PATROL) << "seed " << seed;
    EXPECT_NE(boss->CurrPointChase(), 1) << "seed " << seed;
    Seconds(0.5f);
    EXPECT_GT((Vector2(boss->transform().position()) - Vector2(kBossAt)).magnitude(), 0.5f) << "seed " << seed;
  }
}

// The boss starts midway between the two points, 2 units from each, and either one is accepted as
// the place where it stops.
TEST_F(BossPatrol, WalksToItsPointAndIdlesThere) {
  MapFile m = TestMap(TypeBoss::FROG);
  m.bosses[0].timeIdle = 0.2f;
  m.bosses[0].patrol = {{3, 2}, {3, 6}};
  Play(m);
  Seconds(0.5f);
  ASSERT_EQ(boss->TypeStateBoss(), SB::PATROL);
  // Set while the boss is already walking, so it counts for the idle that follows on arrival. With
  // the old 0.2 s it would have set off again before the check.
  boss->timeIdle = 100;  // the next idle lasts
  Seconds(3);            // 2 units at 1.5 a second
  EXPECT_EQ(boss->TypeStateBoss(), SB::IDLE);
  Vector2 at = boss->transform().position();
  EXPECT_TRUE(at == Vector2(3, 6) || at == Vector2(3, 2)) << at.x << "," << at.y;
}

// With no point or just one there is nowhere to go, so each patrol turns straight back into idle.
// The single point left is (3, 2), and the boss does not walk there either.
TEST_F(BossPatrol, FewerThanTwoPointsIdleInPlace) {
  for (size_t points : {0u, 1u}) {
    MapFile m = TestMap(TypeBoss::FROG);
    m.bosses[0].patrol.resize(points);
    m.bosses[0].timeIdle = 0.3f;
    Play(m);
    // Created before the first tick, while the boss is not yet running, so that the idle it starts
    // with is counted too.
    LogCapture log;
    Seconds(1);
    // Idles of 0.3 s end at about 0.3, 0.6 and 0.9 s, which gives three patrols within the second.
    EXPECT_EQ(log.Count("enter Patrol"), 3u) << points << " points";
    EXPECT_EQ(log.Count("enter idle"), 4u) << "the start's idle, then one after each patrol";
    EXPECT_TRUE(Vector2(boss->transform().position()) == kBossAt);
  }
}

using BossAttack = BossFixture;

// The player stands 0.4 from the boss, inside its attack range of 1. Damage is 10 of 100, so one
// hit leaves 90 and a bar at 0.9; a second hit would show as 80.
TEST_F(BossAttack, OneHitPerAttackLowersTheHudHealth) {
  Play(TypeBoss::FROG);
  Tick();
  PlacePlayer(kBossAt + Vector2{0.4f, 0});
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(playerHealth->CurrentHealth(), 90) << "noticed, chased, attacked once";
  EXPECT_FALSE(boss->combat->objTakeDame->activeSelf());
  // The HUD follows the health with some delay, so it is read later than the health itself.
  Seconds(1.2f);
  UiPlay* hud = gm->ui->play.get();
  EXPECT_NE(hud->txtHealth->text.find("90"), std::string::npos) << hud->txtHealth->text;
  EXPECT_NEAR(hud->imgSliceHealth->fillAmount, 0.9f, 0.01f);
  EXPECT_TRUE(boss->combat->combatEffect->activeSelf() == false) << "the strike mark lasts 0.5 s";
}

// The swing is cut short at 0.2 s, before the moment that would open the hitbox. The delay of 10 s
// outlasts the test, so there is just one attempt to judge.
TEST_F(BossAttack, AnAttackThatEndsBeforeItsEventDoesNoDamage) {
  MapFile m = TestMap(TypeBoss::REAPER);
  m.bosses[0].timeRunAttack = 0.2f;  // the event comes 0.4 s into the swing
  m.bosses[0].timeDelayChase = 10;
  Play(m);
  Tick();
  PlacePlayer(kBossAt + Vector2{0.4f, 0});
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(playerHealth->CurrentHealth(), 100);
  EXPECT_FALSE(boss->combat->objTakeDame->activeSelf());
  EXPECT_EQ(boss->TypeStateBoss(), SB::PATROL) << "and the delay keeps it from trying again";
}

// The chase delay is one timer for all bosses, so an attack by the first also stops the second
// from starting a chase. The states are driven by hand here to fix the moment at which the delay
// begins.
TEST_F(BossAttack, TheSharedDelayHoldsBackABossThatDidNotAttack) {
  MapFile m = TestMap(TypeBoss::FROG);
  BossData other = m.bosses[0];
  other.pos = {2, 6.5f};
  other.patrol = {{2, 6.5f}, {1, 6.5f}};
  m.bosses.push_back(other);
  Play(m);
  // Bosses are listed in the order of the map data, so the one added last is at index 1.
  auto* second = dynamic_cast<BossBase*>(gm->MapControllerActive()->listBoss.at(1).get());
  Tick();
  boss->ChangeStateBoss(std::make_unique<ChaseBossState>());
  boss->TriggerEnterAttack(playerCollider);
  ASSERT_EQ(boss->TypeStateBoss(), SB::ATTACK);
  // The cast relies on the state asserted just above. With no attack time left, the single update
  // below ends the attack and starts the delay.
  static_cast<AttackBossState*>(boss->CurrentBossState())->timeAttack = 0;
  boss->CurrentBossState()->UpdateState(*boss);
  // Out of reach of both bosses, so that only the direct trigger calls below can make the second
  // one notice.
  PlacePlayer(kFarAway);
  second->TriggerEnterWork(playerCollider);
  EXPECT_EQ(second->TypeStateBoss(), SB::IDLE) << "held back by the first boss's attack";
  // 1.9 s is just short of the 2 s delay, and the 0.2 s added later takes it just past. The stay
  // trigger is used from now on, as for a player who has remained in range.
  Seconds(1.9f);
  second->TriggerStayWork(playerCollider);
  EXPECT_EQ(second->TypeStateBoss(), SB::IDLE);
  Seconds(0.2f);
  second->TriggerStayWork(playerCollider);
  EXPECT_EQ(second->TypeStateBoss(), SB::CHASE) << "free once the 2 s have run out";
}

using BossHealth = BossFixture;

// Two hits of 25 take health from 100 to 50. Each one starts a bar tween after its own 0.1 s wait,
// so the two overlap.
TEST_F(BossHealth, TheBarWaitsThenRunsDownAndTheTintReturnsToWhite) {
  Play(TypeBoss::GHOST);
  Tick();
  SkeletonAnimation* rig = boss->animBase->skeleton.get();
  // A tint unlike both red and white, to show that the end colour is plain white and not the
  // colour from before the hit.
  rig->skeleton().color = Color(0.2f, 0.4f, 1, 1);
  boss->healthManager->TakeDamage(25);
  EXPECT_TRUE(boss->bar->healthEffect->activeSelf());
  EXPECT_EQ(rig->skeleton().color, Color(1, 0, 0, 1));
  // Five ticks are about 0.083 s. Four more make 0.15 s, when the first tween has begun but not
  // landed.
  Tick(5);  // inside the 0.1 s delay
  EXPECT_FLOAT_EQ(boss->bar->chillBar->size.x, 1);
  boss->healthManager->TakeDamage(25);  // a second hit before the first bar has landed
  Tick(4);  // 0.15 s: the first tween is moving
  EXPECT_LT(boss->bar->chillBar->size.x, 1);
  // The health from before the hits is kept until a tween lands, and then becomes 50.
  EXPECT_FLOAT_EQ(boss->HealthBefore(), 100);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(boss->bar->chillBar->size.x, 0.5f) << "the later tween ends last, at the newer health";
  EXPECT_FLOAT_EQ(boss->HealthBefore(), 50);
  EXPECT_FALSE(boss->bar->healthEffect->activeSelf());
  EXPECT_EQ(rig->skeleton().color, Color(1, 1, 1, 1));
}

TEST_F(BossHealth, DeathLeavesOneGiftWorthItsCoinsWhereTheBossFell) {
  Play(TypeBoss::FROG);
  Tick();
  // Away from its starting place, so a gift left at (3, 4) would be noticed.
  boss->transform().SetPosition({5, 5, 0});
  boss->healthManager->TakeDamage(1000);
  EXPECT_FALSE(boss->gameObject()->activeSelf()) << "gone at once";
  EXPECT_EQ(boss->TypeStateBoss(), SB::DIE);
  std::vector<ItemInGame*> gifts;
  // Dropped items hang under this object. Children without an item component are passed over.
  for (Transform* t : player->carry->posOutPlayer->transform().children())
    if (auto* it = t->gameObject()->GetComponent<ItemInGame>()) gifts.push_back(it);
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_EQ(gifts[0]->coinItem, 35);
  EXPECT_EQ(gifts[0]->gameObject()->tag, "Item");
  EXPECT_EQ(gifts[0]->transform().localScale, (Vector3{1, 1, 1}));
  // About 0.167 s into the hop the gift is over 0.2 above its place; half a second later it has
  // landed there.
  Tick(10);
  EXPECT_GT(gifts[0]->transform().position().y, 5.2f) << "it hops";
  Seconds(0.5f);
  EXPECT_TRUE(Vector2(gifts[0]->transform().position()) == Vector2(5, 5));
  // Nothing that was still running may bring the boss out of its dead state.
  Seconds(1);
  EXPECT_EQ(boss->TypeStateBoss(), SB::DIE);
}

// Switched off, a boss ends its listeners and does not make them again when switched back on.
TEST_F(BossHealth, ABossSwitchedOffOnceStaysDeafToItsHealth) {
  Play(TypeBoss::FROG);
  Tick();
  boss->gameObject()->SetActive(false);
  boss->gameObject()->SetActive(true);
  Tick();
  // The damage goes straight to the health component. What is missing is the boss's own reaction,
  // which would have switched it off.
  boss->healthManager->TakeDamage(1000);
  EXPECT_TRUE(boss->gameObject()->activeSelf());
  EXPECT_NE(boss->TypeStateBoss(), SB::DIE);
}

// One press costs the boss 50 health. Two ticks follow each press, and the result of exactly 50
// shows that a press counts once, not on each frame.
TEST_F(BossHealth, TheSpaceKeyHurtsEveryRunningBossButNotWhilePaused) {
  Play(TypeBoss::FROG);
  Tick();
  gm->ChangeStatePlay(EStateGamePlay::Pause);
  platform->scripted()->KeyDown(KeyCode::Space);
  Tick(2);
  EXPECT_FLOAT_EQ(boss->healthManager->CurrentHealth(), 100);
  gm->ChangeStatePlay(EStateGamePlay::Play);
  // Pressed anew, because the press made during the pause has been used up and must not take
  // effect later.
  platform->scripted()->KeyDown(KeyCode::Space);
  Tick(2);
  EXPECT_FLOAT_EQ(boss->healthManager->CurrentHealth(), 50);
}

// A paused run holds the boss: its agent does not carry it on, the player in its reach is neither
// noticed nor struck, and once play resumes it walks and notices again.
TEST_F(BossHealth, APausedRunHoldsTheBossInPlaceAndItStrikesNobody) {
  // Pause and Ready must both hold the boss, so each gets a fresh map.
  for (EStateGamePlay held : {EStateGamePlay::Pause, EStateGamePlay::Ready}) {
    SCOPED_TRACE(static_cast<int>(held));
    MapFile m = TestMap(TypeBoss::FROG);
    // A short idle, so that the boss is walking at the moment it is held; a standing boss would
    // prove nothing about its agent.
    m.bosses[0].timeIdle = 0.2f;
    m.bosses[0].patrol = {{3, 2}, {3, 6}};
    Play(m);
    Seconds(0.5f);
    ASSERT_EQ(boss->TypeStateBoss(), SB::PATROL);
    gm->ChangeStatePlay(held);
    Tick();  // the agent's step of this frame may come before the boss's
    const Vector2 at = boss->transform().position();
    Seconds(1);
    EXPECT_TRUE(Vector2(boss->transform().position()) == at) << "the agent walked on";
    PlacePlayer(at + Vector2{0.4f, 0});
    // Long enough for a boss that runs to notice, chase and strike, which takes less than 1.2 s
    // after play resumes.
    Seconds(1.5f);
    EXPECT_EQ(boss->TypeStateBoss(), SB::PATROL) << "noticed while held";
    EXPECT_FLOAT_EQ(playerHealth->CurrentHealth(), 100);
    gm->ChangeStatePlay(EStateGamePlay::Play);
    Seconds(1.2f);
    EXPECT_LT(playerHealth->CurrentHealth(), 100) << "noticed and struck once play resumes";
  }
}

using BossFacing = BossFixture;

// Facing is the sign of the boss's horizontal scale: positive is right, negative is left. The test
// goes through chase, idle and patrol in turn, each starting from the facing the last one left.
TEST_F(BossFacing, ChaseFacesThePlayerPatrolItsWayIdleKeepsIt) {
  MapFile m = TestMap(TypeBoss::FROG);
  m.bosses[0].patrol = {{3, 2}, {6, 4}};  // the first target is point 1, to the right
  Play(m);
  Tick();
  auto right = [&] { return boss->transform().localScale.x > 0; };
  PlacePlayer({0.5f, 4});  // to the left, in clear view but outside the work range
  boss->ChangeStateBoss(std::make_unique<ChaseBossState>());
  Tick();
  EXPECT_FALSE(right());
  // The world scale includes the boss's own mirroring, so the bar has to cancel it to stay
  // readable.
  EXPECT_GT(boss->bar->parentBar->transform().lossyScale().x, 0) << "the bar is never mirrored";
  boss->ChangeStateBoss(std::make_unique<IdleStateBoss>());
  // Moved away so that idle is not broken off by noticing the player. The idle time of 100 s keeps
  // it from ending by itself.
  PlacePlayer(kFarAway);
  Tick(5);
  EXPECT_FALSE(right()) << "idle keeps the facing";
  boss->ChangeStateBoss(std::make_unique<PatrolBossState>());
  Seconds(0.3f);
  EXPECT_TRUE(right()) << "walking right";
}

}  // namespace
