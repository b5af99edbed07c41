// The loading screen: its timelines with and without an app-open ad (the ad side reaching it as
// the adapters do, through the loading-screen hooks), a return from the background while held,
// an end that comes twice or too early, the launch counter, later loads; and the decorative tweens.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>
#include <memory>

#include "engine/backend/Platform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/ui/DotweenAnim.h"
#include "game/ui/LoadScene.h"

namespace {

constexpr float kDt = 1.f / 60.f;

struct Loading : ::testing::Test {
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
  LogCapture log;
  int gameBuilt = 0;
  bool withWaterfall = true;

  void SetUp() override {
    Prefs::Use(&prefs);
    LoadScene::NewLaunch();
    platform = std::make_unique<Platform>(engine, PlatformOptions{});
    engine.RegisterScene("GamePlay", [this] {
      ++gameBuilt;
      GameObject::Create("Game");
    });
    engine.RegisterScene(LoadScene::kSceneName, [this] {
      if (withWaterfall && !Mng::ins()) GameObject::Create("Mng")->AddComponent<Mng>();
      LoadScene::Build();
    });
  }
  void TearDown() override {
    engine.Clear();
    platform.reset();
    Prefs::Use(nullptr);
    LoadScene::NewLaunch();
  }
  void Start() { engine.LoadScene(LoadScene::kSceneName); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kDt);
  }
  void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }
  /// Runs until the game scene has been shown once more (at most `limit` seconds); the seconds it took.
  float RunUntilGame(float limit) {
    const int before = gameBuilt;
    int frames = 0;
    while (gameBuilt == before && frames * kDt < limit) {
      engine.Tick(kDt);
      ++frames;
    }
    return frames * kDt;
  }
  static float Fill() { return LoadScene::ins() ? LoadScene::ins()->Fill() : -1; }
  /// Runs until the load is ready and the first-load pacing has begun.
  void UntilReady() {
    for (int i = 0; i < 120 && !LoadScene::begin; ++i) engine.Tick(kDt);
    ASSERT_TRUE(LoadScene::begin);
  }
  bool WalksStarted() const { return Mng::ins() && Mng::ins()->isStartLoadAd; }
};

TEST_F(Loading, WithoutAnAdTheBarFollowsTheLoadToThirtyPercentThenCreepsForTenSeconds) {
  Start();
  Frames(6);
  const float early = Fill();
  EXPECT_GT(early, 0);
  EXPECT_LT(early, LoadScene::kCreepFrom);
  UntilReady();
  EXPECT_NEAR(Fill(), LoadScene::kCreepFrom, 0.02f);
  Run(5);
  EXPECT_NEAR(Fill(), 0.65f, 0.02f) << "linear from 0.3 to 1 over 10 s";
  EXPECT_FALSE(WalksStarted());
  EXPECT_EQ(gameBuilt, 0);
  EXPECT_NEAR(RunUntilGame(6), 5, 0.1f);
  EXPECT_EQ(gameBuilt, 1);
  EXPECT_TRUE(WalksStarted()) << "the other ads start loading with the game scene";
  EXPECT_EQ(LoadScene::ins(), nullptr) << "the screen went with its scene";
}

// Each row: when the app-open ad comes up, how long it stays, and how the bar must behave.
struct AdCase {
  const char* label;
  bool beforeReady;  // the ad comes up before the load is ready, else 3 s into the creep
  float held;        // seconds the ad stays up
};

struct AdTimeline : Loading, ::testing::WithParamInterface<AdCase> {};

TEST_P(AdTimeline, TheBarHangsWhileTheAdIsUpAndFillsTheRestInOneSecond) {
  const AdCase& c = GetParam();
  Start();
  if (c.beforeReady) {
    Frames(6);
  } else {
    UntilReady();
    Run(3);
  }
  // The adapter's show: the slot stops the screen, then the ad on top pauses the app.
  Mng::ins()->OnFullScreenShown(AdFormat::open);
  AdServices::LoadingScreenStop();
  Application::SetPaused(true);
  const float at = Fill();
  if (!c.beforeReady) {
    EXPECT_NEAR(at, 0.51f, 0.02f);
  }
  Run(c.held);
  EXPECT_FLOAT_EQ(Fill(), at) << "held while the ad is up, the pause it brings included";
  if (c.held > 1) {
    EXPECT_TRUE(LoadScene::begin) << "the load got ready under the ad";
  }
  EXPECT_EQ(gameBuilt, 0);
  // The close: the app resumes, the slot ends the screen.
  Application::SetPaused(false);
  Mng::ins()->OnFullScreenGone(AdFormat::open, true);
  AdServices::LoadingScreenEnd();
  EXPECT_NEAR(RunUntilGame(3), LoadScene::kEndSeconds, 0.1f);
  EXPECT_TRUE(WalksStarted());
}

INSTANTIATE_TEST_SUITE_P(Cases, AdTimeline,
                         ::testing::Values(AdCase{"during_the_creep", false, 20}, AdCase{"before_ready", true, 20},
                                           AdCase{"short_ad_before_ready", true, 0.05f}),
                         [](const auto& i) { return std::string(i.param.label); });

TEST_F(Loading, BackgroundedWhileHeldWithNoAdUpFinishesInFiveSeconds) {
  Start();
  UntilReady();
  AdServices::LoadingScreenStop();  // an ad that came up and never reported back
  Run(4);
  EXPECT_EQ(gameBuilt, 0);
  Application::SetPaused(true);
  Application::SetPaused(false);
  EXPECT_NEAR(RunUntilGame(7), LoadScene::kResumeSeconds, 0.1f);
}

TEST_F(Loading, AnEndThatComesAgainOrAfterTheFinishChangesNothing) {
  Start();
  UntilReady();
  AdServices::LoadingScreenStop();
  AdServices::LoadingScreenEnd();  // closed
  Run(0.5f);
  AdServices::LoadingScreenEnd();  // paid, after the close
  LoadScene::ins()->Resume();
  EXPECT_NEAR(RunUntilGame(3), 0.5f, 0.1f) << "still one second from the first end";
  EXPECT_EQ(gameBuilt, 1);
  Run(2);
  EXPECT_EQ(gameBuilt, 1);
}

TEST_F(Loading, AnEndDuringTheCreepCutsItShort) {
  Start();
  UntilReady();
  Run(2);
  AdServices::LoadingScreenEnd();  // a paid report with no stop before it
  EXPECT_NEAR(RunUntilGame(12), LoadScene::kEndSeconds, 0.1f);
  Run(10);
  EXPECT_EQ(gameBuilt, 1);
}

TEST_F(Loading, AnEndBeforeTheLoadHasStartedIsKeptForIt) {
  Start();
  AdServices::LoadingScreenEnd();  // before the screen's first frame
  EXPECT_NEAR(RunUntilGame(12), LoadScene::kEndSeconds, 0.1f);
}

TEST_F(Loading, WithoutAWaterfallItGoesOnAsIfTheAdHadBeenShown) {
  withWaterfall = false;
  Start();
  UntilReady();
  LoadScene::ins()->Stop();
  LoadScene::ins()->End();
  EXPECT_NEAR(RunUntilGame(3), LoadScene::kEndSeconds, 0.1f);
}

TEST_F(Loading, TheLaunchCounterCountsTheFirstScreenOfEachLaunchOnly) {
  Start();
  EXPECT_EQ(Prefs::GetInt(LoadScene::kPrefOpenGame), 1);
  RunUntilGame(12);
  // A later load through the screen: no count, no pacing, the real progress.
  LoadScene::Load("GamePlay");
  Frames(1);
  ASSERT_NE(LoadScene::ins(), nullptr);
  EXPECT_EQ(Prefs::GetInt(LoadScene::kPrefOpenGame), 1);
  EXPECT_LT(RunUntilGame(1), 0.5f);
  EXPECT_EQ(gameBuilt, 2);
  // The next launch.
  engine.Clear();
  LoadScene::NewLaunch();
  Start();
  EXPECT_EQ(Prefs::GetInt(LoadScene::kPrefOpenGame), 2);
}

TEST_F(Loading, AStoredCountOutOfRangeNeitherWrapsNorStaysBelowOne) {
  for (auto [stored, after] : {std::pair{-7, 1}, std::pair{INT_MAX, INT_MAX}}) {
    Prefs::SetInt(LoadScene::kPrefOpenGame, stored);
    LoadScene::NewLaunch();
    Start();
    EXPECT_EQ(Prefs::GetInt(LoadScene::kPrefOpenGame), after) << stored;
    engine.Clear();
  }
}

TEST_F(Loading, ItsTweensDieWithIt) {
  Start();
  UntilReady();
  AdServices::LoadingScreenEnd();
  Run(0.2f);
  engine.LoadScene("GamePlay");  // replaced by someone else mid-finish
  Run(2);
  EXPECT_EQ(gameBuilt, 1);
  EXPECT_FALSE(AdServices::LoadingScreenPresent());
}

struct Decor : Loading {
  DotweenAnim* Make(DotweenAnim::DotweenType type, int loop, float off) {
    GameObject* g = GameObject::Create("Decor");
    g->SetActive(false);
    auto* a = g->AddComponent<DotweenAnim>();
    a->type = type;
    a->loop = loop;
    a->offAfterLoop = off;
    a->duration = 0.5f;
    return a;
  }
};

TEST_F(Decor, AScaleUpObjectShownAgainGrowsFromNothing) {
  DotweenAnim* a = Make(DotweenAnim::DotweenType::ScaleUp, 1, 0);
  GameObject* g = a->gameObject();
  g->SetActive(true);
  Run(1);
  EXPECT_FLOAT_EQ(a->transform().localScale.x, 1);
  g->SetActive(false);
  EXPECT_FLOAT_EQ(a->transform().localScale.x, 0);
  g->SetActive(true);
  Run(0.25f);
  EXPECT_GT(a->transform().localScale.x, 0.1f);
  EXPECT_LT(a->transform().localScale.x, 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(a->transform().localScale.x, 1);
}

TEST_F(Decor, AnEndlessPulseWithASwitchOffPulsesThenHides) {
  DotweenAnim* a = Make(DotweenAnim::DotweenType::ScaleClick, -1, 2);
  GameObject* g = a->gameObject();
  g->SetActive(true);
  Run(0.5f);
  EXPECT_NEAR(a->transform().localScale.x, 0.5f, 0.02f);
  Run(1.4f);
  EXPECT_TRUE(g->activeSelf());
  Run(0.2f);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_FLOAT_EQ(a->transform().localScale.x, 1) << "left at rest for the next showing";
  // Shown again before a pending switch-off: the new showing gets its own two seconds.
  g->SetActive(true);
  Run(1.5f);
  g->SetActive(false);
  g->SetActive(true);
  Run(1.5f);
  EXPECT_TRUE(g->activeSelf());
}

}  // namespace
