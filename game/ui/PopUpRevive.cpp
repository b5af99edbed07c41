/*
 * Offers a second life for a rewarded ad while a short countdown runs. Two flags steer it:
 * isReTime says the offer is open, and the countdown or whichever button comes first clears it;
 * waitingAd_ says an ad was asked for and has not answered. After a tap on continue the outcome
 * comes through OnReward or OnNoReward, possibly long after the popup has closed. The reward
 * revives the player, while the other ways out lead to UiManager's OpenLose.
 */
#include "game/ui/PopUpRevive.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"

PopUpRevive* PopUpRevive::Build(Transform* canvas) {
  using namespace UiKit;
  auto* p = NewPopUp<PopUpRevive>("PopUpRevive", canvas);
  Transform* panel = p->Frame({940, 900}, "SECOND CHANCE", 0xff8a3c);
  Picture(Node("Watch", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {320, 320}), "ui_stopwatch")->preserveAspect = true;
  p->txtCountTime = Label("TxtCountTime", panel, "3", 150, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {240, 200},
                          Color::Hex(Palette::kText));
  // Kept in from the paper's edges, in its own two lines.
  Text* offer = Label("Offer", panel, "Watch a short video and get back up\nright where you fell!", 40, {0.5f, 0.5f},
                      {0.5f, 0.5f}, {0, -120}, {720, 130}, Color::Hex(Palette::kText));
  offer->wrap = false;
  FitText(offer);
  p->btnContinue = TextButton("BtnContinue", panel, "REVIVE", Palette::kGreen, {0.5f, 0}, {0, 200}, {480, 140}, 62, "icon_ad");
  p->btnNothank = TextButton("BtnNothank", panel, "No thanks", 0x9a8fb0, {0.5f, 0}, {0, 70}, {320, 96}, 42);
  return p;
}

// Open, called by Init, switches the object on and so brings this about; Init does not set the
// flag itself.
void PopUpRevive::OnEnable() { isReTime = true; }

void PopUpRevive::Start() {
  if (btnContinue) btnContinue->onClick.Add(this, &PopUpRevive::OnClickContinue);
  if (btnNothank) btnNothank->onClick.Add(this, &PopUpRevive::OnClickNothank);
}

void PopUpRevive::Init() {
  Open();
  ScreenAds::ShowMRec();
  // An answer still due from an earlier opening's ad finds the flag down and is ignored.
  waitingAd_ = false;
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(CountDown(countdown));
}

Routine PopUpRevive::CountDown(float d) {
  float remaining = d;
  while (remaining > 0) {
    if (txtCountTime) txtCountTime->text = FormatNumber(std::ceil(remaining));
    co_await WaitForSeconds(1);
    AudioManager::Sfx(AudioManager::SFX_TIME_COUNT);
    remaining -= 1;
  }
  if (txtCountTime) txtCountTime->text = FormatNumber(0.f);
  // Closes the offer before the popup goes, so a late tap on either button is turned away.
  isReTime = false;
  GameManager* gm = GameManager::ins();
  // Fetched before the popup switches itself off, so that opening the lose door needs nothing more
  // from this object.
  Ref<UiManager> ui = gm ? gm->ui.get() : nullptr;
  gameObject()->SetActive(false);
  if (ui) ui->OpenLose();
}

void PopUpRevive::OnClickContinue() {
  if (!isReTime) return;
  // The offer is taken: the countdown must not end it while the ad plays.
  isReTime = false;
  StopCoroutine(countdown_);
  Close();
  // Raised before the request: an answer that came during the call itself would otherwise be
  // dropped.
  waitingAd_ = true;
  Ref<PopUpRevive> self = this;
  ScreenAds::ShowRewardedAd(
      this,
      [self] {
        if (self) self->OnReward();
      },
      [self] {
        if (self) self->OnNoReward();
      });
}

void PopUpRevive::OnReward() {
  // The first answer counts. Should both callbacks come for one ad, the second finds the flag down
  // and changes nothing.
  if (!waitingAd_) return;
  waitingAd_ = false;
  GameManager* gm = GameManager::ins();
  // The run may have gone while the ad played (the pause popup's home button).
  PlayerManager* player = gm ? gm->Player() : nullptr;
  // Reviving needs a player and the play scene. The pause popup's home button sets SceneHome, so a
  // reward that comes after it is logged and dropped.
  if (!gm || !player || gm->eStateScene != EStateScene::ScenePlay) {
    Log("PopUpRevive: the reward came after the run ended; nothing to revive");
    gameObject()->SetActive(false);
    return;
  }
  gm->ChangeStatePlay(EStateGamePlay::Play);
  gameObject()->SetActive(false);
  player->Revive();
  if (gm->ui && gm->ui->play) gm->ui->play->InitRevive();
  StopCoroutine(countdown_);
}

void PopUpRevive::OnNoReward() {
  if (!waitingAd_) return;
  waitingAd_ = false;
  Log("PopUpRevive: no reward; the run is lost");
  ToLoseDoor();
}

void PopUpRevive::OnClickNothank() {
  // Both buttons test the same flag, so a tap here after continue, or a second tap, does nothing.
  if (!isReTime) return;
  isReTime = false;
  StopCoroutine(countdown_);
  ScreenAds::ShowInterstitialAd(true);
  Close();
  ToLoseDoor();
}

// Shared by "no thanks" and an ad without reward. Scene and play state are set before OpenLose, so
// whatever it starts finds them already changed.
void PopUpRevive::ToLoseDoor() {
  GameManager* gm = GameManager::ins();
  if (gm) {
    gm->eStateScene = EStateScene::PopUpLose;
    gm->ChangeStatePlay(EStateGamePlay::Ready);
    if (gm->ui) gm->ui->OpenLose();
  }
  gameObject()->SetActive(false);
}

void PopUpRevive::DumpState(nlohmann::json& out) const {
  PopUpBase::DumpState(out);
  // Read with waitingAd, this tells the stage: true and false means the offer is open, false and
  // true that an ad is awaited, both false that neither is the case.
  out["isReTime"] = isReTime;
  out["txtCountTime"] = txtCountTime ? txtCountTime->text : "";
  out["waitingAd"] = waitingAd_;
}
