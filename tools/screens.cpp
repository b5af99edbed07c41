// Writes a PNG of every screen and popup of the game at one screen size, with the sandbox's ads as
// a player sees them (the banner, the MREC of the popups; seed 1): the home screen, the skin shop,
// the offline layer, settings, rating, coming soon, the booster popup, play, pause, break time, the
// revive offer, the lose door and popup, the win door and popup; then the loading screen of a
// fresh start, bare and with the start-up ads over it. A quick look at the layouts on a phone's shape (wide and
// 4:3 screens too).
//
//   screens OUT_DIR [WIDTH HEIGHT]     (default 1280 720)
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/backend/Platform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsSetup.h"
#include "game/core/GameManager.h"
#include "game/gameplay/ItemInGame.h"
#include "game/core/HealthManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/RunState.h"
#include "game/scenes/GameScenes.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/ItemHome.h"
#include "game/ui/LoadScene.h"
#include "game/ui/PopupSkinShop.h"
#include "game/ui/PopUpBooster.h"
#include "game/ui/PopUpBreakTime.h"
#include "game/ui/PopUpLose.h"
#include "game/ui/PopUpRating.h"
#include "game/ui/PopUpRevive.h"
#include "game/ui/PopUpSettngAndPause.h"
#include "game/ui/PopUpWin.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UIDoor.h"
#include "game/ui/UiHome.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"
#include "ToolArgs.h"

int main(int argc, char** argv) {
  std::vector<std::string> words;
  if (!ToolWords(argc, argv, "screens OUT_DIR [WIDTH HEIGHT]", 1, 3, words) || words.size() == 2) return 2;
  std::filesystem::path out = words[0];
  PlatformOptions po;
  if (words.size() == 3) {
    po.width = std::atoi(words[1].c_str());
    po.height = std::atoi(words[2].c_str());
  }
  if (po.width <= 0 || po.height <= 0) {
    std::fprintf(stderr, "screens: bad size\n");
    return 2;
  }
  std::filesystem::create_directories(out);
  PrefsStore prefs;
  Prefs::Use(&prefs);
  std::string why;
  const std::string data = DefaultDataDir();
  if (!LoadGameContent(data, why) ||
      !AdsSetup::LoadContent(data, data + "/settings.json", data + "/sandbox/inventory.json", 1, why)) {
    std::fprintf(stderr, "screens: bad data: %s\n", why.c_str());
    return 2;
  }
  // What the ad and analytics stand-ins write goes to a folder of its own.
  const std::filesystem::path save = std::filesystem::temp_directory_path() / ("lootrun-screens-" + std::to_string(::getpid()));
  std::filesystem::create_directories(save);
  Application::persistentDataPath() = save.string();
  Random::InitState(1);
  int rc = 0;
  {
    Engine engine;
    Platform platform(engine, po);
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.RegisterScene(LoadScene::kSceneName, BuildLoadScene);
    auto run = [&](float s) {
      for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.Tick(1.f / 60.f);
    };
    auto shot = [&](const char* name) {
      std::string f = (out / (std::string(name) + ".png")).string();
      if (!platform.render().SaveScreenshot(f)) rc = 1;
    };
    engine.LoadScene("GamePlay");
    GameManager* gm = GameManager::ins();
    UiManager* ui = gm->ui.get();
    gm->dataGame->UpdateCoin(240, true);
    for (auto& m : gm->DataPlayer().listMap)
      if (m.idMap <= 2) m.islock = false;
    run(1.2f);
    // The banner takes a few tries to fill; the pictures show it as a player sees it.
    for (int i = 0; i < 60 * 30 && ScreenAds::BannerInsetBottom() <= 0; ++i) engine.Tick(1.f / 60.f);
    for (auto& e : ui->home->listItemHome) e->UpdateUI();
    run(0.1f);
    shot("home");
    ui->OpenskinShop();
    run(1.2f);
    shot("shop");
    ui->skinShop->Close();
    run(0.5f);
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    run(1.6f);
    shot("offline");
    Application::SetReachabilityOverride(std::nullopt);
    run(1.1f);
    // The end of the list: the locked maps and the one coming soon.
    if (!ui->home->listItemHome.empty()) ui->home->ScrollToV2(&ui->home->listItemHome.back()->transform());
    run(0.1f);
    shot("home_end");
    if (!ui->home->listItemHome.empty()) ui->home->ScrollToV2(&ui->home->listItemHome.front()->transform());
    ui->home->Entry(4)->OnClick();
    run(0.5f);
    shot("home_notice");
    run(3);
    ui->OpenSetting();
    run(0.7f);
    shot("settings");
    ui->settngAndPause->Back();
    ui->OpenRating();
    run(0.7f);
    shot("rating");
    ui->rating->ClosePopUp();
    ui->OpenComingSoon();
    run(0.7f);
    shot("coming_soon");
    ui->comingSoon->Close();
    run(0.5f);

    ui->home->Entry(1)->OnClick();
    run(0.8f);
    shot("booster");
    ui->booster->OnClickBuySpeed();
    run(0.3f);
    shot("booster_bought");
    ui->booster->OnClickBack();
    run(3);
    shot("play");
    // Hurt: the health reads as a count over the full health.
    if (PlayerManager* p = gm->Player(); p && p->healthManager) p->healthManager->TakeDamage(10);
    run(2.2f);
    shot("play_hurt");
    ui->OpenPause();
    run(0.7f);
    shot("pause");
    ui->settngAndPause->OnClickResume();
    ui->OpenBreakTIme();
    run(1);
    shot("break_time");
    run(2);
    ui->OpenRevive();
    run(0.8f);
    shot("revive");
    ui->revive->OnClickNothank();
    run(0.8f);
    shot("door_lose");
    run(1.5f);
    shot("lose");
    ui->lose->OnClickContinue();
    run(1);

    ui->home->Entry(1)->OnClick();
    ui->booster->OnClickBack();
    run(0.5f);
    UiPlay* hud = ui->play.get();
    ItemInGame* item = gm->MapControllerActive()->listItemInMap.front().get();
    item->coinItem = hud->CoinNeed() + 45;
    hud->Run()->itemSell = {item};
    hud->CheckWin(true);
    run(3.0f + 1.0f);
    shot("door_win");
    run(2.5f + 0.7f);
    shot("win_coins");
    run(2.0f);
    shot("win");

    // The tutorial of a new player: its first words, then the warning while hidden from the frog,
    // and "all clear" once the frog has gone by.
    ui->win->OnClickTapToContinue();
    run(2.5f);
    gm->dataGame->UpdateTutorialComplete(false);
    run(0.5f);
    if (ItemHome* first = ui->home->Entry(0)) {
      first->OnClick();
      // Past the interstitial shown on the way in.
      run(6);
      shot("tutorial");
      TutorialManager* tm = TutorialManager::Instance();
      // Each step is done as the player would: a move by standing on its target, a tap on the
      // action button by pressing it.
      for (int guard = 0; tm && tm->tutorialActive && tm->Step() < 7 && guard < 200; ++guard) {
        const StepTutorial* s = tm->CurrenStep();
        PlayerManager* p = gm->Player();
        nlohmann::json state;
        tm->DumpState(state);
        if (s && p && !state.value("isCompleteStep", true)) {
          if (GameObject* target = tm->Target(); target && state.value("moveTargetTuTorial", false))
            p->transform().SetPosition(target->transform().position());
          else if (s->triggerTutorial == Enum::TriggerTutorial::ClickButton && s->parameter != Enum::Parameter::UseJoyStick)
            p->PressAction();
          else
            tm->EndStepAction.Invoke();
        }
        run(0.5f);
      }
      run(1.5f);
      shot("tutorial_hidden");
      for (int guard = 0; tm && tm->tutorialActive && tm->Step() < 8 && guard < 60; ++guard) run(0.5f);
      run(4);
      shot("tutorial_clear");
    }
    engine.Clear();
  }
  // The app's start on its own: the loading bar before the consent form, then with whatever the
  // start-up ads put over it.
  {
    Engine engine;
    Platform platform(engine, po);
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.RegisterScene(LoadScene::kSceneName, BuildLoadScene);
    LoadScene::NewLaunch();
    engine.LoadScene(LoadScene::kSceneName);
    for (auto [seconds, name] : {std::pair{0.8f, "loading"}, std::pair{4.5f, "loading_ad"}}) {
      for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Tick(1.f / 60.f);
      if (!platform.render().SaveScreenshot((out / (std::string(name) + ".png")).string())) rc = 1;
    }
    engine.Clear();
  }
  Prefs::Use(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(save, ignored);
  std::printf("wrote %s\n", out.string().c_str());
  return rc;
}
