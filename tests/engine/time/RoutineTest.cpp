/*
 * Drives coroutines and delayed calls on components by ticking an Engine by hand. A routine runs
 * its first pass inside StartCoroutine, and later ticks resume it once its wait is over; journals
 * and counters record how far it got. The tests then stop routines from outside, from inside
 * themselves, by deactivation and by destruction, and check that nothing runs afterwards. Others
 * damage the scheduler's tables and expect CheckTables to name the fault. In each test the Engine
 * is built before the objects that live in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "tests/support/Recorder.h"
#include "tests/support/SchedulerTestAccess.h"

namespace {

struct Runner : Component {
  Journal j;
  bool flag = false;
  // Passes through three kinds of wait, with a letter written after each, so the journal shows
  // which wait the routine has reached.
  Routine Steps() {
    j.push_back("a");
    co_await NextFrame();
    j.push_back("b");
    co_await WaitForSeconds(0.5f);
    j.push_back("c");
    co_await WaitUntil([this] { return flag; });
    j.push_back("d");
  }
  Routine Inner() {
    j.push_back("inner1");
    co_await NextFrame();
    j.push_back("inner2");
  }
  // Awaiting Inner runs it as part of this routine: its waits hold up Outer, and Outer goes on in
  // the same pass in which Inner ends.
  Routine Outer() {
    j.push_back("outer1");
    co_await Inner();
    j.push_back("outer2");
  }
  int* ticks = nullptr;  // outside the component, so it can be read after a destroy
  Routine Forever() {
    while (true) {
      // ticks must point to a counter before the routine starts, as the first pass already writes
      // through it.
      ++*ticks;
      co_await NextFrame();
    }
  }
};

TEST(Routines, FirstPassRunsInsideStartCoroutine) {
  Engine e;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  Coroutine c = r->StartCoroutine(r->Steps());
  EXPECT_EQ(r->j, (Journal{"a"}));
  EXPECT_TRUE(c.IsRunning());
}

TEST(Routines, WaitsResumeInOrder) {
  struct Step {
    float dt;
    Journal after;
  };
  Engine e;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Steps());
  const Step steps[] = {
      {0.1f, {"a", "b"}},            // next frame
      {0.3f, {"a", "b"}},            // 0.3 of 0.5 s
      {0.3f, {"a", "b", "c"}},       // 0.6 s
      {0.1f, {"a", "b", "c"}},       // predicate false
  };
  for (const Step& s : steps) {
    e.Tick(s.dt);
    EXPECT_EQ(r->j, s.after);
  }
  // The predicate is asked again on a later tick, so setting the flag does nothing until the
  // engine ticks.
  r->flag = true;
  e.Tick(0.1f);
  EXPECT_EQ(r->j, (Journal{"a", "b", "c", "d"}));
}

TEST(Routines, NestedRoutineRunsInline) {
  Engine e;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Outer());
  EXPECT_EQ(r->j, (Journal{"outer1", "inner1"}));
  e.Tick(0.1f);
  // One tick yields both entries: the end of the nested routine costs no extra frame.
  EXPECT_EQ(r->j, (Journal{"outer1", "inner1", "inner2", "outer2"}));
}

struct StopCase {
  const char* label;
  void (*stop)(Runner* r, Coroutine c);
  int lastPasses = 0;  // a destroyed object lives to the end of the frame, so its routine gets one more pass
};

class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, NoFurtherPass) {
  Engine e;
  int ticks = 0;
  GameObject* g = GameObject::Create("r");
  auto* r = g->AddComponent<Runner>();
  r->ticks = &ticks;
  Coroutine c = r->StartCoroutine(r->Forever());
  e.Tick(0.1f);
  // One pass inside StartCoroutine and one from the tick.
  ASSERT_EQ(ticks, 2);
  GetParam().stop(r, c);
  e.Tick(0.1f);
  e.Tick(0.1f);
  EXPECT_EQ(ticks, 2 + GetParam().lastPasses);
  // The handle outlives the component in the destroyed case, so it must be able to answer without
  // its owner.
  EXPECT_FALSE(c.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineStops,
    ::testing::Values(StopCase{"StopCoroutine", [](Runner* r, Coroutine c) { r->StopCoroutine(c); }},
                      StopCase{"StopAllCoroutines", [](Runner* r, Coroutine) { r->StopAllCoroutines(); }},
                      StopCase{"object_deactivated", [](Runner* r, Coroutine) { r->gameObject()->SetActive(false); }},
                      StopCase{"parent_deactivated",
                               [](Runner* r, Coroutine) {
                                 // The object's own active flag is left alone; it becomes inactive
                                 // only through its new parent, and that must end the routine as
                                 // well.
                                 GameObject* p = GameObject::Create("p");
                                 r->transform().SetParent(&p->transform());
                                 p->SetActive(false);
                               }},
                      StopCase{"object_destroyed", [](Runner* r, Coroutine) { Destroy(r->gameObject()); }, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Routines, ReactivationDoesNotResume) {
  Engine e;
  int ticks = 0;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->ticks = &ticks;
  r->StartCoroutine(r->Forever());
  r->gameObject()->SetActive(false);
  r->gameObject()->SetActive(true);
  e.Tick(0.1f);
  // Only the first pass counts: deactivation ended the routine for good, so there is nothing left
  // to resume.
  EXPECT_EQ(ticks, 1);
}

TEST(Routines, StartOnInactiveObjectWarnsAndRunsNothing) {
  Engine e;
  LogCapture log;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->gameObject()->SetActive(false);
  // Calling Steps() only creates the routine. Its body would start inside StartCoroutine, which
  // refuses here, so not even "a" is written.
  Coroutine c = r->StartCoroutine(r->Steps());
  EXPECT_TRUE(r->j.empty());
  EXPECT_FALSE(c.IsRunning());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST(Routines, StopFromInsideItselfEndsIt) {
  struct SelfStop : Component {
    Coroutine me;
    int passes = 0;
    Routine Run() {
      while (true) {
        ++passes;
        // me is assigned only after StartCoroutine returns, when the first pass is already over,
        // so the second pass is the earliest that can stop itself. The body then runs on to its
        // co_await and is not resumed from there.
        if (passes == 2) StopCoroutine(me);
        co_await NextFrame();
      }
    }
  };
  Engine e;
  auto* s = GameObject::Create("s")->AddComponent<SelfStop>();
  s->me = s->StartCoroutine(s->Run());
  for (int i = 0; i < 4; ++i) e.Tick(0.1f);
  EXPECT_EQ(s->passes, 2);
}

struct Caller : Component {
  int once = 0, rep = 0;
  void Once() { ++once; }
  void Rep() { ++rep; }
};

TEST(Invokes, InvokeRepeatingAndCancel) {
  struct Step {
    float dt;
    int once, rep;
  };
  Engine e;
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  c->Invoke(&Caller::Once, 0.25f);
  c->InvokeRepeating(&Caller::Rep, 0.1f, 0.2f);
  EXPECT_TRUE(c->IsInvoking(&Caller::Once));
  // The clock reads 0.05, 0.15, 0.27, 0.37 and 0.57 after these ticks. Once is due at 0.25 and so
  // runs in the third; Rep is due first at 0.1 and then 0.2 s apart, which gives counts of 0, 1,
  // 1, 2 and 3.
  const Step steps[] = {{0.05f, 0, 0}, {0.1f, 0, 1}, {0.12f, 1, 1}, {0.1f, 1, 2}, {0.2f, 1, 3}};
  for (const Step& s : steps) {
    e.Tick(s.dt);
    EXPECT_EQ(c->once, s.once);
    EXPECT_EQ(c->rep, s.rep);
  }
  EXPECT_FALSE(c->IsInvoking(&Caller::Once)) << "a one-shot call is gone once it ran";
  c->CancelInvoke(&Caller::Rep);
  EXPECT_FALSE(c->IsInvoking(&Caller::Rep));
  e.Tick(1.f);
  EXPECT_EQ(c->rep, 3);
}

TEST(Invokes, CancelByFunctionLeavesOthersAndDiesWithOwner) {
  Engine e;
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  c->Invoke(&Caller::Once, 0.1f);
  c->Invoke(&Caller::Rep, 0.1f);
  c->CancelInvoke(&Caller::Once);
  e.Tick(0.2f);
  EXPECT_EQ(c->once, 0);
  EXPECT_EQ(c->rep, 1);
  // Leaves a call pending when its owner is destroyed. From the end of the next tick c dangles,
  // and only ref may be asked about it.
  c->Invoke(&Caller::Once, 0.1f);
  Ref<Caller> ref = c;
  Destroy(c->gameObject());
  e.Tick(0.2f);
  EXPECT_FALSE(ref);
  e.Tick(0.2f);  // nothing calls into the freed component (ASan would tell)
}

TEST(Invokes, CancelAllAndScaledTime) {
  Engine e;
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  c->Invoke(&Caller::Once, 0.2f);
  // With the scale at 0 a tick of one second adds no scaled time, so the 0.2 s call stays pending.
  Time::timeScale = 0;
  e.Tick(1.f);
  EXPECT_EQ(c->once, 0) << "delayed calls run in scaled time";
  // timeScale is static and outlives this Engine, so it has to be put back for the tests that
  // follow as well.
  Time::timeScale = 1;
  c->InvokeRepeating(&Caller::Rep, 0, 0.1f);
  EXPECT_TRUE(c->IsInvoking());
  c->CancelInvoke();
  EXPECT_FALSE(c->IsInvoking());
  // Long enough for both calls to come due, had CancelInvoke without an argument left either of
  // them.
  e.Tick(1.f);
  EXPECT_EQ(c->once + c->rep, 0);
}

}  // namespace

namespace {

TEST(Routines, StoppingOneOwnersRoutinesLeavesOthersRunning) {
  Engine e;
  int a = 0, b = 0;
  auto* r1 = GameObject::Create("r1")->AddComponent<Runner>();
  auto* r2 = GameObject::Create("r2")->AddComponent<Runner>();
  r1->ticks = &a;
  r2->ticks = &b;
  Coroutine first = r1->StartCoroutine(r1->Forever());
  r1->StartCoroutine(r1->Forever());
  r1->StartCoroutine(r1->Forever());
  r2->StartCoroutine(r2->Forever());
  EXPECT_EQ(a, 3);
  // Of the three passes so far one routine is now stopped, so the next tick adds two: 3 + 2 = 5.
  r1->StopCoroutine(first);
  e.Tick(0.1f);
  EXPECT_EQ(a, 5) << "two left on r1";
  r1->gameObject()->SetActive(false);
  e.Tick(0.1f);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 3) << "r2 keeps going";
  // Only r2's routine is left; the ended ones of r1 must not be counted.
  EXPECT_EQ(e.scheduler().RoutineCount(), 1u);
}

}  // namespace

namespace {

// A routine restarted on every Update, as a typewriter restarts its reveal on every step.
struct Restarter : Component {
  Coroutine c;
  int passes = 0;
  Routine Loop() {
    while (true) {
      ++passes;
      co_await NextFrame();
    }
  }
  void Update() override {
    // On the first Update c is still a default handle, so stopping it must be harmless. Later the
    // routine is stopped while it waits for the next frame, which leaves one pass for each of the
    // 100 ticks.
    StopCoroutine(c);
    c = StartCoroutine(Loop());
  }
};

TEST(Routines, RestartedEveryFrameKeepsOneSlot) {
  Engine e;
  auto* r = GameObject::Create("r")->AddComponent<Restarter>();
  for (int i = 0; i < 100; ++i) e.Tick(0.1f);
  EXPECT_EQ(e.scheduler().RoutineCount(), 1u);
  EXPECT_EQ(r->passes, 100) << "each start runs its first pass; a stopped one never resumes";
  EXPECT_TRUE(r->c.IsRunning());
}

// Teardown callbacks reaching back into an object that is already being destroyed.
struct DyingParent : Component {
  int* pings = nullptr;  // outside the component: it is freed while the test runs on
  void Ping() { ++*pings; }
  Routine Pinging() {
    while (true) {
      ++*pings;
      co_await NextFrame();
    }
  }
};

struct RefusalCase {
  const char* label;
  void (*call)(DyingParent* p);
};

class RefusedOnDyingOwner : public ::testing::TestWithParam<RefusalCase> {};

// Destroying the parent takes its child along, and the child's OnDestroy calls back into the
// parent while that is still in memory. Accepting the call would leave the scheduler with work for
// a component about to be freed, so it must refuse and log an error.
TEST_P(RefusedOnDyingOwner, ChildOnDestroyCannotScheduleOnItsParent) {
  struct Child : Component {
    DyingParent* parent = nullptr;
    void (*call)(DyingParent*) = nullptr;
    void OnDestroy() override { call(parent); }  // the parent's own OnDestroy has already run
  };
  Engine e;
  LogCapture log;
  int pings = 0;
  GameObject* p = GameObject::Create("parent");
  auto* dp = p->AddComponent<DyingParent>();
  dp->pings = &pings;
  auto* child = GameObject::Create("child", &p->transform())->AddComponent<Child>();
  child->parent = dp;
  child->call = GetParam().call;
  Destroy(p);
  for (int i = 0; i < 4; ++i) e.Tick(0.1f);  // ASan reports a call into the freed parent
  // An accepted StartCoroutine would count at once in its first pass, and the delayed calls would
  // come due within the four ticks.
  EXPECT_EQ(pings, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "being destroyed")) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOnDyingOwner,
    ::testing::Values(RefusalCase{"Invoke", [](DyingParent* p) { p->Invoke(&DyingParent::Ping, 0.1f); }},
                      RefusalCase{"InvokeRepeating",
                                  [](DyingParent* p) { p->InvokeRepeating(&DyingParent::Ping, 0, 0.1f); }},
                      RefusalCase{"StartCoroutine", [](DyingParent* p) { p->StartCoroutine(p->Pinging()); }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

// Mixes starts, repeats, deactivation and destruction over 40 frames and checks the tables after
// each one. The order of the lines matters: in frame 20 a starts a routine and is then switched
// off, and in frame 25 it tries to start one while still inactive.
TEST(RoutineTables, StayConsistentThroughChurn) {
  Engine e;
  std::string why;
  int ticks = 0;
  auto* restarter = GameObject::Create("restarter")->AddComponent<Restarter>();
  GameObject* parent = GameObject::Create("parent");
  auto* a = GameObject::Create("a", &parent->transform())->AddComponent<Runner>();
  Ref<Runner> b = GameObject::Create("b")->AddComponent<Runner>();
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  // Forever writes through ticks, so b needs it set; the count itself is not checked.
  a->ticks = b->ticks = &ticks;
  for (int frame = 0; frame < 40; ++frame) {
    if (frame % 5 == 0) a->StartCoroutine(a->Steps());
    // b is destroyed in frame 30, so in frame 35 the Ref is null and the start is skipped.
    if (frame % 7 == 0 && b) b->StartCoroutine(b->Outer());
    if (frame % 3 == 0) c->InvokeRepeating(&Caller::Rep, 0.05f, 0.1f);
    if (frame == 10) b->StartCoroutine(b->Forever());
    if (frame == 20) parent->SetActive(false);
    if (frame == 25) parent->SetActive(true);
    if (frame == 30) Destroy(b->gameObject());
    // Lets routines of a that reach their WaitUntil from now on run to their end, so finished
    // routines are covered too.
    if (frame == 33) a->flag = true;
    e.Tick(0.1f);
    ASSERT_TRUE(e.scheduler().CheckTables(why)) << "frame " << frame << ": " << why;
  }
  EXPECT_TRUE(restarter->c.IsRunning());
}

struct BrokenCase {
  const char* label;
  // Gets the scheduler, the owner and the handle of its first routine, and damages one table
  // through them.
  void (*breakIt)(Scheduler& s, Runner* r, Coroutine c);
  const char* reason;
};

class BrokenRoutineTables : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRoutineTables, AreReported) {
  Engine e;
  int ticks = 0;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->ticks = &ticks;
  Coroutine c = r->StartCoroutine(r->Forever());
  // A second routine on the same owner gives the first a neighbour, which the owner_list_cut row
  // needs for its ownerPrev. After the tick the two also wait for different things: Forever for
  // the next frame, Steps for its half second.
  r->StartCoroutine(r->Steps());
  e.Tick(0.1f);
  std::string why;
  ASSERT_TRUE(e.scheduler().CheckTables(why)) << why;
  GetParam().breakIt(e.scheduler(), r, c);
  EXPECT_FALSE(e.scheduler().CheckTables(why));
  // The reason may stand anywhere in the message, so rows name only the part that tells their
  // fault apart.
  EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRoutineTables,
    ::testing::Values(
        BrokenCase{"listed_twice",
                   [](Scheduler& s, Runner*, Coroutine c) { SchedulerTestAccess::ListTwice(s, c); },
                   "listed twice"},
        BrokenCase{"missing_from_its_list",
                   [](Scheduler& s, Runner*, Coroutine c) { SchedulerTestAccess::Unlist(s, c); },
                   "1 live tasks listed, 2 counted"},
        BrokenCase{"live_and_free",
                   [](Scheduler& s, Runner*, Coroutine c) {
                     // Puts a task that is still running on the free list as well, where a later
                     // start could take it for unused.
                     SchedulerTestAccess::Free(s).push_back(SchedulerTestAccess::Task(c));
                   },
                   "free list"},
        BrokenCase{"owner_list_cut",
                   [](Scheduler&, Runner*, Coroutine c) { SchedulerTestAccess::Task(c)->ownerPrev->ownerNext = nullptr; },
                   "counts 2 routines, lists 1"},
        BrokenCase{"wrong_queue",
                   [](Scheduler&, Runner*, Coroutine c) { SchedulerTestAccess::Task(c)->flags |= RoutineTask::kTimed; },
                   "waits for something else"},
        BrokenCase{"delayed_call_of_a_freed_owner",
                   [](Scheduler& s, Runner* r, Coroutine) { SchedulerTestAccess::AddOrphanCall(s, r); },
                   "delayed call whose owner is gone"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

// Stops that arrive while a routine is in the middle of starting another one.
struct Starter : Component {
  Coroutine outer;
  Journal j;
  bool switchOff = false;  // the inner routine switches the object off instead of stopping the outer
  bool timed = false;      // the outer starts the inner after a timed wait instead of a frame
  // Runs inside Outer's StartCoroutine call, so its stop or deactivation hits Outer while Outer is
  // still on the stack.
  Routine Inner() {
    j.push_back("inner");
    if (switchOff) gameObject()->SetActive(false);
    else StopCoroutine(outer);
    while (true) {
      co_await NextFrame();
      j.push_back("inner+");
    }
  }
  Routine Outer() {
    if (timed) co_await WaitForSeconds(0.05f);
    else co_await NextFrame();
    // The stop of this very routine arrives during the call. Its frame must stay alive until the
    // next co_await, because the line below still uses it.
    StartCoroutine(Inner());
    j.push_back("outer after start");  // this resume still runs to its wait
    while (true) {
      co_await NextFrame();
      j.push_back("outer+");
    }
  }
  Routine Throws() {
    throw std::runtime_error("boom");
    // Never reached, but it makes the function a coroutine. Without it the throw would happen in
    // the plain call to Throws() and not when the nested body runs.
    co_return;
  }
  Routine CallsThrower() {
    co_await NextFrame();
    co_await Throws();
    j.push_back("after the throw");
  }
};

TEST(Routines, StopsDuringANestedStart) {
  struct Case {
    bool switchOff, timed;
    Journal after;
    size_t routines;
  };
  // The first tick brings Outer past its wait, timed or not, since 0.1 s covers 0.05 s. Inner then
  // stops it, and the two ticks left add one "inner+" each; an "outer+" would mean the stop was
  // lost. Switching the object off ends both routines, so none remain.
  const Case cases[] = {
      {false, false, {"inner", "outer after start", "inner+", "inner+"}, 1},
      {false, true, {"inner", "outer after start", "inner+", "inner+"}, 1},
      {true, false, {"inner", "outer after start"}, 0},
  };
  for (const Case& k : cases) {
    Engine e;
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    s->switchOff = k.switchOff;
    s->timed = k.timed;
    // Outer's first pass only reaches its first wait, so the handle is stored before Inner needs
    // it.
    s->outer = s->StartCoroutine(s->Outer());
    for (int i = 0; i < 3; ++i) e.Tick(0.1f);
    EXPECT_EQ(s->j, k.after) << "switchOff " << k.switchOff << " timed " << k.timed;
    EXPECT_EQ(e.scheduler().RoutineCount(), k.routines);
    std::string why;
    EXPECT_TRUE(e.scheduler().CheckTables(why)) << why;
  }
}

TEST(Routines, ExceptionInANestedRoutineEndsTheWholeRoutine) {
  Engine e;
  LogCapture log;
  auto* s = GameObject::Create("s")->AddComponent<Starter>();
  Coroutine c = s->StartCoroutine(s->CallsThrower());
  e.Tick(0.1f);
  // The first tick already hits the exception, which must be logged and not leave Tick; this one
  // shows that the failed routine is not resumed.
  e.Tick(0.1f);
  EXPECT_TRUE(s->j.empty()) << "code after the failed nested call never runs";
  EXPECT_FALSE(c.IsRunning());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(e.scheduler().RoutineCount(), 0u);
}

}  // namespace

namespace {

TEST(Invokes, NotANumberIsRefused) {
  // A NaN due time compares false with every clock reading, so the call would fire every frame.
  Engine e;
  LogCapture log;
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  // The first delay is a valid 0, so a count of zero shows that the whole call is refused and not
  // just its repeats.
  c->InvokeRepeating(&Caller::Rep, 0, std::nanf(""));
  c->Invoke(&Caller::Once, std::nanf(""));
  for (int i = 0; i < 3; ++i) e.Tick(0.1f);
  EXPECT_EQ(c->rep + c->once, 0);
  // One message for each refused call; repeating them every frame would give more.
  EXPECT_EQ(log.Count("not a number"), 2u);
}

}  // namespace
