// The UI hub (screen switching, the win and lose sequences), the popup base's open and close
// animations over the backdrop, and the door.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/HealthManager.h"
#include "game/gameplay/JoystickManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/MapController.h"
#include "engine/ui/Button.h"
#include "game/ui/PopUpBooster.h"
#include "game/ui/PopUpSettngAndPause.h"
#include "game/ui/PopUpLose.h"
#include "game/ui/PopUpWin.h"
#include "game/ui/UIDoor.h"
#include "game/ui/UiHome.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"
#include "tests/game/ui/ScreenFixture.h"

namespace {

using Hub = ScreenFixture;

TEST_F(Hub, SwitchSceneShowsHomeOrHudAndClearsBoostersOnlyForHome) {
  struct Case {
    EStateScene value;
    bool home, hud, flagsCleared;
  };
  for (Case c : {Case{EStateScene::ScenePlay, false, true, false}, Case{EStateScene::PopUpWin, false, false, false},
                 Case{EStateScene::PopUpPause, false, false, false}, Case{EStateScene::SceneHome, true, false, true}}) {
    gm->isShield = gm->isSpeed = true;
    gm->eStateScene = EStateScene::ScenePlay;
    ui->SwitchScene(c.value);
    SCOPED_TRACE(EStateSceneName(c.value));
    EXPECT_EQ(ui->home->gameObject()->activeSelf(), c.home);
    EXPECT_EQ(ui->play->gameObject()->activeSelf(), c.hud);
    EXPECT_EQ(gm->isShield, !c.flagsCleared);
    EXPECT_EQ(gm->isSpeed, !c.flagsCleared);
    EXPECT_EQ(gm->eStateScene, EStateScene::ScenePlay) << "the hub never stores the state";
  }
}

TEST_F(Hub, WinDoorAfterOneSecondAndWinPopupTwoAndAHalfLater) {
  std::string why;
  ASSERT_TRUE(StartMapDirect(1, why)) << why;
  Frames(1);
  ui->OpenWin();
  Run(0.95f);
  EXPECT_FALSE(ui->door->gameObject()->activeSelf());
  Run(0.1f);
  EXPECT_TRUE(ui->door->gameObject()->activeSelf());
  EXPECT_EQ(ui->door->imgTxt->sprite, ui->door->spriteTxtTrue);
  Run(2.4f);
  EXPECT_FALSE(ui->win->IsOpen());
  Run(0.1f);
  EXPECT_TRUE(ui->win->IsOpen());
}

TEST_F(Hub, LoseDoorAtOnceAndLosePopupAfterOneAndAHalfSeconds) {
  std::string why;
  ASSERT_TRUE(StartMapDirect(1, why)) << why;
  Frames(1);
  ui->OpenLose();
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  EXPECT_TRUE(ui->door->gameObject()->activeSelf());
  EXPECT_EQ(ui->door->imgFlash->sprite, ui->door->spriteFalse);
  Run(1.45f);
  EXPECT_FALSE(ui->lose->IsOpen());
  Run(0.1f);
  EXPECT_TRUE(ui->lose->IsOpen());
}

TEST_F(Hub, DelayedWinStepsOfARunThatEndedDoNothing) {
  std::string why;
  ASSERT_TRUE(StartMapDirect(1, why)) << why;
  ui->OpenWin();
  gm->DespawnMap();
  Run(4);
  EXPECT_FALSE(ui->door->gameObject()->activeSelf());
  EXPECT_FALSE(ui->win->IsOpen());
}

// ---------------------------------------------------------------- the popup base

TEST_F(Hub, OpenGrowsThePanelOverTheBackdropAndCloseShrinksItAway) {
  WithAds();
  PopUpBase* p = ui->comingSoon.get();
  p->Open();
  EXPECT_EQ(p->containter->alpha, 0);
  Run(0.3f);
  EXPECT_FLOAT_EQ(p->containter->alpha, 1);
  EXPECT_FLOAT_EQ(p->containter->transform().localScale.x, 1);
  EXPECT_LT(p->blackScene->color.a, 0.7f);
  Run(0.3f);
  EXPECT_NEAR(p->blackScene->color.a, 0.7f, 1e-4);

  p->Close();
  EXPECT_EQ(ads.Count("HideMRec"), 1) << "the MREC is hidden even if this popup never showed one";
  EXPECT_TRUE(p->IsOpen());
  Run(0.3f);
  EXPECT_FALSE(p->IsOpen());
  EXPECT_FALSE(p->blackScene->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(p->containter->transform().localScale.x, 0);

  // Reopened at once: it grows again from 0, and the backdrop rises from where its fade-out got to.
  Run(0.1f);
  float backdrop = p->blackScene->color.a;
  EXPECT_GT(backdrop, 0);
  EXPECT_LT(backdrop, 0.7f);
  p->Open();
  Frames(2);
  EXPECT_LT(p->containter->transform().localScale.x, 0.2f);
  EXPECT_GE(p->blackScene->color.a, backdrop);
  Run(0.6f);
  EXPECT_NEAR(p->blackScene->color.a, 0.7f, 1e-4);
}

TEST_F(Hub, APopupReopenedDuringItsCloseStaysOpen) {
  PopUpBase* p = ui->comingSoon.get();
  p->Open();
  Run(0.5f);
  p->Close();
  Run(0.1f);
  p->Open();
  Run(1);
  EXPECT_TRUE(p->IsOpen());
  EXPECT_TRUE(p->blackScene->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(p->containter->transform().localScale.x, 1);
}

TEST_F(Hub, TheBackdropTakesTheTapsMeantForTheHudAndTheJoystick) {
  StartFromHome(1);
  Run(0.6f);
  ASSERT_TRUE(ui->booster->IsOpen());
  // The pause button and the joystick lie under the backdrop.
  Tap(ui->play->setting.get());
  EXPECT_FALSE(ui->settngAndPause->IsOpen());
  JoystickManager* stick = JoystickManager::ins();
  ASSERT_NE(stick, nullptr);
  Vector2 from{200, 200};
  platform->scripted()->Press(from);
  Frames(1);
  platform->scripted()->Move(from + Vector2{80, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(stick->joystickVec2.magnitude(), 0);
  platform->scripted()->Release(from + Vector2{80, 0});
  Frames(1);
}

// A banner at the screen's foot would cover the joystick and the action buttons: they stand
// above it while it is shown and go back down when it goes; a mad height moves nothing far.
TEST_F(Hub, TheBottomControlsStandAboveABannerAtTheFoot) {
  WithAds();
  StartFromHome(1);
  Run(6);
  ASSERT_TRUE(ui->play->gameObject()->activeInHierarchy());
  auto* click = ui->play->click->GetComponent<RectTransform>();
  auto* stick = JoystickManager::ins()->GetComponent<RectTransform>();
  const Vector2 clickBase = click->anchoredPosition(), stickBase = stick->anchoredPosition();
  const float scale = ui->play->GetComponentInParent<Canvas>()->scaleFactor();
  struct Case {
    float pixels, lift;
  };
  for (Case c : {Case{90, 90 / scale}, Case{0, 0}, Case{-40, 0}, Case{std::nanf(""), 0}, Case{1e30f, 540}}) {
    SCOPED_TRACE(c.pixels);
    ads.bannerInset = c.pixels;
    Frames(2);
    EXPECT_NEAR(ui->play->BottomLift(), c.lift, 0.5f);
    EXPECT_NEAR(click->anchoredPosition().y, clickBase.y + c.lift, 0.5f);
    EXPECT_NEAR(stick->anchoredPosition().y, stickBase.y + c.lift, 0.5f);
    EXPECT_FLOAT_EQ(click->anchoredPosition().x, clickBase.x);
  }
}

// The HUD follows the player's health whatever hurts it: here a blow from no boss at all (as the
// development key deals), heavy enough to kill.
TEST_F(Hub, TheHudReadsTheHealthWhateverHurtThePlayer) {
  StartFromHome(1);
  Run(0.6f);
  ui->booster->OnClickBack();
  Run(1);
  PlayerManager* p = gm->Player();
  ASSERT_TRUE(p && p->healthManager);
  p->healthManager->TakeDamage(100);
  Run(2.2f);  // the count runs down after a second, over a second
  EXPECT_EQ(ui->play->txtHealth->text.rfind("0/", 0), 0u) << ui->play->txtHealth->text;
  EXPECT_NEAR(ui->play->imgSliceHealth->fillAmount, 0, 1e-3);
}

// The home screen's foot (spin, skins, the hint) already stands clear of a short banner and keeps
// its place, so it does not climb onto the map cards; a taller banner lifts it just clear.
TEST_F(Hub, TheHomeFootRisesOnlyAsFarAsTheBannerReaches) {
  WithAds();
  ui->SwitchScene(EStateScene::SceneHome);
  Frames(2);
  RectTransform* spin = RectOf(ui->home->spin->gameObject());
  const Vector2 built = spin->anchoredPosition();
  const float bottom = spin->WorldRect().y;
  ASSERT_GT(bottom, 10);
  ads.bannerInset = bottom / 2;
  Frames(2);
  EXPECT_NEAR(spin->anchoredPosition().y, built.y, 0.5f);
  ads.bannerInset = bottom + 100;
  Frames(2);
  EXPECT_GE(spin->WorldRect().y, bottom + 100);
  EXPECT_LT(spin->WorldRect().y, bottom + 140);
  ads.bannerInset = 0;
  Frames(2);
  EXPECT_NEAR(spin->anchoredPosition().y, built.y, 0.5f);
}

// ---------------------------------------------------------------- the door

TEST_F(Hub, DoorSlidesShutOnceAndSetDoorWhileShownOnlySwapsTheBanner) {
  UIDoor* door = ui->door.get();
  door->SetDoor(false);
  EXPECT_LT(door->objDown->transform().position().y, 0) << "the lower half starts below the screen";
  EXPECT_GT(door->objUp->transform().position().y, door->curPosUp.y);
  Run(door->duration + 0.1f);
  Vector3 down = door->objDown->transform().position(), up = door->objUp->transform().position();
  EXPECT_NEAR(down.y, door->curPosDown.y, 0.01);
  EXPECT_NEAR(up.y, door->curPosUp.y, 0.01);
  // Shut, the halves cover the screen from edge to edge: the rests come from the layout even
  // though the door had never been laid out while it was off.
  Rect lower = RectOf(door->objDown.get())->WorldRect(), upper = RectOf(door->objUp.get())->WorldRect();
  EXPECT_NEAR(lower.y, 0, 1);
  EXPECT_NEAR(upper.yMax(), static_cast<float>(Screen::height), 1);
  EXPECT_GE(lower.yMax(), upper.y);

  door->SetDoor(true);
  Frames(1);
  EXPECT_EQ(door->imgFlash->sprite, door->spriteTrue);
  EXPECT_EQ(door->imgTxt->sprite, door->spriteTxtTrue);
  EXPECT_EQ(door->objDown->transform().position().y, down.y) << "no second slide";

  // Switched off in the middle of a slide, the halves still rest in place the next time.
  door->gameObject()->SetActive(false);
  door->SetDoor(true);
  Run(0.1f);
  door->gameObject()->SetActive(false);
  door->SetDoor(true);
  Run(door->duration + 0.1f);
  EXPECT_NEAR(door->objDown->transform().position().y, down.y, 0.01);
  EXPECT_NEAR(door->objUp->transform().position().y, up.y, 0.01);
}

}  // namespace
