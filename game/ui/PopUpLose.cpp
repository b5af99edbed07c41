/*
 * Ends a lost run and leads back to the home screen. Init opens the popup and drops the boosters
 * the run had; the continue button then closes it, resets the play state, changes the scene and
 * removes the map. The popup keeps no state of its own: what it changes lives in GameManager.
 */
#include "game/ui/PopUpLose.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiManager.h"

PopUpLose* PopUpLose::Build(Transform* canvas) {
  using namespace UiKit;
  auto* p = NewPopUp<PopUpLose>("PopUpLose", canvas);
  Transform* panel = p->Frame({940, 820}, "YOU GOT CAUGHT", Palette::kRed);
  Picture(Node("Glow", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {440, 440}), "door_flash_lose");
  Picture(Node("Heart", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {300, 300}), "ui_broken_heart")->preserveAspect = true;
  // Kept in from the paper's edges, in its own two lines.
  Text* why = Label("Why", panel, "The loot slipped away this time.\nSneak better and try again!", 44, {0.5f, 0.5f},
                    {0.5f, 0.5f}, {0, -140}, {740, 140}, Color::Hex(Palette::kText));
  why->wrap = false;
  FitText(why);
  p->btnContinue = TextButton("BtnContinue", panel, "CONTINUE", Palette::kBlue, {0.5f, 0}, {0, 130}, {520, 140}, 58, "icon_home");
  return p;
}

void PopUpLose::Start() {
  if (btnContinue) btnContinue->onClick.Add(this, &PopUpLose::OnClickContinue);
}

void PopUpLose::Init() {
  Open();
  ScreenAds::ShowMRec();
  if (GameManager* gm = GameManager::ins()) {
    // The booster popup sets these flags on a purchase; left set, they would carry over into the
    // next run although nothing was paid for it.
    gm->isShield = false;
    gm->isSpeed = false;
  }
  AudioManager::Sfx(AudioManager::SFX_LOSE);
}

void PopUpLose::OnClickContinue() {
  ScreenAds::ShowInterstitialAd(true);
  Close();
  // The popup closes and switches off even when there is no GameManager; just the way home is
  // skipped then.
  if (GameManager* gm = GameManager::ins()) {
    gm->ChangeStatePlay(EStateGamePlay::Ready);
    gm->eStateScene = EStateScene::SceneHome;
    if (gm->ui) gm->ui->SwitchScene(EStateScene::SceneHome);
    gm->DespawnMap();
  }
  // Ends the popup at once instead of after Close's 0.25 s shrink, so it does not linger over the
  // home screen.
  gameObject()->SetActive(false);
}
