// Whole-game costs: one frame of the largest map (update, physics, drawing by the software
// renderer at 1280x720), and building a map from its template.
#include <benchmark/benchmark.h>

#include "engine/backend/Platform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"

namespace {

#ifndef LOOTRUN_SOURCE_DATA
#define LOOTRUN_SOURCE_DATA "data"
#endif

struct Game {
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
  bool ok = false;
  explicit Game(int map) {
    Logging::SetStderr(false);
    Prefs::Use(&prefs);
    std::string why;
    if (!LoadGameContent(LOOTRUN_SOURCE_DATA, why)) return;
    platform = std::make_unique<Platform>(engine, PlatformOptions{});
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    ok = StartMapDirect(map, why);
  }
  ~Game() { Prefs::Use(nullptr); }
};

void BM_FrameLargestMap(benchmark::State& state) {
  Game g(6);
  if (!g.ok) {
    state.SkipWithError("content did not load");
    return;
  }
  for (int i = 0; i < 10; ++i) g.engine.Tick(1.f / 60);
  for (auto _ : state) {
    g.engine.Tick(1.f / 60);
    g.platform->render().RenderNow(false);
  }
}
BENCHMARK(BM_FrameLargestMap)->Unit(benchmark::kMillisecond);

void BM_SpawnLargestMap(benchmark::State& state) {
  Game g(0);
  if (!g.ok) {
    state.SkipWithError("content did not load");
    return;
  }
  GameManager* gm = GameManager::ins();
  for (auto _ : state) {
    gm->SpawnMap(6);  // removes the map standing, builds the new one, scans its grid
    g.engine.Tick(1.f / 60);
  }
}
BENCHMARK(BM_SpawnLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
