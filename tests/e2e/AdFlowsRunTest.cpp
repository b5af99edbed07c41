// The full-screen ad flows in whole games over the sandbox networks, from a save where the tutorial
// is done and the first map has been left won (so interstitials may show): a map won by the bot
// under a capped interstitial with the MREC on the win popup; a death revived by a watched
// rewarded ad; a rewarded ad closed early that leads to the lose popup; a skipped Unity Ads
// rewarded ad that still grants; the app sent to the background at home and back, which shows the
// resume ad; and the game's clocks held under an ad. In every run, checked frame by frame and from
// the dump's ad section: never two ads up at once, the app paused exactly while one is up, and the
// game's time held exactly then.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AutoPlay.h"
#include "app/Script.h"
#include "engine/backend/Platform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsSetup.h"
#include "game/ads/Mng.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/enemies/BossBase.h"
#include "game/gameplay/PlayerManager.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/PopUpBase.h"
#include "game/ui/PopUpBooster.h"
#include "game/ui/PopUpSettngAndPause.h"
#include "game/ui/PopUpLose.h"
#include "game/ui/PopUpRevive.h"
#include "game/ui/PopUpWin.h"
#include "game/ui/UIDoor.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"
#include "sdk/sandbox/AdSandbox.h"
#include "tests/support/AdRun.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// Every AdMob unit fills at once; a full-screen ad closes itself after 3 s and a rewarded one
// grants its reward after 1 s. `units` adds per-unit lines (the inside of "units").
std::string Inventory(const std::string& units = "") {
  return R"({"networks": {
    "admob": {"init": 0.1, "default": {"fill": 1, "latency": [0.1, 0.2], "ecpm": [1, 2], "show": 3, "reward": 1},
              "units": {)" + units + R"(}},
    "unityads": {"init": 0.1, "default": {"fill": 1, "latency": 0.2, "ecpm": 5, "show": 3, "reward": 2}}},
    "consent": {"required": false}})";
}
const std::string kRewardHigh = "ca-app-pub-1000000000000001/3400000001", kRewardFloor = "ca-app-pub-1000000000000001/3400000002";

using AdFlows = AdRun;

TEST_F(AdFlows, TheBotWinsAMapUnderACappedInterstitialWithTheMrecOnTheWinPopup) {
  Start(Inventory());
  AutoPlay bot({1, ""});
  Run(400, &bot, [this] { return ui->win->IsOpen(); });
  ASSERT_TRUE(ui->win->IsOpen()) << "the bot won map 1";
  const double wonAt = Time::unscaledTime;
  Run(1, &bot);
  const nlohmann::json ads = Ads();
  EXPECT_TRUE(ads["interstitial"]["isCappingInter"].get<bool>());
  ASSERT_TRUE(ads["onScreen"]["fullScreen"].is_object()) << ads["onScreen"].dump();
  EXPECT_EQ(ads["onScreen"]["fullScreen"]["format"], "interstitial");
  EXPECT_GE(LastShown()["openedAt"].get<double>(), wonAt);
  bool mrec = false;
  for (const auto& v : ads["onScreen"]["views"]) mrec |= v["format"] == "mrec";
  EXPECT_TRUE(mrec) << "the win popup's MREC under the interstitial: " << ads["onScreen"]["views"].dump();
  Run(60, &bot, [&] { return bot.runsEnded() > 0; });
  EXPECT_EQ(bot.wins(), 1);
  EXPECT_EQ(gm->eStateScene, EStateScene::SceneHome) << "the game went on after the ad";
  EXPECT_TRUE(gm->DataPlayer().listMap[1].isWinMap);
  ExpectOneAdAtATime();
}

// The home screen's settings, spin and shop taps each ask for a capped interstitial, a cap apart.
TEST_F(AdFlows, TheHomeScreensTapsShowInterstitialsACapApart) {
  Start(Inventory());
  Run(6);  // the interstitial walk has loaded
  const std::vector<std::function<void()>> closeWhatOpened = {[this] { ui->settngAndPause->Back(); },
                                                              [this] { ui->comingSoon->Close(); }, [] {}};
  const char* buttons[] = {"BtnSetting", "BtnSpin", "BtnShop"};
  for (size_t k = 0; k < 3; ++k) {
    Tap(std::string("Canvas/UiHome/") + buttons[k]);
    Run(0.2f);
    EXPECT_EQ(Ads()["onScreen"]["fullScreen"]["format"], "interstitial") << buttons[k];
    Run(3.2f);  // it closes itself
    EXPECT_FALSE(AdSandbox::Current()->FullScreenUp());
    closeWhatOpened[k]();
    Run(31);
  }
  EXPECT_EQ(Ads()["onScreen"]["shown"].size(), 3u);
  ExpectOneAdAtATime();
}

TEST_F(AdFlows, ADeathIsRevivedByAWatchedRewardedAd) {
  Start(Inventory());
  DieInPlay();
  Run(1.5f);  // the reward is earned at 1 s; the run waits for the ad to go
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  Run(2);
  EXPECT_FALSE(AdSandbox::Current()->FullScreenUp());
  EXPECT_EQ(LastShown()["end"], "completed");
  ExpectRevived();
  ExpectOneAdAtATime();
}

TEST_F(AdFlows, ARewardedAdClosedEarlyGrantsNothingAndLeadsToTheLosePopup) {
  Start(Inventory());
  DieInPlay();
  Run(0.3f);
  AdSandbox::Current()->CloseFullScreen();  // skipped before its reward
  Run(0.1f);
  EXPECT_TRUE(ui->door->gameObject()->activeSelf());
  Run(3, nullptr, [this] { return ui->lose->IsOpen(); });
  EXPECT_TRUE(ui->lose->IsOpen());
  EXPECT_FALSE(gm->Player() && gm->Player()->IsAlive());
  EXPECT_EQ(LastShown()["end"], "skipped");
  ExpectOneAdAtATime();
}

TEST_F(AdFlows, WithAdsSwitchedOffTheReviveEndsTheRunAtTheLoseDoorAtOnce) {
  Start(Inventory());
  Mng::ins()->remote.isShowAds = false;  // the waterfall shows nothing, and says so at once
  DieAndTakeTheRevive();
  EXPECT_TRUE(ui->door->gameObject()->activeSelf());
  EXPECT_EQ(gm->eStateScene, EStateScene::PopUpLose);
  EXPECT_TRUE(Ads()["onScreen"]["shown"].empty());
}

TEST_F(AdFlows, ASkippedUnityAdsRewardedAdStillGrants) {
  Start(Inventory("\"" + kRewardHigh + R"(": {"fill": 0}, ")" + kRewardFloor + R"(": {"fill": 0})"));
  DieInPlay();
  EXPECT_EQ(Ads()["onScreen"]["fullScreen"]["network"], "Unity Ads");
  Run(0.3f);
  AdSandbox::Current()->CloseFullScreen();  // skipped at 0.5 s, before its 2 s
  Run(0.2f);
  EXPECT_EQ(LastShown()["end"], "skipped");
  ExpectRevived();
  ExpectOneAdAtATime();
}

TEST_F(AdFlows, TheAppSentAwayAtHomeShowsTheResumeAdOnItsReturnAndNotAfterIt) {
  Start(Inventory());
  Run(3);  // the app-open walk has loaded; nothing covers the game at start
  EXPECT_TRUE(Ads()["onScreen"]["shown"].empty());
  AdSandbox::Current()->SetBackground(true);
  Run(1);
  EXPECT_TRUE(Application::isPaused());
  AdSandbox::Current()->SetBackground(false);
  Run(0.2f);
  ASSERT_TRUE(AdSandbox::Current()->FullScreenUp());
  EXPECT_EQ(LastShown()["format"], "app-open");
  Run(4);  // it closes itself; coming back from it is no return to the foreground
  EXPECT_FALSE(AdSandbox::Current()->FullScreenUp());
  EXPECT_EQ(Ads()["onScreen"]["shown"].size(), 1u);
  EXPECT_FALSE(Application::isPaused());
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_EQ(gm->eStateScene, EStateScene::SceneHome);
  ExpectOneAdAtATime();
}

// The interstitial that a tap on a map shows comes over the booster popup, and the resume ad over
// play: the booster's countdown, the HUD's break-time clock and the bosses hold under them and go
// on from where they stood.
TEST_F(AdFlows, TheGamesClocksHoldUnderAnAdAndGoOnFromWhereTheyStood) {
  Start(Inventory());
  Run(6);  // the interstitial walk has loaded
  Tap("Canvas/UiHome/Maps/Viewport/Content/Map1");
  Run(0.3f);
  ASSERT_TRUE(ui->booster->IsOpen());
  ASSERT_TRUE(AdSandbox::Current()->FullScreenUp());
  const std::string countdown = ui->booster->txtStartGame->text;
  Run(2.5f);  // under the ad
  EXPECT_EQ(ui->booster->txtStartGame->text, countdown);
  Run(0.5f);
  ASSERT_FALSE(AdSandbox::Current()->FullScreenUp());
  // About 0.3 s of the countdown ran before the ad and after its close: 4.7 s are left.
  Run(4.5f);
  EXPECT_TRUE(ui->booster->IsOpen());
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Ready);
  Run(0.5f);
  EXPECT_FALSE(ui->booster->IsOpen());
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);

  Run(3);
  std::vector<BossBase*> bosses = engine->FindObjectsOfType<BossBase>();
  ASSERT_FALSE(bosses.empty());
  AdSandbox::Current()->SetBackground(true);
  Run(0.5f);
  AdSandbox::Current()->SetBackground(false);
  Run(0.2f);
  ASSERT_TRUE(AdSandbox::Current()->FullScreenUp()) << "the resume ad over play";
  const float breakClock = ui->play->TimeCurrent();
  const Vector3 bossAt = bosses[0]->transform().position();
  Run(2.5f);
  EXPECT_EQ(ui->play->TimeCurrent(), breakClock);
  EXPECT_EQ(bosses[0]->transform().position(), bossAt);
  Run(1);
  ASSERT_FALSE(AdSandbox::Current()->FullScreenUp());
  EXPECT_GT(ui->play->TimeCurrent(), breakClock);
  EXPECT_LT(ui->play->TimeCurrent(), breakClock + 1);
  ExpectOneAdAtATime();
}

struct Size {
  int width, height;
};

class AdPictures : public AdFlows, public ::testing::WithParamInterface<Size> {};

// An interstitial over the break-time popup in play and a rewarded ad over the revive offer, at a
// phone's shapes. Written to LOOTRUN_SCREENSHOT_DIR when it is set, else to the run's folder.
TEST_P(AdPictures, AnInterstitialAndARewardedAdOverPlay) {
  PlatformOptions screen;
  screen.width = GetParam().width;
  screen.height = GetParam().height;
  Start(Inventory(), screen);
  const char* keep = std::getenv("LOOTRUN_SCREENSHOT_DIR");
  const fs::path out = keep && *keep ? fs::path(keep) : dir.path();
  const std::string size = GetParam().width == 1280 ? "" : "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  std::string why;
  ASSERT_TRUE(StartMapDirect(1, why)) << why;
  Run(6);
  ui->OpenBreakTIme();
  Run(2.6f);  // the break-time popup asks for its uncapped interstitial after 2 s
  ASSERT_EQ(Ads()["onScreen"]["fullScreen"]["format"], "interstitial");
  EXPECT_TRUE(platform->render().SaveScreenshot((out / ("interstitial" + size + ".png")).string()));
  Run(3);
  ASSERT_FALSE(AdSandbox::Current()->FullScreenUp());
  Run(1);
  DieInPlay();
  Run(0.4f);
  EXPECT_TRUE(platform->render().SaveScreenshot((out / ("rewarded" + size + ".png")).string()));
  ExpectOneAdAtATime();
}

INSTANTIATE_TEST_SUITE_P(Screens, AdPictures, ::testing::Values(Size{1280, 720}, Size{2340, 1080}, Size{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
