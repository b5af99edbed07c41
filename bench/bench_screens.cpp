// The screens' start-up costs: painting every UI picture (buttons, paper, the home screen's
// backdrop, the door, the lettering) and building the game scene up to its first home-screen
// frame once the pictures exist; and one drawn frame of the home screen, alone and under an open
// popup, at 1280x720.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Engine.h"
#include "game/art/UiArt.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/UiManager.h"

#ifndef LOOTRUN_SOURCE_DATA
#error "LOOTRUN_SOURCE_DATA names the source tree's data folder (set by CMake)"
#endif

namespace {
bool Content() {
  static bool ok = [] {
    std::string why;
    return LoadGameContent(LOOTRUN_SOURCE_DATA, why);
  }();
  return ok;
}

void BM_PaintUiArt(benchmark::State& state) {
  RegisterGameAssets();
  const auto names = UiArtNames();
  for (auto _ : state)
    for (const std::string& n : names) benchmark::DoNotOptimize(Sprites::PaintNew(n));
  state.counters["pictures"] = static_cast<double>(names.size());
}
BENCHMARK(BM_PaintUiArt)->Unit(benchmark::kMillisecond);

void BM_GameSceneToHome(benchmark::State& state) {
  if (!Content()) return state.SkipWithError("no content");
  PrefsStore prefs;
  Prefs::Use(&prefs);
  auto once = [] {
    Engine engine;
    Platform platform(engine, PlatformOptions{});
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    engine.Tick(1.f / 60.f);
    engine.Clear();
  };
  once();  // the pictures are painted the first time only
  for (auto _ : state) {
    Engine engine;
    Platform platform(engine, PlatformOptions{});
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    engine.Tick(1.f / 60.f);
    engine.Tick(1.f / 60.f);
    if (!GameManager::ins() || !GameManager::ins()->ui) state.SkipWithError("no home screen");
    engine.Clear();
  }
  Prefs::Use(nullptr);
}
BENCHMARK(BM_GameSceneToHome)->Unit(benchmark::kMillisecond);

// A drawn frame: the home screen alone, then with the settings popup open over it.
void BM_DrawHome(benchmark::State& state) {
  if (!Content()) return state.SkipWithError("no content");
  PrefsStore prefs;
  Prefs::Use(&prefs);
  {
    Engine engine;
    Platform platform(engine, PlatformOptions{});
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    for (int i = 0; i < 30; ++i) engine.Tick(1.f / 60.f);
    if (state.range(0)) GameManager::ins()->ui->OpenSetting();
    for (int i = 0; i < 60; ++i) engine.Tick(1.f / 60.f);
    for (int i = 0; i < 3; ++i) platform.render().RenderNow(false);  // the scaled pictures are made once
    for (auto _ : state) platform.render().RenderNow(false);
    engine.Clear();
  }
  Prefs::Use(nullptr);
}
BENCHMARK(BM_DrawHome)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
