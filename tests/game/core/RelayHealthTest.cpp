/*
 * Checks three small pieces of the game core on a real Engine: a collider relay that hands
 * contacts to listeners, a health component and the singleton base. Each test builds its own
 * Engine and then creates objects in it, so no state passes from one test to the next. Listeners
 * write what they hear into local lists, and the lists are compared as a whole, so an extra, lost
 * or reordered call fails too. Time moves only through Tick, which makes the stay limit exact to
 * the frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/HealthManager.h"
#include "game/core/Singleton.h"
#include "game/core/TimeManager.h"

namespace {

struct StayCase {
  const char* label;
  std::string timer;
  bool listener;
  std::vector<int> passedAtFrames;  // frames (0-based, 0.25 s each) whose stay contact is passed on
};

class RelayStay : public ::testing::TestWithParam<StayCase> {};

TEST_P(RelayStay, LimitedToOnePerCountdown) {
  const StayCase& k = GetParam();
  Engine e;
  auto* tm = GameObject::Create("TimeManager")->AddComponent<TimeManager>();
  auto* relay = GameObject::Create("Range")->AddComponent<ActionTriggerCollider>(k.timer, 1.f);
  std::vector<int> passed;
  // Declared outside the loop because the listener captures it by reference and records the frame
  // in progress.
  int frame = 0;
  if (k.listener) relay->OnTriggerStay.Add([&](Collider2D*) { passed.push_back(frame); });
  // A contact that lasts: one stay per physics step, at the start of each frame.
  struct Contact : EngineModule {
    ActionTriggerCollider* relay;
    void PhysicsPhase(float) override { relay->OnTriggerStay2D(nullptr); }
  } contact;
  contact.relay = relay;
  e.AddModule(&contact);
  for (frame = 0; frame < 10; ++frame) e.Tick(0.25f);
  // The module is a local that is destroyed before the engine, so the engine has to let go of it
  // first.
  e.RemoveModule(&contact);
  EXPECT_EQ(passed, k.passedAtFrames);
  if (!k.timer.empty()) {
    EXPECT_FALSE(tm->IsTimerComplete(k.timer)) << "the countdown runs even without a listener";
  }
}

// A countdown of 1 s lasts four frames of 0.25 s, so stays pass at frames 0, 4 and 8. The
// countdown begun at frame 8 is still live after frame 9, which the timer check relies on. An
// empty timer name means no limit.
INSTANTIATE_TEST_SUITE_P(Cases, RelayStay,
                         ::testing::Values(StayCase{"one_per_second", "Range_Stay", true, {0, 4, 8}},
                                           StayCase{"no_limit", "", true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                           StayCase{"no_listener", "Range_Stay", false, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Relay, EnterExitAndChainedListeners) {
  Engine e;
  auto* relay = GameObject::Create("Range")->AddComponent<ActionTriggerCollider>();
  std::vector<std::string> got;
  Connection a = relay->OnTriggerEnter.Add([&](Collider2D*) { got.push_back("a-enter"); });
  relay->OnTriggerEnter.Add([&](Collider2D*) { got.push_back("b-enter"); });
  relay->OnTriggerExit.Add([&](Collider2D*) { got.push_back("exit"); });
  relay->OnTriggerEnter2D(nullptr);
  // Cuts off only the first listener. The second one stays connected although the Connection
  // returned for it was dropped, hence "b-enter" twice.
  a.Disconnect();
  relay->OnTriggerEnter2D(nullptr);
  relay->OnTriggerExit2D(nullptr);
  EXPECT_EQ(got, (std::vector<std::string>{"a-enter", "b-enter", "b-enter", "exit"}));
}

// The list of changes leaves out the fatal hit: 10 - 4 reports 6, then 6 - 6 reports a death and
// no change. Health is not clamped, so 2 - 5 stays at -3.
struct HitCase {
  const char* label;
  float health;
  bool block;
  std::vector<float> hits;
  float after;
  std::vector<float> changes;
  int deaths;
  bool alive;
};

class Health : public ::testing::TestWithParam<HitCase> {};

TEST_P(Health, Hits) {
  const HitCase& k = GetParam();
  Engine e;
  auto* h = GameObject::Create("h")->AddComponent<HealthManager>(k.health);
  h->Init();
  h->SetBlockDamage(k.block);
  std::vector<float> changes;
  int deaths = 0;
  bool aliveDuringDeath = false;
  h->OnHealthChange.Add([&](float v) { changes.push_back(v); });
  h->OnDeath.Add([&] {
    // Read inside the listener, because IsAlive is already false once TakeDamage has returned.
    ++deaths;
    aliveDuringDeath = h->IsAlive();
  });
  for (float d : k.hits) h->TakeDamage(d);
  EXPECT_FLOAT_EQ(h->CurrentHealth(), k.after);
  EXPECT_EQ(changes, k.changes);
  EXPECT_EQ(deaths, k.deaths);
  EXPECT_EQ(h->IsAlive(), k.alive);
  if (deaths) {
    EXPECT_TRUE(aliveDuringDeath) << "still alive while the death listeners run";
  }
  // Holds in each case: the block was never set, or the first hit used it up, whatever its size.
  EXPECT_FALSE(h->IsBlockDamage());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Health,
    ::testing::Values(HitCase{"hit_then_kill_exactly", 10, false, {4, 6}, 0, {6}, 1, false},
                      HitCase{"block_absorbs_one_hit", 10, true, {1000, 3}, 7, {7}, 0, true},
                      HitCase{"dead_takes_nothing", 2, false, {5, 5, 5}, -3, {}, 1, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Health, LogLinesAndInitRevives) {
  Engine e;
  auto* h = GameObject::Create("h")->AddComponent<HealthManager>(3.f);
  h->Init();
  // Capturing begins after Init, so only lines from the hits are counted. The odd spellings below
  // are matched letter for letter.
  LogCapture log;
  h->TakeDamage(1.5f);
  h->TakeDamage(2);
  EXPECT_TRUE(log.Contains("heath: 1.5"));
  EXPECT_TRUE(log.Contains("heath: -0.5"));
  EXPECT_EQ(log.Count("healt "), 1u);
  log.Clear();
  h->TakeDamage(1);
  EXPECT_TRUE(log.Entries().empty()) << "a dead component logs nothing";
  h->Init();
  EXPECT_TRUE(h->IsAlive());
  EXPECT_FLOAT_EQ(h->CurrentHealth(), 3);
}

struct Solo : Singleton<Solo> {};

TEST(SingletonT, SecondInstanceDestroysItsObjectAndFirstSurvivesSceneLoad) {
  Engine e;
  e.RegisterScene("Other", [] {});
  // A Ref turns false once its object is destroyed, which a plain pointer could not show.
  Ref<GameObject> first = GameObject::Create("first");
  first->AddComponent<Solo>();
  Ref<GameObject> second = GameObject::Create("second");
  second->AddComponent<Solo>();
  e.Tick(0.1f);
  EXPECT_FALSE(second);
  EXPECT_EQ(Solo::Instance(), first->GetComponent<Solo>());
  e.LoadScene("Other");
  EXPECT_TRUE(first) << "kept across scene loads";
}

}  // namespace
