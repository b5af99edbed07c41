// A frame of 500 sprites and 50 texts drawn by the software renderer at 1280×720 (the headless
// path; a phone's GPU does far better). Goal: under 8 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/Platform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/art/GameArt.h"

namespace {
// The fixed seed repeats the same random positions on every run, so timings from two runs compare
// the same picture.
void BuildScene(int sprites, int texts) {
  RegisterGameArt();
  Random::InitState(7);
  GameObject* cam = GameObject::Create("Cam");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 5;
  const char* names[] = {"gold_bar", "jewel", "bag", "chicken", "pan", "player", "frog", "ghost", "duck", "box"};
  for (int i = 0; i < sprites; ++i) {
    GameObject* g = GameObject::Create(std::string("S").append(std::to_string(i)));
    g->transform().localPosition = {Random::Range(-8.5f, 8.5f), Random::Range(-4.8f, 4.8f)};
    g->transform().localScale = {0.55f, 0.55f, 1};
    // The ten names come round in turn: 500 sprites use each picture 50 times.
    auto* sr = g->AddComponent<SpriteRenderer>(Sprites::Get(names[i % 10]));
    // The lower a sprite stands, the higher its order: y = -2.5 gives 250, y = 2.5 gives -250.
    sr->sortingOrder = static_cast<int>(-g->transform().localPosition.y * 100);
    sr->flipX = i % 3 == 0;
  }
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < texts; ++i) {
    GameObject* g = GameObject::Create(std::string("T").append(std::to_string(i)), &canvas->transform());
    // Five columns, 370 apart for boxes 360 wide, so neighbours don't overlap: i = 7 is column 2,
    // row 1, at (780, 140).
    RectOf(g)->Place({0, 0}, {0, 0}, {40.f + (i % 5) * 370.f, 40.f + (i / 5) * 100.f}, {360, 60});
    // The multiplied index makes each string different, from 0 up to 1813 for i = 49.
    auto* t = g->AddComponent<Text>("Coins " + std::to_string(i * 37) + "/<color=green>500</color>", 34);
    t->raycastTarget = false;
  }
}

void BM_SoftwareFrame500Sprites50Texts(benchmark::State& state) {
  Logging::SetStderr(false);
  Engine engine;
  // Declared after the engine it is given, so it is destroyed before it.
  Platform platform(engine, PlatformOptions{});
  BuildScene(500, 50);
  // The only tick: the loop below redraws a scene that no longer advances, leaving game updates
  // out of the figure.
  engine.Tick(1.f / 60.f);
  platform.render().RenderNow();  // warm the texture and text caches
  for (auto _ : state) {
    platform.render().RenderNow();
  }
  state.counters["draw_calls"] = platform.render().context()->drawCalls;
  // A rate counter divides by the measured seconds: 250 frames in 2 s show as 125.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoftwareFrame500Sprites50Texts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The start-up cost of the procedural art: every recipe painted once.
void BM_PaintAllSpriteRecipes(benchmark::State& state) {
  RegisterGameArt();
  for (auto _ : state) {
    // One iteration covers the whole set of names, so the time reported is their sum, not the cost
    // per picture.
    for (const std::string& n : Sprites::Names()) benchmark::DoNotOptimize(Sprites::PaintNew(n));
  }
}
BENCHMARK(BM_PaintAllSpriteRecipes)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
