#include "game/tutorial/TutorialManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/JoystickManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerCarry.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/RunState.h"
#include "game/gameplay/MapTutorial.h"
#include "game/ui/ButtonSpeed.h"
#include "game/ui/UiPlay.h"

namespace {
void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// Where an arrow should stand for an object: the middle of a UI object's rectangle (its pivot may
// sit in a corner), the position of anything else. `layout` first brings the canvases up to date
// (a HUD just shown has not been laid out yet).
Vector3 ArrowSpot(GameObject* g, bool layout) {
  if (auto* rt = g->GetComponent<RectTransform>()) {
    if (layout) Canvas::ForceUpdateCanvases();
    Vector2 c = rt->WorldRect().center();
    return {c.x, c.y, 0};
  }
  return g->transform().position();
}

// Bytes of the UTF-8 letter that starts with `lead` (1 for a stray continuation byte).
size_t LetterBytes(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

constexpr float kScreenShortSeconds = 3;
// A text stands whole at least this long before the next one starts to type.
constexpr float kReadSeconds = 1.2f;
// A look-around step spent hidden ends only once every boss is this far from the player (world
// units: twice the frog's sight), or after kAllClearMostSeconds in any case.
constexpr float kAllClearDistance = 5;
constexpr float kAllClearMostSeconds = 20;
}  // namespace

TutorialManager* TutorialManager::Build(UiPlay* hud, const TutorialStep& steps) {
  GameObject* root = GameObject::Create("Tutorial", &hud->transform());
  RectOf(root)->Stretch();
  auto* tm = root->AddComponent<TutorialManager>();
  tm->tutorialStep = steps;
  tm->timeTxt = steps.timeTxt;
  tm->uiPlay = hud;
  if (hud->setting) tm->btnSetting = hud->setting->gameObject();
  if (Transform* ring = hud->transform().Find("Joystick/Ring")) tm->joyStick = ring->gameObject();
  if (Transform* status = hud->transform().Find("Status")) tm->lightMap = status->gameObject();
  Transform* r = &root->transform();

  // The text panel: a speech bubble under the coin counter, drawn over the map as the rest of the
  // HUD is. While it shows the camera keeps the player clear of it. Nothing here takes touches.
  GameObject* panel = GameObject::Create("Panel", r);
  RectOf(panel)->Place({0.5f, 1}, {0.5f, 1}, {0, -128}, {1080, 128});
  hud->CoverTop(RectOf(panel));
  auto* bubble = panel->AddComponent<Image>(Sprites::Get("ui_rounded"));
  bubble->type = Image::Type::Sliced;
  bubble->color = Color::Hex(0x15152a, 0.86f);
  bubble->raycastTarget = false;
  GameObject* tail = GameObject::Create("Tail", &panel->transform());
  RectOf(tail)->Place({0.5f, 0}, {0.5f, 1}, {-380, 2}, {64, 48});
  tail->AddComponent<Image>(Sprites::Get("tutorial_bubble_tail"))->raycastTarget = false;
  GameObject* label = GameObject::Create("Text", &panel->transform());
  RectOf(label)->Stretch(36, 12, 36, 12);
  auto* text = label->AddComponent<Text>("", 40);
  text->bold = true;
  text->raycastTarget = false;
  text->alignment = TextAnchor::MiddleCenter;
  tm->txtTutorial = text;
  tm->imgTxtTutorial = bubble;
  panel->SetActive(false);

  // The button arrow stands on its target; its picture bobs just above it, pointing down.
  GameObject* arrow = GameObject::Create("ArrowUi", r);
  RectOf(arrow)->Place({0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  GameObject* pic = GameObject::Create("Picture", &arrow->transform());
  RectOf(pic)->Place({0.5f, 0.5f}, {0.5f, 0}, {0, 150}, {112, 140});
  auto* img = pic->AddComponent<Image>(Sprites::Get("tutorial_arrow"));
  img->raycastTarget = false;
  img->preserveAspect = true;
  Tweens::LocalMove(pic->transform(), pic->transform().localPosition + Vector3{0, 36, 0}, 0.45f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
  arrow->SetActive(false);
  tm->arrowTargetUi = arrow;
  return tm;
}

// ---------------------------------------------------------------- enabling

void TutorialManager::OnEnable() {
  if (!IsInstance()) return;  // a duplicate on its way out
  GameManager* gm = GameManager::ins();
  MapTutorial* map = gm ? gm->Maptutorial() : nullptr;
  if (map) {
    step = 0;
    hasStep_ = false;
    nextText_.reset();
    SetTutorialActive(true);
    endStep_ = EndStepAction.Add(this, &TutorialManager::EndStep);  // ends the one before
    Listen(true);
    Show(lightMap.get(), false);
    Show(lightMap2.get(), false);
    Show(btnSetting.get(), false);
    maptutorial = map;
    StartTutorial();
    return;
  }
  Show(arrowTargetUi.get(), false);
  if (imgTxtTutorial) Show(imgTxtTutorial->gameObject(), false);
  Show(lightMap.get(), true);
  Show(lightMap2.get(), true);
  if (JoystickManager* js = JoystickManager::ins(); js && !js->gameObject()->activeSelf()) js->gameObject()->SetActive(true);
  Show(btnSetting.get(), true);
}

void TutorialManager::OnDisable() {
  SetTutorialActive(false);
  endStep_.Disconnect();
  Listen(false);
  // A step waiting to open (or the finish) belongs to the run that just ended.
  CancelInvoke();
  StopAllCoroutines();
  nextText_.reset();
  moveTargetTuTorial = false;
}

void TutorialManager::SetTutorialActive(bool active) {
  tutorialActive = active;
  GameManager* gm = GameManager::ins();
  if (RunState* run = gm && gm->MapControllerActive() ? gm->MapControllerActive()->Run() : nullptr) run->tutorial = active;
}

void TutorialManager::Listen(bool on) {
  heard_.Clear();
  if (!on) return;
  if (JoystickManager* js = JoystickManager::ins()) heard_ += js->OnPress.Add(this, &TutorialManager::OnJoystickPress);
  GameManager* gm = GameManager::ins();
  if (PlayerManager* p = gm ? gm->Player() : nullptr) {
    if (PlayerCarry* c = p->carry.get()) {
      heard_ += c->OnPicked.Add(this, &TutorialManager::OnPlayerPicked);
      heard_ += c->OnDropped.Add(this, &TutorialManager::OnPlayerDropped);
    }
    heard_ += p->OnActionPressed.Add(this, &TutorialManager::OnActionPressed);
  }
}

void TutorialManager::OnJoystickPress() {
  if (StepIs(Enum::Parameter::UseJoyStick)) EndStepAction.Invoke();
}

void TutorialManager::OnPlayerPicked(ItemInGame* item) {
  if (item && StepIs(Enum::Parameter::ClickPickUp) && item->indexItem == idItemPick) EndStepAction.Invoke();
}

void TutorialManager::OnPlayerDropped() {
  if (StepIs(Enum::Parameter::ClickDrop)) EndStepAction.Invoke();
}

void TutorialManager::OnActionPressed(EStateClick mode) {
  if ((mode == EStateClick::Hide && StepIs(Enum::Parameter::ClickHide)) ||
      (mode == EStateClick::ExitHide && StepIs(Enum::Parameter::ClickOutHide)))
    EndStepAction.Invoke();
}

void TutorialManager::Update() {
  if (std::shared_ptr<TutorialBase> s = currentState) s->UpdateTutorial();
}

void TutorialManager::LateUpdate() {
  // The button arrow stays on its button when the screen is laid out anew (a resized window).
  GameObject* arrow = arrowTargetUi.get();
  if (arrow && arrow->activeSelf() && targetObj && targetObj->GetComponent<RectTransform>())
    arrow->transform().SetPosition(ArrowSpot(targetObj.get(), false));
}

void TutorialManager::ChangerStep(std::shared_ptr<TutorialBase> nextTutorial) {
  // Held here while their hooks run: a hook may install yet another state.
  std::shared_ptr<TutorialBase> old = currentState;
  if (old) old->ExitTutorial();
  currentState = nextTutorial;
  if (nextTutorial) nextTutorial->EnterTutorial();
}

// ---------------------------------------------------------------- the step flow

void TutorialManager::StartTutorial() {
  if (imgTxtTutorial) Show(imgTxtTutorial->gameObject(), true);
  GameManager* gm = GameManager::ins();
  PlayerManager* player = gm ? gm->Player() : nullptr;
  arrowDirection = player ? player->ArrowTarget() : nullptr;
  arrowTargetInMap = maptutorial ? maptutorial->ArrowTargetInMap() : nullptr;
  StartStep();
  if (JoystickManager* js = JoystickManager::ins(); js && !js->gameObject()->activeSelf()) js->gameObject()->SetActive(true);
}

void TutorialManager::StartStep() {
  if (!tutorialActive) return;
  std::optional<StepTutorial> s = tutorialStep.GetStepTutorial(step);
  if (!s) {
    AbandonTutorial("the step asset has no step " + std::to_string(step));
    return;
  }
  currentStepTutorial = std::move(*s);
  hasStep_ = true;
  isCompleteStep = false;
  ShowText(currentStepTutorial.txtOpenTutorial);
  targetObj = GetTargetObject(currentStepTutorial.parameter);
  if (targetObj) targetObj->SetActive(true);
  SetUpWhenStartStep(currentStepTutorial.parameter);
  CheckTriggerInStep(currentStepTutorial.triggerTutorial);
}

void TutorialManager::EndStep() {
  if (!tutorialActive || !hasStep_ || isCompleteStep) return;
  moveTargetTuTorial = false;
  isCompleteStep = true;
  ShowText(currentStepTutorial.txtCloseTutorial);
  SetUpWhenEndStep(currentStepTutorial.parameter);
  NextStep();
}

void TutorialManager::NextStep() {
  const float delay = currentStepTutorial.timeEndStep;
  ++step;
  CloseAllArrow();
  if (step < static_cast<int>(tutorialStep.CacheStepTutorial().size())) {
    Invoke(&TutorialManager::StartStep, delay);
    return;
  }
  // Saved now, not after the delay: leaving the map in the meantime still counts the tutorial done.
  GameManager* gm = GameManager::ins();
  if (gm && gm->dataGame) gm->dataGame->UpdateTutorialComplete(true);
  if (JoystickManager* js = JoystickManager::ins()) {
    js->JoystickBack();
    js->gameObject()->SetActive(false);
  }
  // Nothing may end the run between the last step and the win: the bosses and the player stop.
  if (gm) gm->ChangeStatePlay(EStateGamePlay::Pause);
  Log("TutorialManager: the tutorial is complete");
  Invoke(&TutorialManager::CompleteTutorial, delay);
}

void TutorialManager::CompleteTutorial() {
  UiPlay* hud = uiPlay.get();
  if (hud) hud->InTutorial();
  if (hud && hud->IsWinLatched()) return;
  // The steps did not bring the coins to the target (loot dropped on the way): hand the run back
  // instead of leaving it paused with no way out.
  LogWarning("TutorialManager: the tutorial ended short of the map's coin target; play goes on");
  GameManager* gm = GameManager::ins();
  if (gm && gm->eStateGamePlay == EStateGamePlay::Pause) gm->ChangeStatePlay(EStateGamePlay::Play);
  if (JoystickManager* js = JoystickManager::ins()) js->gameObject()->SetActive(true);
  Show(btnSetting.get(), true);
}

void TutorialManager::AbandonTutorial(const std::string& why) {
  LogError("TutorialManager: " + why + "; the map goes on as an ordinary run");
  SetTutorialActive(false);
  hasStep_ = false;
  endStep_.Disconnect();
  Listen(false);
  CancelInvoke();
  StopAllCoroutines();
  nextText_.reset();
  moveTargetTuTorial = false;
  CloseAllArrow();
  if (imgTxtTutorial) Show(imgTxtTutorial->gameObject(), false);
  Show(lightMap.get(), true);
  Show(lightMap2.get(), true);
  Show(btnSetting.get(), true);
  Show(joyStick.get(), true);
  if (JoystickManager* js = JoystickManager::ins()) js->gameObject()->SetActive(true);
  if (UiPlay* hud = uiPlay.get()) {
    if (hud->click) Show(hud->click->gameObject(), true);
    if (hud->btnSpeed) Show(hud->btnSpeed->gameObject(), true);
  }
  GameManager* gm = GameManager::ins();
  if (PlayerManager* p = gm ? gm->Player() : nullptr) {
    p->SetTargetObjInMap(false);
    Show(p->ArrowTarget(), true);
  }
}

void TutorialManager::CloseAllArrow() {
  Show(arrowTargetUi.get(), false);
  Show(arrowTargetInMap.get(), false);
  Show(arrowDirection.get(), false);
}

// ---------------------------------------------------------------- step kinds and triggers

GameObject* TutorialManager::GetTargetObject(Enum::Parameter parameter) {
  UiPlay* hud = uiPlay.get();
  GameObject* button = hud && hud->click ? hud->click->gameObject() : nullptr;
  switch (parameter) {
    case Enum::Parameter::UseJoyStick: return joyStick.get();
    case Enum::Parameter::ClickPickUp:
    case Enum::Parameter::ClickHide:
    case Enum::Parameter::ClickDrop:
    case Enum::Parameter::ClickOutHide:
      Show(button, true);
      return button;
    case Enum::Parameter::MoveToPostion:
    case Enum::Parameter::MoveToCollection: {
      if (!maptutorial) return nullptr;
      GameObject* target = maptutorial->ObjectTarget(step);
      offsetMovePostion = maptutorial->OffsetTarget(step);
      if (ItemInGame* item = target ? target->GetComponent<ItemInGame>() : nullptr) {
        itemTargetPick = item;
        idItemPick = item->indexItem;
      }
      return target;
    }
    default: return nullptr;
  }
}

void TutorialManager::SetUpWhenStartStep(Enum::Parameter parameter) {
  switch (parameter) {
    case Enum::Parameter::UseJoyStick: Show(joyStick.get(), true); break;
    case Enum::Parameter::ScreenShort: StartCoroutine(CountDownTimeEnd(kScreenShortSeconds)); break;
    // A step that asks nothing of the player stands for its own delay (and, spent hidden, until
    // the bosses have gone by: the next words may be "all clear").
    case Enum::Parameter::None: StartCoroutine(CountDownTimeEnd(currentStepTutorial.timeEndStep, true)); break;
    default: break;
  }
}

void TutorialManager::SetUpWhenEndStep(Enum::Parameter parameter) {
  UiPlay* hud = uiPlay.get();
  GameObject* button = hud && hud->click ? hud->click->gameObject() : nullptr;
  switch (parameter) {
    case Enum::Parameter::ClickPickUp:
    case Enum::Parameter::ClickHide:
    case Enum::Parameter::ClickDrop: Show(button, false); break;
    case Enum::Parameter::ClickOutHide: {
      Show(button, false);
      // The hiding spot has done its part; it is not offered again.
      GameObject* spot = maptutorial ? maptutorial->ObjectTarget(5) : nullptr;
      if (Collider2D* c = spot ? spot->GetComponent<Collider2D>() : nullptr) c->SetEnabled(false);
      break;
    }
    default: break;
  }
}

void TutorialManager::CheckTriggerInStep(Enum::TriggerTutorial trigger) {
  switch (trigger) {
    case Enum::TriggerTutorial::None: CloseAllArrow(); break;
    case Enum::TriggerTutorial::Move: {
      Vector3 at = targetObj ? targetObj->transform().position() : Vector3{};
      if (arrowTargetInMap) arrowTargetInMap->transform().SetPosition(at);
      Show(arrowTargetUi.get(), false);
      Show(arrowTargetInMap.get(), true);
      Show(arrowDirection.get(), true);
      Show(joyStick.get(), true);
      // Last: the player may be there already, and then the step ends (and hides the arrows) at once.
      ArrowTarget(at);
      break;
    }
    case Enum::TriggerTutorial::ClickButton:
      if (targetObj && arrowTargetUi) arrowTargetUi->transform().SetPosition(ArrowSpot(targetObj.get(), true));
      Show(arrowTargetUi.get(), true);
      Show(arrowTargetInMap.get(), false);
      Show(arrowDirection.get(), false);
      break;
  }
}

void TutorialManager::ArrowTarget(Vector3 position) {
  moveTargetTuTorial = true;
  StopCoroutine(corouTargetArrow_);
  corouTargetArrow_ = StartCoroutine(TargetArrow(position));
}

// ---------------------------------------------------------------- routines

Routine TutorialManager::TargetArrow(Vector3 position) {
  while (moveTargetTuTorial) {
    GameObject* target = targetObj.get();
    if (!target) {
      LogWarning("TutorialManager: the target of step " + std::to_string(step) + " is gone; the step ends");
      moveTargetTuTorial = false;
      EndStep();
      co_return;
    }
    GameManager* gm = GameManager::ins();
    if (PlayerManager* player = gm ? gm->Player() : nullptr) {
      // Measured from where the target is now, wherever the arrow still points; a thing the
      // player can take or hide in is reached as soon as the pick-up range offers it (the hand
      // button shows then), nearer than the radius or not.
      Vector2 d = Vector2(target->transform().position()) - Vector2(player->transform().position());
      if (d.magnitude() <= offsetMovePostion || player->InReach(target->GetComponent<ItemInGame>())) {
        moveTargetTuTorial = false;
        EndStep();
        co_return;
      }
    }
    if (GameObject* arrow = arrowDirection.get()) {
      Vector3 a = arrow->transform().position();
      arrow->transform().SetRotation(std::atan2(position.y - a.y, position.x - a.x) * Mathf::Rad2Deg - 90);
    }
    co_await NextFrame();
  }
}

bool TutorialManager::BossNearHiddenPlayer() const {
  GameManager* gm = GameManager::ins();
  PlayerManager* player = gm ? gm->Player() : nullptr;
  MapController* map = gm ? gm->MapControllerActive() : nullptr;
  if (!player || !map || !player->IsHidden()) return false;
  const Vector2 at(player->transform().position());
  for (const auto& boss : map->listBoss)
    if (boss && boss->gameObject()->activeInHierarchy() &&
        (Vector2(boss->transform().position()) - at).magnitude() < kAllClearDistance)
      return true;
  return false;
}

Routine TutorialManager::CountDownTimeEnd(float timeEnd, bool untilClear) {
  const int forStep = step;
  co_await WaitForSeconds(timeEnd);
  for (float waited = timeEnd; untilClear && waited < kAllClearMostSeconds && BossNearHiddenPlayer(); waited += Time::deltaTime)
    co_await NextFrame();
  // Only the step that started the countdown: it may have ended otherwise and the next one opened.
  if (step == forStep) EndStep();
}

void TutorialManager::ShowText(const std::string& txt) {
  // An empty text keeps what is shown.
  if (txt.empty()) return;
  // Only the newest waits: words that never started are out of date once the next ones come.
  nextText_ = txt;
  if (!corouAnimText.IsRunning()) corouAnimText = StartCoroutine(AnimTexts());
}

Routine TutorialManager::AnimTexts() {
  while (nextText_) {
    std::string txt = std::move(*nextText_);
    nextText_.reset();
    if (!txtTutorial || txt == txtTutorial->text) continue;
    co_await AnimText(std::move(txt));
    // Typed, then read: the next text waits.
    co_await WaitForSeconds(kReadSeconds);
  }
}

Routine TutorialManager::AnimText(std::string txt) {
  if (!txtTutorial || txt.empty() || txt == txtTutorial->text) co_return;
  txtTutorial->text.clear();
  Log("text in ui " + txt);
  std::string buffer;
  size_t i = 0;
  while (i < txt.size()) {
    if (txt[i] == '<') {
      // A whole tag at once, so no "<col" ever shows.
      size_t close = txt.find('>', i);
      if (close != std::string::npos) {
        buffer.append(txt, i, close - i + 1);
        i = close + 1;
        continue;
      }
    }
    size_t n = std::min(LetterBytes(static_cast<unsigned char>(txt[i])), txt.size() - i);
    buffer.append(txt, i, n);
    i += n;
    if (!txtTutorial) co_return;
    txtTutorial->text = buffer;
    if (i < txt.size()) co_await WaitForSeconds(timeTxt);
  }
  // A tag that closes the text lands with the last letter.
  if (txtTutorial && txtTutorial->text != buffer) txtTutorial->text = buffer;
}

void TutorialManager::DumpState(nlohmann::json& out) const {
  out["tutorialActive"] = tutorialActive;
  out["step"] = step;
  out["steps"] = tutorialStep.stepTutorials.size();
  if (const StepTutorial* s = CurrenStep()) {
    out["parameter"] = ParameterName(s->parameter);
    out["triggerTutorial"] = TriggerTutorialName(s->triggerTutorial);
  }
  out["isCompleteStep"] = isCompleteStep;
  out["idItemPick"] = idItemPick;
  out["moveTargetTuTorial"] = moveTargetTuTorial;
  out["offsetMovePostion"] = offsetMovePostion;
  out["text"] = txtTutorial ? txtTutorial->text : "";
  if (targetObj) out["target"] = targetObj->name;
}
