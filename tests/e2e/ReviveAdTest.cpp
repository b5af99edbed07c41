// The revive offer's rewarded ad through the game's real waterfall and the sandbox networks: a
// reward watched to its end revives once the ad has gone, an ad closed early or never shown ends
// the run at the lose door as soon as the waterfall says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/Platform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsSetup.h"
#include "game/ads/Mng.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/gameplay/PlayerManager.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/PopUpLose.h"
#include "game/ui/PopUpRevive.h"
#include "game/ui/UIDoor.h"
#include "game/ui/UiManager.h"
#include "sdk/sandbox/AdSandbox.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// Every AdMob unit fills at once and a rewarded ad grants its reward after 1 s and closes by itself
// after 3 s; app-open units never fill, so nothing covers the game at start.
constexpr const char* kInventory = R"({"networks": {"admob": {"init": 0.1,
  "default": {"fill": 1, "latency": [0.1, 0.2], "ecpm": [1, 2], "show": 3, "reward": 1},
  "units": {"ca-app-pub-1000000000000001/3000000001": {"fill": 0}, "ca-app-pub-1000000000000001/3000000002": {"fill": 0},
            "ca-app-pub-1000000000000001/2000000001": {"fill": 0}}}},
  "consent": {"required": false, "latency": 0.1, "formSeconds": 1}})";

struct ReviveAd : ::testing::Test {
  TempDir dir{"e2e-revive"};
  PrefsStore prefs;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Platform> platform;
  GameManager* gm = nullptr;
  UiManager* ui = nullptr;

  void SetUp() override {
    std::ofstream(dir / "inventory.json") << kInventory;
    Prefs::Use(&prefs);
    Application::persistentDataPath() = dir.string();
    std::string why;
    ASSERT_TRUE(LoadGameContent(DataDir(), why)) << why;
    ASSERT_TRUE(AdsSetup::LoadContent(DataDir(), DataDir() + "/settings.json", (dir / "inventory.json").string(), 3, why)) << why;
    engine = std::make_unique<Engine>();
    platform = std::make_unique<Platform>(*engine, PlatformOptions{});
    engine->RegisterScene("GamePlay", BuildGamePlayScene);
    engine->LoadScene("GamePlay");
    gm = GameManager::ins();
    ASSERT_NE(gm, nullptr);
    ui = gm->ui.get();
    ASSERT_NE(Mng::ins(), nullptr);
    ASSERT_TRUE(StartMapDirect(1, why)) << why;
    Run(11.5f);  // the waterfall starts its rewarded walk 10 s after it starts loading
    ASSERT_FALSE(AdSandbox::Current()->FullScreenUp());
  }
  void TearDown() override {
    if (engine) engine->Clear();
    platform.reset();
    engine.reset();
    AdsSetup::Reset();
    GameData::Reset();
    Application::persistentDataPath().clear();
    Prefs::Use(nullptr);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine->Tick(1.f / 60.f);
  }
  void Continue() {
    ui->OpenRevive();
    Run(0.5f);
    ui->revive->OnClickContinue();
  }
};

TEST_F(ReviveAd, ARewardWatchedToItsEndRevives) {
  Continue();
  Run(0.2f);
  EXPECT_TRUE(AdSandbox::Current()->FullScreenUp());
  EXPECT_TRUE(Application::isPaused()) << "an ad on screen pauses the application";
  Run(1.5f);  // the reward is earned at 1 s; the ad stays up until 3 s
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause) << "the run goes on only once the ad has gone";
  Run(2.5f);
  EXPECT_FALSE(AdSandbox::Current()->FullScreenUp());
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
  EXPECT_FALSE(ui->revive->IsOpen());
  EXPECT_FALSE(ui->door->gameObject()->activeSelf());
}

TEST_F(ReviveAd, AnAdClosedBeforeItsRewardEndsTheRunAtTheLoseDoor) {
  Continue();
  Run(0.4f);
  ASSERT_TRUE(AdSandbox::Current()->FullScreenUp());
  EXPECT_FALSE(ui->door->gameObject()->activeSelf());
  AdSandbox::Current()->CloseFullScreen();
  Run(0.1f);  // the close says no reward was earned: the run ends at once
  EXPECT_TRUE(ui->door->gameObject()->activeSelf());
  EXPECT_EQ(gm->eStateScene, EStateScene::PopUpLose);
  Run(2);
  EXPECT_TRUE(ui->lose->IsOpen());
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
}

TEST_F(ReviveAd, AnAdThatNeverShowsEndsTheRunAtTheLoseDoor) {
  Mng::ins()->remote.isShowAds = false;  // ads switched off: the waterfall shows nothing
  Continue();
  EXPECT_TRUE(ui->door->gameObject()->activeSelf());  // told at once that nothing showed
  EXPECT_EQ(gm->eStateScene, EStateScene::PopUpLose);
}

}  // namespace
