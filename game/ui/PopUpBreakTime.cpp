/*
 * Pauses play for a short break and resumes it either by timer or by the next button. Init starts
 * a chain of two timed steps, DelayNext and then OnNext, and the button enters the same OnNext
 * directly. The flag pending_ lets the first of the two through and turns the other away.
 */
#include "game/ui/PopUpBreakTime.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"

PopUpBreakTime* PopUpBreakTime::Build(Transform* canvas) {
  using namespace UiKit;
  auto* p = NewPopUp<PopUpBreakTime>("PopUpBreakTime", canvas);
  Transform* panel = p->Frame({960, 760}, "BREAK TIME", Palette::kBlue);
  Picture(Node("Cup", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {280, 280}), "ui_coffee")->preserveAspect = true;
  Label("Why", panel, "Catch your breath, thief!\nThe heist goes on in a moment.", 44, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90},
        {860, 140}, Color::Hex(Palette::kText));
  p->btnNext = TextButton("BtnNext", panel, "CONTINUE", Palette::kGreen, {0.5f, 0}, {0, 120}, {440, 130}, 56, "icon_play");
  // The scene data binds the next button.
  p->btnNext->onClick.Add(p, &PopUpBreakTime::OnNext);
  return p;
}

void PopUpBreakTime::Init() {
  if (GameManager* gm = GameManager::ins()) gm->ChangeStatePlay(EStateGamePlay::Pause);
  if (btnNext) btnNext->gameObject()->SetActive(true);
  Open();
  pending_ = true;
  // Steps left over from an earlier opening would cut this one short.
  CancelInvoke(&PopUpBreakTime::DelayNext);
  CancelInvoke(&PopUpBreakTime::OnNext);
  Invoke(&PopUpBreakTime::DelayNext, 2.0f);
}

void PopUpBreakTime::DelayNext() {
  ScreenAds::ShowInterstitialAd(false);
  // The wait does not depend on the ad's answer. Untouched, the popup resumes play 2.5 s after
  // opening; a tap at 1 s cancels this step, and no ad is asked for.
  Invoke(&PopUpBreakTime::OnNext, 0.5f);
}

void PopUpBreakTime::OnNext() {
  // Once per opening: a tap on next and the timed step must not resume play twice.
  if (!pending_) return;
  pending_ = false;
  CancelInvoke(&PopUpBreakTime::DelayNext);
  CancelInvoke(&PopUpBreakTime::OnNext);
  GameManager* gm = GameManager::ins();
  if (gm) gm->ChangeStatePlay(EStateGamePlay::Play);
  if (gm && gm->ui && gm->ui->play) gm->ui->play->ResetTime();
  // Play is already running while the panel shrinks; the popup goes off when the shrink ends.
  Close();
}
