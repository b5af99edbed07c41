#pragma once
// The game scene headless with its screens, an in-memory preferences store, a spy for the screens'
// ad requests (absent unless a test installs it) and helpers to let time pass and to tap widgets
// through the same input path as a finger.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ItemHome.h"
#include "game/ui/PopUpBooster.h"
#include "game/ui/PopUpBreakTime.h"
#include "game/ui/PopUpLose.h"
#include "game/ui/PopUpRating.h"
#include "game/ui/PopUpRevive.h"
#include "game/ui/PopUpSettngAndPause.h"
#include "game/ui/PopUpWin.h"
#include "game/ui/UIDoor.h"
#include "game/ui/UiPlay.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiHome.h"
#include "game/ui/UiManager.h"
#include "tests/support/Paths.h"

struct ScreenFixture : ::testing::Test {
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
  GameManager* gm = nullptr;
  UiManager* ui = nullptr;
  ScreenAds::Recording ads;
  std::optional<ScreenAds::Scope> adsInUse;

  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    Prefs::Use(&prefs);
    std::string why;
    ASSERT_TRUE(LoadGameContent(DataDir(), why)) << why;
    platform = std::make_unique<Platform>(engine, PlatformOptions{});
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    gm = GameManager::ins();
    ASSERT_NE(gm, nullptr);
    ui = gm->ui.get();
    ASSERT_NE(ui, nullptr);
    Frames(2);  // the screens start
  }
  void TearDown() override {
    WithoutAds();
    engine.Clear();
    platform.reset();
    Prefs::Use(nullptr);
    GameData::Reset();
  }

  /// Installs the ad spy: from now on there is an ad system.
  void WithAds() { adsInUse.emplace(&ads); }
  void WithoutAds() { adsInUse.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kDt);
  }
  /// Lets `seconds` of game time pass, in whole frames.
  void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }

  /// Presses and releases at the centre of a widget, one frame each.
  void Tap(Component* c) { Tap(c->gameObject()); }
  void Tap(GameObject* g) {
    ASSERT_NE(g, nullptr);
    Canvas::ForceUpdateCanvases();
    Vector2 p = RectOf(g)->WorldRect().center();
    platform->scripted()->Press(p);
    Frames(1);
    platform->scripted()->Release(p);
    Frames(1);
  }

  /// Unlocks a map in the record (as earlier wins would have) and starts it as its home-screen card
  /// does: the booster popup opens.
  void StartFromHome(int idMap) {
    for (auto& m : gm->DataPlayer().listMap)
      if (m.idMap == idMap) m.islock = false;
    ItemHome* card = ui->home->Entry(idMap);
    ASSERT_NE(card, nullptr);
    card->UpdateUI();
    card->OnClick();
  }

  static std::string TextOf(const Text* t) { return t ? t->text : "<no text>"; }
};
