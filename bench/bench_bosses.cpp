// The bosses' cost on the largest map: a frame of play (logic, physics, routines, tweens; no
// drawing) with every boss chasing the player and re-planning its path, while the player runs a
// loop round the gaming floor so that every search is a fresh one. Goal: under 100 us a frame
// and no heap allocation in a frame (counted by replacing the global operator new).
//
// The bosses are held in their chase: no time limit, attack ranges off, the duck made angry
// first (a calm duck gives up at walls and waits at a distance, so it would not keep chasing).
// The map's items are put away, so what is measured is the bosses, not the HUD lighting up for
// loot the player runs past; the player runs the loop once before the measure, so every path
// and contact list has met its longest case.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "engine/pathfinding/AILerp.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/data/GameData.h"
#include "game/enemies/BossBase.h"
#include "game/enemies/ChaseBossState.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/scenes/GameScenes.h"

#ifndef LOOTRUN_SOURCE_DATA
#error "LOOTRUN_SOURCE_DATA names the source tree's data folder (set by CMake)"
#endif

namespace {
bool failed = false;
}  // namespace

namespace {

constexpr int kLargestMap = 6;
constexpr float kDt = 1.f / 60;

// A loop round the casino's gaming floor, between the tables: the player's route, at 3 units a
// second about 1100 frames round.
const Vector2 kLoop[] = {{5, 9.6f}, {10, 10.4f}, {15, 9.8f}, {19, 6}, {15, 1.6f}, {9.6f, 5.8f}, {1.4f, 9}, {1.4f, 13.8f}};
constexpr int kLoopFrames = 1200;

struct Chase {
  PrefsStore prefs;
  Engine engine;
  PlayerManager* player = nullptr;
  std::vector<BossBase*> bosses;
  float along = 0;  // position on the loop, in segments

  Chase() {
    Logging::SetStderr(false);
    Prefs::Use(&prefs);
    std::string why;
    if (!LoadGameContent(LOOTRUN_SOURCE_DATA, why)) {
      Fail("content did not load: " + why);
      return;
    }
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    if (!StartMapDirect(kLargestMap, why)) {
      Fail("the map did not start: " + why);
      return;
    }
    GameManager* gm = GameManager::ins();
    gm->ChangeStatePlay(EStateGamePlay::Play);
    player = gm->Player();
    engine.Tick(kDt);
    for (auto& ref : gm->MapControllerActive()->listBoss)
      if (auto* b = dynamic_cast<BossBase*>(ref.get())) bosses.push_back(b);
    for (BossBase* b : bosses) {
      b->timeChase = 1e9f;
      if (b->typeBoss == TypeBoss::DUCK) b->healthManager->TakeDamage(0.01f);  // angry from now on
    }
    for (int i = 0; i < 60; ++i) Step();  // the duck's rig swap runs out
    for (auto& item : gm->MapControllerActive()->listItemInMap)
      if (item) item->gameObject()->SetActive(false);
    for (BossBase* b : bosses) {
      b->sight->actionRangerAttack->gameObject()->SetActive(false);
      b->ChangeStateBoss(std::make_unique<ChaseBossState>());
    }
    for (int i = 0; i < kLoopFrames; ++i) Step();  // buffers grow to their working sizes
  }
  ~Chase() {
    engine.Clear();
    Prefs::Use(nullptr);
  }
  void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_bosses: %s\n", why.c_str());
    failed = true;
  }
  bool ok() const { return player && !bosses.empty() && !failed; }
  int Chasing() const {
    int n = 0;
    for (BossBase* b : bosses) n += b->TypeStateBoss() == Enum::StateBoss::CHASE;
    return n;
  }
  /// The player a little further round its loop (3 units a second), then one frame.
  void Step() {
    constexpr int n = sizeof kLoop / sizeof kLoop[0];
    along += 3 * kDt / 4;
    if (along >= n) along -= n;
    const int i = static_cast<int>(along);
    const Vector2 a = kLoop[i], b = kLoop[(i + 1) % n];
    const Vector2 at = a + (b - a) * (along - i);
    player->transform().SetPosition({at.x, at.y, 0});
    engine.Tick(kDt);
  }
};

[[gnu::noinline]] void MeasuredFrame(Chase& c) { c.Step(); }

void BM_EveryBossChasesOnTheLargestMap(benchmark::State& state) {
  Chase c;
  if (!c.ok()) return state.SkipWithError("the map did not start");
  const long before = AllocationCount();
  for (auto _ : state) MeasuredFrame(c);
  const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) / frames);
  state.counters["bosses"] = static_cast<double>(c.bosses.size());
  state.counters["chasing"] = c.Chasing();
  if (c.Chasing() != static_cast<int>(c.bosses.size())) c.Fail("a boss left its chase");
}
BENCHMARK(BM_EveryBossChasesOnTheLargestMap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
