// A fresh install played by the bot: `lootrun --headless --autoplay --seconds 1200 --save-dir DIR`
// from an empty save folder, which plays the tutorial, wins map 0 and goes on to map 1. Goal: the
// whole run in well under a minute of real time, ending with the tutorial done and map 1 won in the
// stored record (the counters say 1 when they are).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/DataGame.h"

#ifndef LOOTRUN_SOURCE_DATA
#error "LOOTRUN_SOURCE_DATA names the source tree's data folder (set by CMake)"
#endif

namespace {
namespace fs = std::filesystem;

void BM_AutoplayFromAFreshInstall(benchmark::State& state) {
  Logging::SetStderr(false);
  const fs::path dir = fs::temp_directory_path() / ("lootrun-bench-tutorial-" + std::to_string(::getpid()));
  const std::string seed = std::to_string(state.range(0));
  bool tutorial = false, map1 = false;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
    std::vector<std::string> args{"lootrun", "--headless", "--autoplay", "--seconds", "1200", "--seed", seed,
                                  "--save-dir", dir.string(), "--data-dir", LOOTRUN_SOURCE_DATA};
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    if (LootrunMain(static_cast<int>(argv.size()), argv.data()) != 0) state.SkipWithError("the run failed");
    state.PauseTiming();
    PrefsStore save(dir.string());
    auto record = DataGame::FromJson(save.GetString(DataGame::kKey));
    tutorial = record && record->tutorialComplete;
    map1 = record && record->listMap.size() > 1 && record->listMap[1].isWinMap;
    state.ResumeTiming();
  }
  fs::remove_all(dir);
  state.counters["tutorial"] = tutorial;
  state.counters["map1_won"] = map1;
}
BENCHMARK(BM_AutoplayFromAFreshInstall)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
