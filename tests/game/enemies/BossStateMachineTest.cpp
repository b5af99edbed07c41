// The bosses' state machine: the order of a change, the state numbers, and the transition table
// as (kind, state, event, guard) -> next state.
#include <gtest/gtest.h>

#include "game/enemies/AttackBossState.h"
#include "game/enemies/BossDuck.h"
#include "game/enemies/BossNormal.h"
#include "game/enemies/ChaseBossState.h"
#include "game/enemies/DieBossState.h"
#include "game/enemies/IdleStateBoss.h"
#include "game/enemies/PatrolBossState.h"
#include "game/enemies/WaitBossState.h"
#include "tests/game/enemies/BossFixture.h"

namespace {
using bosstest::BossFixture;
using SB = Enum::StateBoss;

// Records the state number the boss reports while each call runs.
struct Spy final : IBossState {
  // Borrowed, not owned: the vector has to be alive whenever the boss calls into the spy.
  std::vector<std::string>* journal;
  std::string name;
  Spy(std::vector<std::string>* j, std::string n) : journal(j), name(std::move(n)) {}
  // The number is read inside the call, so "a.enter@1" means the boss already reported 1 (IDLE)
  // when the entry of "a" ran.
  void EnterState(BossBase& b) override { journal->push_back(name + ".enter@" + std::to_string(int(b.TypeStateBoss()))); }
  void UpdateState(BossBase&) override {}
  void ExitState(BossBase& b) override { journal->push_back(name + ".exit@" + std::to_string(int(b.TypeStateBoss()))); }
};

// The journal fixes the order of a change. A boss that has not started reports REDY, which is 0,
// so "a.enter@1" shows that the number is set before the entry runs. The old state's exit then
// comes before the new state's entry.
TEST(BossStates, ChangeRunsExitThenNumberThenEntry) {
  Engine e;
  auto* boss = GameObject::Create("Boss")->AddComponent<BossBase>();
  std::vector<std::string> j;
  boss->ChangeStateBoss(std::make_unique<Spy>(&j, "a"));
  EXPECT_EQ(boss->TypeStateBoss(), SB::IDLE) << "a class outside the mapping counts as IDLE";
  boss->ChangeStateBoss(std::make_unique<Spy>(&j, "b"));
  EXPECT_EQ(j, (std::vector<std::string>{"a.enter@1", "a.exit@1", "b.enter@1"}));
  LogCapture log;
  // A null state must be refused before the current one is left: a fourth journal entry would mean
  // that "b" had already run its exit.
  boss->ChangeStateBoss(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no state given"));
  EXPECT_EQ(j.size(), 3u) << "a missing state changes nothing";
}

// The number is derived from the class of the state object. A class the mapping does not know and
// a null pointer both fall back to IDLE, so a new state class that is not added to ChangeEnumState
// would silently report IDLE.
TEST(BossStates, EveryClassHasItsNumber) {
  IdleStateBoss idle;
  WaitBossState wait;
  PatrolBossState patrol;
  ChaseBossState chase;
  AttackBossState attack;
  DieBossState die;
  std::vector<std::string> j;
  Spy other(&j, "x");
  EXPECT_EQ(BossBase::ChangeEnumState(&idle), SB::IDLE);
  EXPECT_EQ(BossBase::ChangeEnumState(&wait), SB::WAITIDLE);
  EXPECT_EQ(BossBase::ChangeEnumState(&patrol), SB::PATROL);
  EXPECT_EQ(BossBase::ChangeEnumState(&chase), SB::CHASE);
  EXPECT_EQ(BossBase::ChangeEnumState(&attack), SB::ATTACK);
  EXPECT_EQ(BossBase::ChangeEnumState(&die), SB::DIE);
  EXPECT_EQ(BossBase::ChangeEnumState(&other), SB::IDLE);
  EXPECT_EQ(BossBase::ChangeEnumState(nullptr), SB::IDLE);
}

// The first four are trigger contacts and take the collider that Apply returns; the others ignore
// it. A failing row prints the event as its position here, for example 4 for IdleEnds and 10 for
// Reaim.
enum class Ev {
  WorkEnter, WorkStay, AttackEnter, AttackStay,
  IdleEnds, ChaseEnds, AttackEnds, TargetReached, Death,
  WaitTick, Reaim,  // the duck's wait test and its repeated path search
};
// The condition that holds while the event fires. Dead and NotPlayer replace the collider, Wall
// and Near move the player, and Delay holds back the chase. The trace prints the position, so Wall
// reads as guard 2.
enum class Guard { Ok, Dead, Wall, Delay, NotPlayer, Near };

// One case of the table: a boss of this kind in state from receives ev under guard and must then
// report to. Rows where from equals to check that the event is ignored.
struct Row {
  TypeBoss kind;
  SB from;
  Ev ev;
  Guard guard;
  SB to;
};

// The enum value is the index, so the names must keep the order of Enum::StateBoss. A state added
// there needs a name here, or the lookup reads past the end of the array.
const char* Name(SB s) {
  static const char* n[] = {"REDY", "IDLE", "WAITIDLE", "PATROL", "CHASE", "ATTACK", "DIE"};
  return n[static_cast<int>(s)];
}

// Drives one row in three steps: Enter brings the boss to its starting state, Apply sets up the
// guard and picks the collider, and Fire raises the event.
class Transitions : public BossFixture {
 protected:
  // The first frame takes a started boss from REDY to IDLE, which is why IDLE needs no case of its
  // own and falls to the default. The other states are set directly, whatever the transition rules
  // would allow.
  void Enter(SB from) {
    if (from == SB::REDY) return;  // not started: no frame has run
    Tick();
    switch (from) {
      case SB::WAITIDLE: boss->ChangeStateBoss(std::make_unique<WaitBossState>()); break;
      case SB::PATROL: boss->ChangeStateBoss(std::make_unique<PatrolBossState>()); break;
      case SB::CHASE: boss->ChangeStateBoss(std::make_unique<ChaseBossState>()); break;
      case SB::ATTACK: boss->ChangeStateBoss(std::make_unique<AttackBossState>()); break;
      // Death comes from lethal damage rather than a state change, so the boss is dead by its
      // health as well as by its number.
      case SB::DIE: boss->healthManager->TakeDamage(1e6f); break;
      default: break;
    }
  }
  // Returns the collider the event will carry. Guards that change the player's place or the delay
  // still return the player's own collider, so the contact itself looks valid and just the guard
  // can refuse it.
  Collider2D* Apply(Guard g) {
    switch (g) {
      case Guard::Dead: return Decoy("player", true);
      case Guard::NotPlayer: return Decoy("Item", false);
      case Guard::Wall: PlacePlayer(bosstest::kHidden); break;
      case Guard::Near: PlacePlayer(bosstest::kNear); break;
      case Guard::Delay: HoldChaseDelay(); break;
      case Guard::Ok: break;
    }
    return playerCollider;
  }
  // Timers are not waited for: the countdown of the current state is set to zero and one update is
  // run, so the change happens within this call and no other frame interferes. The update may
  // replace the state, so s is not used after it.
  void Fire(Ev ev, Collider2D* c) {
    IBossState* s = boss->CurrentBossState();
    switch (ev) {
      case Ev::WorkEnter: boss->TriggerEnterWork(c); break;
      case Ev::WorkStay: boss->TriggerStayWork(c); break;
      case Ev::AttackEnter: boss->TriggerEnterAttack(c); break;
      case Ev::AttackStay: boss->TriggerStayAttack(c); break;
      // The casts in the timer cases are unchecked, so a row with IdleEnds must start in IDLE, one
      // with ChaseEnds in CHASE and one with AttackEnds in ATTACK.
      case Ev::IdleEnds: static_cast<IdleStateBoss*>(s)->timeIdle = 0; s->UpdateState(*boss); break;
      case Ev::ChaseEnds: static_cast<ChaseBossState*>(s)->timeChase = 0; s->UpdateState(*boss); break;
      case Ev::AttackEnds: static_cast<AttackBossState*>(s)->timeAttack = 0; s->UpdateState(*boss); break;
      // The same call reports an arrival in any state, and the state decides what it means: a
      // patrol ends in IDLE, a duck's chase turns to WAITIDLE, and a frog's chase goes on.
      case Ev::TargetReached: boss->InTargetPatrol(); break;
      case Ev::Death: boss->healthManager->TakeDamage(1e6f); break;
      case Ev::WaitTick: s->UpdateState(*boss); break;
      case Ev::Reaim: boss->CallReSeachPathPlayer(); break;
    }
  }
};

// Two kinds stand for the two rule sets, the frog as N and the duck as D. For example, {N, PATROL,
// WorkStay, Delay, PATROL} says that a patrolling frog with the player in its work range keeps
// patrolling while the chase delay runs.
TEST_F(Transitions, Table) {
  const TypeBoss N = TypeBoss::FROG, D = TypeBoss::DUCK;
  const Row rows[] = {
      // work range: REDY, IDLE, WAITIDLE and PATROL start a chase when guard G holds
      {N, SB::REDY, Ev::WorkEnter, Guard::Ok, SB::CHASE},
      {N, SB::IDLE, Ev::WorkEnter, Guard::Ok, SB::CHASE},
      {N, SB::PATROL, Ev::WorkEnter, Guard::Ok, SB::CHASE},
      {N, SB::IDLE, Ev::WorkStay, Guard::Ok, SB::CHASE},
      {N, SB::WAITIDLE, Ev::WorkStay, Guard::Ok, SB::CHASE},
      {N, SB::CHASE, Ev::WorkEnter, Guard::Ok, SB::CHASE},
      {N, SB::ATTACK, Ev::WorkStay, Guard::Ok, SB::ATTACK},
      {N, SB::DIE, Ev::WorkEnter, Guard::Ok, SB::DIE},
      {N, SB::IDLE, Ev::WorkEnter, Guard::Dead, SB::IDLE},
      {N, SB::IDLE, Ev::WorkEnter, Guard::Wall, SB::IDLE},
      {N, SB::PATROL, Ev::WorkStay, Guard::Delay, SB::PATROL},
      {N, SB::IDLE, Ev::WorkEnter, Guard::NotPlayer, SB::IDLE},
      {D, SB::REDY, Ev::WorkEnter, Guard::Ok, SB::CHASE},
      {D, SB::WAITIDLE, Ev::WorkEnter, Guard::Ok, SB::CHASE},
      {D, SB::WAITIDLE, Ev::WorkStay, Guard::Ok, SB::WAITIDLE},
      {D, SB::PATROL, Ev::WorkStay, Guard::Ok, SB::CHASE},
      {D, SB::IDLE, Ev::WorkEnter, Guard::Delay, SB::IDLE},
      {D, SB::IDLE, Ev::WorkEnter, Guard::Wall, SB::IDLE},
      // attack range: only CHASE reacts; the duck to enter events only
      {N, SB::CHASE, Ev::AttackEnter, Guard::Ok, SB::ATTACK},
      {N, SB::CHASE, Ev::AttackStay, Guard::Ok, SB::ATTACK},
      {N, SB::PATROL, Ev::AttackEnter, Guard::Ok, SB::PATROL},
      {N, SB::IDLE, Ev::AttackStay, Guard::Ok, SB::IDLE},
      {N, SB::CHASE, Ev::AttackEnter, Guard::Dead, SB::CHASE},
      {N, SB::CHASE, Ev::AttackEnter, Guard::Wall, SB::CHASE},
      {N, SB::CHASE, Ev::AttackStay, Guard::Delay, SB::CHASE},
      {D, SB::CHASE, Ev::AttackEnter, Guard::Ok, SB::ATTACK},
      {D, SB::CHASE, Ev::AttackStay, Guard::Ok, SB::CHASE},
      // timers and arrivals
      {N, SB::IDLE, Ev::IdleEnds, Guard::Ok, SB::PATROL},
      {N, SB::PATROL, Ev::TargetReached, Guard::Ok, SB::IDLE},
      {N, SB::IDLE, Ev::TargetReached, Guard::Ok, SB::IDLE},
      {N, SB::CHASE, Ev::TargetReached, Guard::Ok, SB::CHASE},
      {N, SB::CHASE, Ev::ChaseEnds, Guard::Ok, SB::PATROL},
      {N, SB::ATTACK, Ev::AttackEnds, Guard::Ok, SB::PATROL},
      {D, SB::IDLE, Ev::IdleEnds, Guard::Ok, SB::PATROL},
      {D, SB::CHASE, Ev::ChaseEnds, Guard::Ok, SB::CHASE},
      {D, SB::ATTACK, Ev::AttackEnds, Guard::Ok, SB::PATROL},
      {D, SB::PATROL, Ev::TargetReached, Guard::Ok, SB::IDLE},
      {D, SB::CHASE, Ev::TargetReached, Guard::Ok, SB::WAITIDLE},
      // the duck's wait and re-aim
      {D, SB::WAITIDLE, Ev::WaitTick, Guard::Ok, SB::CHASE},
      {D, SB::WAITIDLE, Ev::WaitTick, Guard::Near, SB::WAITIDLE},
      {D, SB::CHASE, Ev::Reaim, Guard::Near, SB::WAITIDLE},
      {D, SB::CHASE, Ev::Reaim, Guard::Wall, SB::PATROL},
      {D, SB::CHASE, Ev::Reaim, Guard::Ok, SB::CHASE},
      // death, from anywhere
      {N, SB::PATROL, Ev::Death, Guard::Ok, SB::DIE},
      {N, SB::ATTACK, Ev::Death, Guard::Ok, SB::DIE},
      {D, SB::WAITIDLE, Ev::Death, Guard::Ok, SB::DIE},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(TypeBossName(r.kind)) + " " + Name(r.from) + " event " + std::to_string(int(r.ev)) +
                 " guard " + std::to_string(int(r.guard)));
    Play(r.kind);
    // A chase delay still running from an earlier row would refuse the chase here, just as the
    // Delay rows expect it to. Those rows start it again in Apply, after this line.
    TimeManager::instance()->StopTimer(boss->combat->TIME_DELAY_CHASE_BOSS);
    Enter(r.from);
    // One side is a std::string so that the text is compared and not two char pointers. The check
    // also stops the test if the setup missed the starting state, since the result of the event
    // would then mean nothing.
    ASSERT_EQ(Name(boss->TypeStateBoss()), std::string(Name(r.from)));
    // Apply is an argument, so it finishes before Fire begins. The guard thus takes effect after
    // the boss has entered its state, with no frame run in between by this loop.
    Fire(r.ev, Apply(r.guard));
    EXPECT_EQ(Name(boss->TypeStateBoss()), std::string(Name(r.to)));
    // Dying also switches the boss object off, whichever state it died in.
    if (r.to == SB::DIE) {
      EXPECT_FALSE(boss->gameObject()->activeSelf());
    }
    // Decoys are looked up by name and removed, so that a later row does not start with a foreign
    // collider in the scene.
    for (const char* d : {"Decoy_player", "Decoy_Item"})
      if (GameObject* g = GameObject::Find(d)) Destroy(g);
  }
}

// The chase's repeated path search must be cancelled on exit, or it would go on calling into a
// boss that is attacking. The log is captured after the chase has begun, so its first line belongs
// to the change under test.
TEST_F(Transitions, ChaseToAttackEndsTheChaseBeforeTheAttackBegins) {
  Play(TypeBoss::FROG);
  Tick();
  boss->ChangeStateBoss(std::make_unique<ChaseBossState>());
  ASSERT_TRUE(boss->IsInvoking(&BossNormal::CallReSeachPathPlayer));
  LogCapture log;
  boss->TriggerEnterAttack(playerCollider);
  EXPECT_FALSE(boss->IsInvoking(&BossNormal::CallReSeachPathPlayer));
  auto lines = log.Entries();
  // Guards the front() below, which must not be called on an empty list.
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines.front().text, "enter attack") << "nothing of the attack ran before the chase's exit";
  EXPECT_EQ(boss->TypeStateBoss(), SB::ATTACK);
}

TEST_F(Transitions, ReadyOrPausedPlayRunsNoCountdown) {
  Play(TypeBoss::FROG);
  Tick();
  // With 0.05 s of idle time left, the half second spent in each paused state would run it out ten
  // times over. The five frames after play resumes are enough to finish it.
  static_cast<IdleStateBoss*>(boss->CurrentBossState())->timeIdle = 0.05f;
  for (EStateGamePlay paused : {EStateGamePlay::Ready, EStateGamePlay::Pause}) {
    gm->ChangeStatePlay(paused);
    Seconds(0.5f);
    EXPECT_EQ(boss->TypeStateBoss(), SB::IDLE);
  }
  gm->ChangeStatePlay(EStateGamePlay::Play);
  Tick(5);
  EXPECT_EQ(boss->TypeStateBoss(), SB::PATROL);
  // A chase whose time runs out patrols even with the player in the work range, and the next
  // stay contact may start a new chase at once.
  PlacePlayer(bosstest::kNear);
  boss->ChangeStateBoss(std::make_unique<ChaseBossState>());
  static_cast<ChaseBossState*>(boss->CurrentBossState())->timeChase = 0;
  boss->CurrentBossState()->UpdateState(*boss);
  EXPECT_EQ(boss->TypeStateBoss(), SB::PATROL);
  // No delay follows a chase that ran out of time, so a single stay contact is enough to leave the
  // patrol again.
  boss->TriggerStayWork(playerCollider);
  EXPECT_EQ(boss->TypeStateBoss(), SB::CHASE);
}

}  // namespace
