/*
 * Checks named countdowns frame by frame: starting, pausing, stopping, running out and being
 * started again. One routine lowers the live countdowns once per Tick, and a StartTime that has to
 * launch that routine makes its first pass at once with the last frame's delta. Many tests
 * therefore tick once before starting a timer, to fix that delta. The routine outlives an emptied
 * table by one frame, and several tests start timers in exactly that gap.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Engine.h"
#include "game/core/TimeManager.h"

namespace {

class Timers : public ::testing::Test {
 protected:
  // Declared before tm, because members are built in order and the manager's object is created
  // inside this engine.
  Engine e;
  TimeManager* tm = GameObject::Create("TimeManager")->AddComponent<TimeManager>();
};

TEST_F(Timers, NeverStartedName) {
  EXPECT_TRUE(tm->IsTimerComplete("x"));
  EXPECT_FALSE(tm->IsTimerRunning("x"));
  EXPECT_EQ(tm->GetTimeRemaining("x"), 0);
  tm->StopTimer("x");  // not live: nothing happens
  tm->PauseTimer("x");
  EXPECT_TRUE(tm->IsTimerComplete("x"));
}

TEST_F(Timers, FirstPassInsideStartTimeSubtractsThisFramesDelta) {
  e.Tick(0.1f);  // deltaTime is now 0.1
  tm->StartTime("OnClick", 0.5f);
  EXPECT_NEAR(tm->GetTimeRemaining("OnClick"), 0.4f, 1e-5f);
  EXPECT_TRUE(tm->isRunning());
}

TEST_F(Timers, CountdownTable) {
  struct Step {
    float dt;
    float remaining;
    bool running, complete;
  };
  // Steps of 0.125 are exact in binary, so 0.5 reaches zero on the fourth pass without rounding:
  // one in StartTime, three in the table.
  e.Tick(0.125f);
  tm->StartTime("a", 0.5f);  // 0.375 after the first pass
  const Step steps[] = {{0.125f, 0.25f, true, false}, {0.125f, 0.125f, true, false}, {0.125f, 0.f, false, true}};
  for (const Step& s : steps) {
    e.Tick(s.dt);
    EXPECT_NEAR(tm->GetTimeRemaining("a"), s.remaining, 1e-5f);
    EXPECT_EQ(tm->IsTimerRunning("a"), s.running);
    EXPECT_EQ(tm->IsTimerComplete("a"), s.complete);
  }
  EXPECT_TRUE(tm->isRunning()) << "the routine ends one frame after the table empties";
  e.Tick(0.1f);
  EXPECT_FALSE(tm->isRunning());
}

TEST_F(Timers, PausedKeepsItsTimeAndRestartStaysPaused) {
  e.Tick(0.1f);
  tm->StartTime("p", 1.f);
  tm->PauseTimer("p");
  const float left = tm->GetTimeRemaining("p");
  for (int i = 0; i < 3; ++i) {
    e.Tick(0.1f);
    EXPECT_FLOAT_EQ(tm->GetTimeRemaining("p"), left);
    EXPECT_FALSE(tm->IsTimerRunning("p"));
    EXPECT_FALSE(tm->IsTimerComplete("p"));
  }
  // A restart replaces the time but keeps the pause, so the next tick leaves 2 untouched and only
  // the one after ResumeTimer takes 0.1 off.
  tm->StartTime("p", 2.f);
  e.Tick(0.1f);
  EXPECT_FLOAT_EQ(tm->GetTimeRemaining("p"), 2.f);
  tm->ResumeTimer("p");
  e.Tick(0.1f);
  EXPECT_NEAR(tm->GetTimeRemaining("p"), 1.9f, 1e-5f);
  tm->StopTimer("p");
  EXPECT_TRUE(tm->IsTimerComplete("p"));
}

TEST_F(Timers, OneRoutineOnlyWhenRestartedRightAfterEmptying) {
  e.Tick(0.1f);
  tm->StartTime("a", 0.1f);  // runs out in the first pass
  EXPECT_EQ(tm->LiveCount(), 0u);
  e.Tick(0.1f);               // the routine sees an empty table and is about to end
  // The old routine has not been replaced yet. If both went on, b would lose 0.2 in the next tick
  // instead of 0.1.
  tm->StartTime("b", 1.f);    // first pass of a new routine
  const float after = tm->GetTimeRemaining("b");
  e.Tick(0.1f);
  EXPECT_NEAR(tm->GetTimeRemaining("b"), after - 0.1f, 1e-5f) << "counted down once per frame, not twice";
  EXPECT_EQ(e.scheduler().RoutineCount(), 1u);
}

TEST_F(Timers, SecondInstanceDestroysItsOwnObject) {
  Ref<GameObject> second = GameObject::Create("TimeManager2");
  second->AddComponent<TimeManager>();
  e.Tick(0.1f);
  EXPECT_FALSE(second);
  EXPECT_EQ(TimeManager::instance(), tm);
}

TEST_F(Timers, ObjectSwitchedOffAndOnCountsAgain) {
  e.Tick(0.1f);
  tm->StartTime("a", 1.f);
  tm->gameObject()->SetActive(false);
  tm->gameObject()->SetActive(true);
  tm->StartTime("b", 1.f);
  e.Tick(0.1f);
  EXPECT_LT(tm->GetTimeRemaining("a"), 1.f - 0.05f) << "a new routine took over";
}

TEST_F(Timers, ANameThatRanOutOrWasStoppedStartsAfreshAndIsNoLongerListed) {
  e.Tick(0.1f);
  // The first pass leaves 0.05, which the next tick uses up.
  tm->StartTime("a", 0.15f);
  tm->StartTime("b", 5);
  tm->PauseTimer("b");
  tm->StopTimer("b");
  e.Tick(0.1f);
  EXPECT_TRUE(tm->IsTimerComplete("a"));
  EXPECT_EQ(tm->LiveCount(), 0u);
  nlohmann::json dump;
  tm->DumpState(dump);
  EXPECT_TRUE(dump["timers"].empty());
  tm->StartTime("b", 1);
  EXPECT_TRUE(tm->IsTimerRunning("b")) << "a stopped pause does not come back";
  // The table emptied in the last tick but its routine is still alive, so no first pass is made
  // and the full 1 remains.
  tm->StartTime("a", 1);
  EXPECT_FLOAT_EQ(tm->GetTimeRemaining("a"), 1) << "the running routine counts it from the next pass";
  EXPECT_EQ(tm->LiveCount(), 2u);
}

}  // namespace

namespace {

TEST_F(Timers, ComponentSwitchedOffKeepsOneCountdown) {
  // Routines belong to the object: switching the component off leaves its routine counting.
  e.Tick(0.1f);
  tm->StartTime("a", 1.f);
  tm->SetEnabled(false);
  tm->StartTime("b", 1.f);
  // Read after b has started, so anything that start took off is already included; a second
  // routine would show as a loss of 0.2.
  const float a = tm->GetTimeRemaining("a");
  e.Tick(0.1f);
  EXPECT_NEAR(tm->GetTimeRemaining("a"), a - 0.1f, 1e-5f) << "counted down once per frame, not twice";
  EXPECT_EQ(e.scheduler().RoutineCount(), 1u);
  EXPECT_TRUE(tm->isRunning());
}

}  // namespace
