#include "game/ui/UiManager.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"
#include "game/ui/UiPlay.h"

UiManager* UiManager::Create(Transform* parent) {
  GameObject* canvasObj = GameObject::Create("Canvas", parent);
  auto* canvas = canvasObj->AddComponent<Canvas>();
  // A phone held sideways: the layout is made at 1920x1080 and follows the height, so the HUD's
  // corners stay in the corners on wider screens.
  canvas->referenceResolution = {1920, 1080};
  canvas->matchWidthOrHeight = 1;
  auto* ui = canvasObj->AddComponent<UiManager>();
  ui->play = UiPlay::Build(&canvasObj->transform());
  return ui;
}

void UiManager::Start() {
  // The game opens on the home screen; a map started straight away (scripts, --map) keeps its HUD.
  GameManager* gm = GameManager::ins();
  SwitchScene(gm && gm->eStateScene == EStateScene::ScenePlay ? EStateScene::ScenePlay : EStateScene::SceneHome);
}

void UiManager::SwitchScene(EStateScene eStateGame) {
  // The home screen's object is switched here too once it exists (SceneHome shows it).
  if (play) play->gameObject()->SetActive(eStateGame == EStateScene::ScenePlay);
  if (eStateGame == EStateScene::ScenePlay) {
    if (play) play->Init();
  } else if (eStateGame == EStateScene::SceneHome) {
    if (GameManager* gm = GameManager::ins()) {
      gm->isShield = false;
      gm->isSpeed = false;
    }
  }
}

void UiManager::OpenSetting() { Log("UiManager: OpenSetting: the settings popup is not built yet"); }
void UiManager::OpenPause() { Log("UiManager: OpenPause: the pause popup is not built yet"); }
void UiManager::OpenRating() { Log("UiManager: OpenRating: the rating popup is not built yet"); }
void UiManager::OpenBooster() { Log("UiManager: OpenBooster: the booster popup is not built yet"); }
void UiManager::OpenBreakTIme() { Log("UiManager: OpenBreakTIme: the break-time popup is not built yet"); }
void UiManager::OpenskinShop() { Log("UiManager: OpenskinShop: the skin shop is not built yet"); }
void UiManager::OpenComingSoon() { Log("UiManager: OpenComingSoon: the coming-soon popup is not built yet"); }
void UiManager::OpenDoor() { Log("UiManager: OpenDoor: the door is not built yet"); }

void UiManager::OpenWin() {
  Log("UiManager: OpenWin");
  Invoke(&UiManager::DelayDoor, 1.0f);
}

void UiManager::DelayDoor() {
  Log("UiManager: DelayDoor: the door is not built yet");
  Invoke(&UiManager::DelayOpenUIWin, 2.5f);
}

void UiManager::DelayOpenUIWin() { Log("UiManager: DelayOpenUIWin: the win popup is not built yet"); }

void UiManager::OpenLose() {
  if (GameManager* gm = GameManager::ins()) gm->ChangeStatePlay(EStateGamePlay::Pause);
  Log("UiManager: OpenLose");
  Invoke(&UiManager::DelayOpenUILose, 1.5f);
}

void UiManager::DelayOpenUILose() { Log("UiManager: DelayOpenUILose: the lose popup is not built yet"); }

void UiManager::OpenRevive() {
  if (GameManager* gm = GameManager::ins()) gm->ChangeStatePlay(EStateGamePlay::Pause);
  Log("UiManager: OpenRevive: the revive popup is not built yet");
}

// ---------------------------------------------------------------- number texts

std::string UiManager::WholeNumber(float v) {
  if (!std::isfinite(v)) return "0";
  double r = std::round(static_cast<double>(v));
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}

namespace {
std::string WithMax(float v, float maxNumber) {
  return UiManager::WholeNumber(v) + "/<color=green>" + FormatNumber(maxNumber) + "</color>";
}
}  // namespace

void UiManager::TextCollow(Text* text, float currentNumber, float maxNumber) {
  if (text) text->text = WithMax(currentNumber, maxNumber);
}

Tween UiManager::TweenTextNumbers(Text* text, float currentNumber, float score, float maxNumber, float duration,
                                  bool noMaxNumber) {
  if (!text) return {};
  auto write = [noMaxNumber, maxNumber](Text* t, float v) {
    t->text = noMaxNumber ? WithMax(v, maxNumber) : WholeNumber(v);
  };
  write(text, currentNumber);
  Ref<Text> ref = text;
  return Tweens::Value(currentNumber, score, duration,
                       [ref, write](float v) {
                         if (ref) write(ref.get(), v);
                       },
                       text)
      .SetEase(Ease::Linear)
      .SetDelay(duration);
}

Tween UiManager::TweenTextNumber(Text* text, float currentNumber, float score, float duration) {
  if (!text) return {};
  auto write = [](Text* t, float v) { t->text = "<color=green>" + WholeNumber(v) + "</color>"; };
  write(text, currentNumber);
  Ref<Text> ref = text;
  return Tweens::Value(currentNumber, score, duration,
                       [ref, write](float v) {
                         if (ref) write(ref.get(), v);
                       },
                       text)
      .SetEase(Ease::Linear)
      .SetDelay(duration);
}

void UiManager::DumpState(nlohmann::json& out) const {
  out["play"] = static_cast<bool>(play);
  out["hudShown"] = play && play->gameObject()->activeSelf();
}
