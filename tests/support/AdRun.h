#pragma once
// A whole game in this process over the sandbox networks, from a save where the tutorial is done and
// the first map has been left won (so interstitials may show), ticked frame by frame with the wall
// clock following game time. After every frame it checks the ads' rules: the app paused exactly
// while an ad is up (or the app is away), and the game's time held exactly then. The end-to-end
// runs of the ad flows and of the bidding networks share it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AutoPlay.h"
#include "app/Script.h"
#include "engine/backend/Platform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/ads/AdsSetup.h"
#include "game/ads/Mng.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/gameplay/PlayerManager.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/PopUpRevive.h"
#include "game/ui/UIDoor.h"
#include "game/ui/UiManager.h"
#include "sdk/sandbox/AdSandbox.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"

struct AdRun : ::testing::Test {
  TempDir dir{"adflows"};
  PrefsStore prefs;
  FakeClock clock;
  ClockScope useClock{&clock};  // restored when the test ends, however it ends
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Platform> platform;
  GameManager* gm = nullptr;
  UiManager* ui = nullptr;
  std::string broken;  ///< the first frame that broke a rule of the ads, if any
  /// The record's maps: the first won, the second open.
  std::vector<DataGame::ListMap> maps = {{0, "Grandma's House", false, true}, {1, "Corner Shop", false, false}};

  void Start(const std::string& inventory, PlatformOptions screen = {}) {
    std::ofstream(dir / "inventory.json") << inventory;
    DataGame::DataPlayer p = DataGame::NewPlayer();
    p.tutorialComplete = true;
    p.listMap = maps;
    prefs.SetString(DataGame::kKey, DataGame::ToJson(p));
    prefs.SetInt(Mng::kPrefOpenGame, 1);  // the first win has been left: interstitials may show
    prefs.SetInt("OpenGame", 2);          // not the first launch: no consent form
    Prefs::Use(&prefs);
    Application::persistentDataPath() = dir.path().string();
    std::string why;
    ASSERT_TRUE(LoadGameContent(DataDir(), why)) << why;
    ASSERT_TRUE(AdsSetup::LoadContent(DataDir(), DataDir() + "/settings.json", (dir / "inventory.json").string(), 3, why)) << why;
    engine = std::make_unique<Engine>();
    platform = std::make_unique<Platform>(*engine, screen);
    engine->RegisterScene("GamePlay", BuildGamePlayScene);
    engine->LoadScene("GamePlay");
    gm = GameManager::ins();
    ASSERT_NE(gm, nullptr);
    ui = gm->ui.get();
    ASSERT_NE(Mng::ins(), nullptr);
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

  /// Plays `seconds` (or until `until` holds), checking the ads' rules after every frame.
  void Run(float seconds, AutoPlay* bot = nullptr, const std::function<bool()>& until = {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !(until && until()); ++i) {
      if (bot) bot->BeforeTick(*platform, 1.f / 60.f);
      engine->Tick(1.f / 60.f);
      if (bot) bot->AfterTick(*platform);
      clock.Advance(1.0 / 60);  // the wall clock follows game time, as in a headless run
      Check();
    }
  }
  void Check() {
    AdSandbox* s = AdSandbox::Existing();
    if (!s || !broken.empty()) return;
    const nlohmann::json on = s->OnScreen();
    const bool up = !on["fullScreen"].is_null(), away = on["background"].get<bool>();  // an ad opened and on screen
    if (Application::isPaused() != (up || away)) broken = "paused is not the same as an ad up or the app away";
    else if ((Time::timeScale == 0.f) != Application::isPaused()) broken = "the game's time runs under an ad, or holds without one";
    if (!broken.empty()) broken += " at " + std::to_string(Time::unscaledTime) + " s";
  }
  nlohmann::json Ads() const { return Mng::ins()->DumpAds(); }
  /// The ads the sandbox showed, each closed before the next opened, and no show refused.
  void ExpectOneAdAtATime() {
    EXPECT_EQ(broken, "");
    const nlohmann::json on = Ads()["onScreen"];
    EXPECT_EQ(on["refused"], 0) << on.dump();
    const nlohmann::json& shown = on["shown"];
    for (size_t i = 1; i < shown.size(); ++i) {
      EXPECT_GE(shown[i - 1]["closedAt"].get<double>(), 0) << on.dump();
      EXPECT_LE(shown[i - 1]["closedAt"].get<double>(), shown[i]["openedAt"].get<double>()) << on.dump();
    }
  }
  nlohmann::json LastShown() const { return Ads()["onScreen"]["shown"].back(); }
  void Tap(const std::string& path) {
    Vector2 at;
    std::string err;
    ASSERT_TRUE(ScriptRunner::ResolvePoint(path, at, err)) << err;
    platform->scripted()->Press(at);
    Run(1.f / 60);
    platform->scripted()->Release(at);
    Run(1.f / 60);
  }
  /// In play on map 1 with every walk started, then the development key's deadly hit and the
  /// revive offer taken.
  void DieAndTakeTheRevive() {
    std::string why;
    ASSERT_TRUE(StartMapDirect(1, why)) << why;
    Run(11.5f);  // the rewarded walk starts 10 s after the waterfall starts loading
    ASSERT_FALSE(AdSandbox::Current()->FullScreenUp());
    platform->scripted()->KeyDown(KeyCode::P);
    Run(1.f / 60);
    platform->scripted()->KeyUp(KeyCode::P);
    Run(2, nullptr, [this] { return ui->revive->IsOpen(); });
    ASSERT_TRUE(ui->revive->IsOpen());
    Run(0.5f);
    Tap("Canvas/PopUpRevive/Container/BtnContinue");
  }
  void DieInPlay() {
    DieAndTakeTheRevive();
    Run(0.2f);
    ASSERT_TRUE(AdSandbox::Current()->FullScreenUp());
    ASSERT_EQ(Ads()["onScreen"]["fullScreen"]["format"], "rewarded");
  }
  void ExpectRevived() {
    EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
    EXPECT_FALSE(ui->revive->IsOpen());
    EXPECT_FALSE(ui->door->gameObject()->activeSelf());
    ASSERT_NE(gm->Player(), nullptr);
    EXPECT_TRUE(gm->Player()->IsAlive());
  }
};
