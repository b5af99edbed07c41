// Whole-game costs on the largest map: a frame of play without drawing (update, physics), the
// drawing of one frame by the software renderer at 1280x720, both together, and building the map
// from its template. Goals: a drawn frame under 4 ms; no heap allocation in a frame of play, nor
// in drawing outside the drawing device (counted by replacing the global operator new).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "engine/backend/Platform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"

#ifndef LOOTRUN_SOURCE_DATA
#error "LOOTRUN_SOURCE_DATA names the source tree's data folder (set by CMake)"
#endif

namespace {
bool failed = false;
}  // namespace

namespace {

// Forwards to the real device; what the device allocates inside a call is its own business.
class CountingDevice final : public RenderDevice {
 public:
  explicit CountingDevice(RenderDevice& d) : d_(d) {}
  int width() const override { return d_.width(); }
  int height() const override { return d_.height(); }
  void BeginFrame(Color c) override { AllocationPause p; d_.BeginFrame(c); }
  void Present() override { AllocationPause p; d_.Present(); }
  void DrawTriangles(const Bitmap* t, const Vertex* v, int n, const int* i, int ni, BlendMode m) override {
    AllocationPause p;
    d_.DrawTriangles(t, v, n, i, ni, m);
  }
  void DrawImage(const Bitmap& t, const Rect& s, const Rect& dst, Color c, bool fx, bool fy, BlendMode m) override {
    AllocationPause p;
    d_.DrawImage(t, s, dst, c, fx, fy, m);
  }
  void SetClip(const Rect* r) override { AllocationPause p; d_.SetClip(r); }
  void DrawLightLayer(Color a, const LightSpot* s, int n) override { AllocationPause p; d_.DrawLightLayer(a, s, n); }
  bool ReadPixels(std::vector<uint32_t>& out) override { AllocationPause p; return d_.ReadPixels(out); }
  bool SavePNG(const std::string& path) override { AllocationPause p; return d_.SavePNG(path); }
  void CollectGarbage() override { AllocationPause p; d_.CollectGarbage(); }

 private:
  RenderDevice& d_;
};

struct Game {
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<CountingDevice> counting;
  std::unique_ptr<RenderModule> draw;  // the platform's drawing, through the counting device
  bool ok = false;
  explicit Game(int map) {
    Logging::SetStderr(false);
    Prefs::Use(&prefs);
    std::string why;
    if (!LoadGameContent(LOOTRUN_SOURCE_DATA, why)) {
      Fail("content did not load: " + why);
      return;
    }
    platform = std::make_unique<Platform>(engine, PlatformOptions{});
    counting = std::make_unique<CountingDevice>(*platform->device());
    draw = std::make_unique<RenderModule>(counting.get(), false);
    draw->AddOverlay([](Renderer2D& ctx) { Canvas::DrawAll(ctx); });
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    if (!StartMapDirect(map, why)) {
      Fail("map " + std::to_string(map) + " did not start: " + why);
      return;
    }
    GameManager::ins()->ChangeStatePlay(EStateGamePlay::Play);  // as when the booster popup closes
    ok = true;
  }
  ~Game() {
    draw.reset();
    platform.reset();
    Prefs::Use(nullptr);
  }
  void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_game: %s\n", why.c_str());
    failed = true;
  }
  /// Ticks into play and draws a few frames, so caches and buffers have their working sizes.
  void WarmUp() {
    for (int i = 0; i < 30; ++i) {
      engine.Tick(1.f / 60);
      draw->RenderNow(false);
    }
  }
};

// One measured frame each, out of line so that a profiler can count them alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredTick*' bench_game ...).
[[gnu::noinline]] void MeasuredTick(Game& g) { g.engine.Tick(1.f / 60); }
[[gnu::noinline]] void MeasuredDraw(Game& g) { g.draw->RenderNow(false); }

void Report(benchmark::State& state, long allocs, const char* name) {
  state.counters[name] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, state.iterations())));
}

// A frame of play on map 6 (logic, physics, routines, tweens; no drawing).
void BM_PlayFrameLargestMap(benchmark::State& state) {
  Game g(6);
  if (!g.ok) return state.SkipWithError("the game did not start");
  g.WarmUp();
  long before = AllocationCount();
  for (auto _ : state) MeasuredTick(g);
  Report(state, AllocationCount() - before, "allocs_per_frame");
}
BENCHMARK(BM_PlayFrameLargestMap)->Unit(benchmark::kMicrosecond);

// Drawing one frame of map 6 at 1280x720 with the software renderer (dark: the light layer).
void BM_DrawFrameLargestMap(benchmark::State& state) {
  Game g(6);
  if (!g.ok) return state.SkipWithError("the game did not start");
  g.WarmUp();
  long before = AllocationCount();
  for (auto _ : state) MeasuredDraw(g);
  Report(state, AllocationCount() - before, "allocs_outside_device");
}
BENCHMARK(BM_DrawFrameLargestMap)->Unit(benchmark::kMillisecond);

// Both: a frame as a headless run that draws every frame has it.
void BM_FrameLargestMap(benchmark::State& state) {
  Game g(6);
  if (!g.ok) return state.SkipWithError("the game did not start");
  g.WarmUp();
  for (auto _ : state) {
    MeasuredTick(g);
    MeasuredDraw(g);
  }
}
BENCHMARK(BM_FrameLargestMap)->Unit(benchmark::kMillisecond);

void BM_SpawnLargestMap(benchmark::State& state) {
  Game g(0);
  if (!g.ok) return state.SkipWithError("the game did not start");
  GameManager* gm = GameManager::ins();
  for (auto _ : state) {
    gm->SpawnMap(6);  // removes the map standing, builds the new one, scans its grid
    g.engine.Tick(1.f / 60);
  }
}
BENCHMARK(BM_SpawnLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
