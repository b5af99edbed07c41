// Writes PNGs of the ad inspector at one screen size, with the sandbox ad networks on: over the
// home screen once the networks have loaded, and over play with a full-screen ad up. A quick look
// at the inspector's layout on a phone's shape.
//
//   adshots OUT_DIR [WIDTH HEIGHT]     (default 1280 720)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsSetup.h"
#include "game/ads/Mng.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/AdInspector.h"
#include "game/ui/ItemHome.h"
#include "game/ui/PopUpBooster.h"
#include "game/ui/UiHome.h"
#include "game/ui/UiManager.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc == 3 || argc > 4 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: adshots OUT_DIR [WIDTH HEIGHT]\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  PlatformOptions po;
  if (argc >= 4) {
    po.width = std::atoi(argv[2]);
    po.height = std::atoi(argv[3]);
  }
  if (po.width <= 0 || po.height <= 0) {
    std::fprintf(stderr, "adshots: bad size\n");
    return 2;
  }
  std::filesystem::create_directories(out);
  PrefsStore prefs;
  Prefs::Use(&prefs);
  prefs.SetInt(Mng::kPrefOpenGame, 1);  // as after the first won map: interstitials may show
  std::string why;
  if (!LoadGameContent("data", why) || !AdsSetup::LoadContent("data", "data/settings.json", "data/sandbox/inventory.json", 3, why)) {
    std::fprintf(stderr, "adshots: bad data: %s\n", why.c_str());
    return 2;
  }
  AdInspector::openAtStart = true;
  int rc = 0;
  {
    Engine engine;
    Platform platform(engine, po);
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    auto run = [&](float s) {
      for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.Tick(1.f / 60.f);
    };
    auto shot = [&](const char* name) {
      std::string f = (out / (std::string(name) + ".png")).string();
      if (!platform.render().SaveScreenshot(f)) rc = 1;
    };
    run(14);
    shot("inspector_home");
    UiManager* ui = GameManager::ins()->ui.get();
    ui->home->Entry(0)->OnClick();
    run(0.8f);
    ui->booster->OnClickBack();
    run(2);
    if (Mng* m = Mng::ins()) m->ShowInterstitialAd(false);
    run(1.5f);
    shot("inspector_interstitial");
    engine.Clear();
  }
  AdsSetup::Reset();
  GameData::Reset();
  Prefs::Use(nullptr);
  std::printf("wrote %s\n", out.string().c_str());
  return rc;
}
