/*
 * Builds the canvas and the screens and popups on it, switches between home and play HUD, opens
 * popups, and writes counting numbers into texts. Create makes the pieces and Start picks the
 * first screen; after that callers use SwitchScene and the Open methods. Winning and losing go
 * through Invoke steps, and each delayed step asks RunStanding before it acts, because the map may
 * have gone during the wait. The static text methods use nothing of the hub: the number writers
 * print through WholeNumber, and the counting ones run on TweenTextCount.
 */
#include "game/ui/UiManager.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/ui/ItemHome.h"
#include "game/ui/PopUpBase.h"
#include "game/ui/PopUpBooster.h"
#include "game/ui/PopUpBreakTime.h"
#include "game/ui/PopUpLose.h"
#include "game/ui/PopUpRating.h"
#include "game/ui/PopUpRevive.h"
#include "game/ui/PopUpSettngAndPause.h"
#include "game/ui/PopUpWin.h"
#include "game/ui/PopupSkinShop.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UIDoor.h"
#include "game/ui/UiHome.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPlay.h"

namespace {
// The coming-soon popup: a plain popup with a picture, a line and two ways to close it.
PopUpBase* BuildComingSoon(Transform* canvas) {
  using namespace UiKit;
  auto* p = NewPopUp<PopUpBase>("PopUpComingSoon", canvas);
  Transform* panel = p->Frame({940, 720}, "COMING SOON", Palette::kPurple);
  Picture(Node("Hat", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {260, 260}), "ui_hardhat")->preserveAspect = true;
  // Kept in from the paper's edges, in its own two lines.
  Text* why = Label("Why", panel, "Our crew is still building this one.\nCheck back after the next update!", 44,
                    {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {740, 140}, Color::Hex(Palette::kText));
  // The newline is the only break wanted; with wrapping off, FitText also shrinks by width alone.
  why->wrap = false;
  UiKit::FitText(why);
  Button* ok = TextButton("BtnOk", panel, "OK", Palette::kGreen, {0.5f, 0}, {0, 120}, {360, 130}, 60);
  ok->onClick.Add(p, &PopUpBase::Close);
  p->CloseButton(panel)->onClick.Add(p, &PopUpBase::Close);
  return p;
}
}  // namespace

UiManager* UiManager::Create(Transform* parent, const std::string& storePage) {
  GameObject* canvasObj = GameObject::Create("Canvas", parent);
  auto* canvas = canvasObj->AddComponent<Canvas>();
  // A phone held sideways: the layout is made at 1920x1080 and follows the height on wider screens,
  // so the HUD's corners stay in the corners, and the width on narrower ones (a tablet's 4:3), so
  // the top panels never run into each other.
  canvas->referenceResolution = {1920, 1080};
  canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  auto* ui = canvasObj->AddComponent<UiManager>();
  Transform* c = &canvasObj->transform();
  // Build order is sibling order, and so decides what covers what; OpenPopups lists in the same
  // order.
  ui->play = UiPlay::Build(c);
  ui->door = UIDoor::Build(c);
  ui->home = UiHome::Build(c);
  // If the game data is not loaded yet, the booster popup is built with default prices, and the
  // skin shop below with a default pool. The prices are read once, here.
  const BoosterPrices prices = GameData::Loaded() ? GameData::Content().boosters : BoosterPrices{};
  ui->booster = PopUpBooster::Build(c, prices.priceSpeed, prices.priceShield);
  ui->settngAndPause = PopUpSettngAndPause::Build(c);
  ui->rating = PopUpRating::Build(c, storePage);
  ui->breakTime = PopUpBreakTime::Build(c);
  ui->revive = PopUpRevive::Build(c);
  ui->lose = PopUpLose::Build(c);
  ui->win = PopUpWin::Build(c);
  ui->skinShop = PopupSkinShop::Build(c, GameData::Loaded() ? GameData::Content().skins : SkinPoolSO{});
  ui->comingSoon = BuildComingSoon(c);
  return ui;
}

void UiManager::Start() {
  // The game opens on the home screen; a map started straight away (scripts, --map) keeps its HUD.
  GameManager* gm = GameManager::ins();
  // Any state but ScenePlay, and a missing game manager too, opens the home screen.
  SwitchScene(gm && gm->eStateScene == EStateScene::ScenePlay ? EStateScene::ScenePlay : EStateScene::SceneHome);
}

// A state other than these two hides both screens and does nothing more.
void UiManager::SwitchScene(EStateScene eStateGame) {
  if (home) home->gameObject()->SetActive(eStateGame == EStateScene::SceneHome);
  if (play) play->gameObject()->SetActive(eStateGame == EStateScene::ScenePlay);
  if (eStateGame == EStateScene::ScenePlay) {
    // Also runs when the HUD was already showing, so each switch to ScenePlay sets the HUD up
    // afresh.
    if (play) play->Init();
  } else if (eStateGame == EStateScene::SceneHome) {
    if (GameManager* gm = GameManager::ins()) {
      gm->isShield = false;
      gm->isSpeed = false;
    }
  }
}

void UiManager::OpenSetting() {
  Log("UiManager: OpenSetting");
  // One popup serves both settings and pause; the state passed tells it which of the two is
  // wanted.
  if (settngAndPause) settngAndPause->Init(EStateScene::PopUpSetting);
}
void UiManager::OpenPause() {
  Log("UiManager: OpenPause");
  if (settngAndPause) settngAndPause->Init(EStateScene::PopUpPause);
}
void UiManager::OpenRating() {
  Log("UiManager: OpenRating");
  if (rating) rating->Init();
}
void UiManager::OpenBooster() {
  Log("UiManager: OpenBooster");
  if (booster) booster->Init();
}
void UiManager::OpenBreakTIme() {
  Log("UiManager: OpenBreakTIme");
  if (breakTime) breakTime->Init();
}
void UiManager::OpenskinShop() {
  Log("UiManager: OpenskinShop");
  if (skinShop) skinShop->Initialize();
}
void UiManager::OpenComingSoon() {
  Log("UiManager: OpenComingSoon");
  if (!comingSoon) return;
  comingSoon->gameObject()->SetActive(true);
  ScreenAds::ShowMRec();
  comingSoon->Open();
}
void UiManager::OpenDoor() {
  Log("UiManager: OpenDoor");
  if (door) door->gameObject()->SetActive(true);
}

namespace {
// True while a run's map stands: the delayed steps of a win or a loss belong to it.
bool RunStanding() {
  GameManager* gm = GameManager::ins();
  return gm && gm->MapControllerActive();
}
}  // namespace

void UiManager::OpenWin() {
  Log("UiManager: OpenWin");
  Invoke(&UiManager::DelayDoor, 1.0f);
}

void UiManager::DelayDoor() {
  if (!RunStanding()) {
    Log("UiManager: DelayDoor: the run has ended; no win door");
    return;
  }
  if (door) door->SetDoor(true);
  // The popup step is queued only from here, so skipping the door skips the popup as well; the two
  // waits put it 3.5 s after OpenWin.
  Invoke(&UiManager::DelayOpenUIWin, 2.5f);
}

void UiManager::DelayOpenUIWin() {
  if (!RunStanding()) {
    Log("UiManager: DelayOpenUIWin: the run has ended; no win popup");
    return;
  }
  if (win) win->Init();
}

void UiManager::OpenLose() {
  Log("UiManager: OpenLose");
  if (GameManager* gm = GameManager::ins()) gm->ChangeStatePlay(EStateGamePlay::Pause);
  // The door needs no RunStanding check, since it moves at once; only the popup waits and has to
  // ask.
  if (door) door->SetDoor(false);
  Invoke(&UiManager::DelayOpenUILose, 1.5f);
}

void UiManager::DelayOpenUILose() {
  if (!RunStanding()) {
    Log("UiManager: DelayOpenUILose: the run has ended; no lose popup");
    return;
  }
  if (lose) lose->Init();
}

void UiManager::OpenRevive() {
  Log("UiManager: OpenRevive");
  if (GameManager* gm = GameManager::ins()) gm->ChangeStatePlay(EStateGamePlay::Pause);
  if (revive) revive->Init();
}

// ---------------------------------------------------------------- number texts

std::string UiManager::WholeNumber(float v) {
  if (!std::isfinite(v)) return "0";
  // std::round takes halves away from zero, so 2.5 prints "3"; %.0f alone would round it to the
  // even "2".
  double r = std::round(static_cast<double>(v));
  if (r == 0) r = 0;  // no "-0"
  // Room for the longest float: about 3.4e38 takes 39 digits, plus a sign and the ending zero.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}

namespace {
// Written into the text's own string: a tween rewrites it every frame, and the string keeps its
// room, so a running count allocates nothing.
void WriteWithMax(std::string& out, float v, float maxNumber) {
  const std::string number = UiManager::WholeNumber(v), max = FormatNumber(maxNumber);
  out.clear();
  out.append(number).append("/<color=green>").append(max).append("</color>");
}
void WriteGreen(std::string& out, float v) {
  const std::string number = UiManager::WholeNumber(v);
  out.clear();
  out.append("<color=green>").append(number).append("</color>");
}
}  // namespace

void UiManager::TextCollow(Text* text, float currentNumber, float maxNumber) {
  if (text) WriteWithMax(text->text, currentNumber, maxNumber);
}

// With duration 1 the start value stands for 1 s and then counts for 1 s, 2 s in all. A null text
// or an empty writer gives back an empty tween and writes nothing.
Tween UiManager::TweenTextCount(Text* text, float currentNumber, float score, float duration,
                                std::function<void(Text*, float)> write) {
  if (!text || !write) return {};
  // Written now, because the tween's own values come only after the delay.
  write(text, currentNumber);
  // The lambda keeps a Ref, not the bare pointer, and writes only while the text still exists.
  Ref<Text> ref = text;
  return Tweens::Value(currentNumber, score, duration,
                       [ref, write = std::move(write)](float v) {
                         if (ref) write(ref.get(), v);
                       },
                       text)
      .SetEase(Ease::Linear)
      .SetDelay(duration);
}

Tween UiManager::TweenTextNumbers(Text* text, float currentNumber, float score, float maxNumber, float duration,
                                  bool noMaxNumber) {
  // `noMaxNumber` true adds the maximum; false writes the bare count and ignores `maxNumber`.
  return TweenTextCount(text, currentNumber, score, duration, [noMaxNumber, maxNumber](Text* t, float v) {
    if (noMaxNumber) WriteWithMax(t->text, v, maxNumber);
    else t->text = WholeNumber(v);
  });
}

Tween UiManager::TweenTextNumber(Text* text, float currentNumber, float score, float duration) {
  return TweenTextCount(text, currentNumber, score, duration, [](Text* t, float v) { WriteGreen(t->text, v); });
}

std::vector<std::string> UiManager::OpenPopups() const {
  std::vector<std::string> out;
  // Direct children only, in sibling order; whatever has no PopUpBase is passed over.
  for (Transform* t : transform().children())
    if (auto* p = t->gameObject()->GetComponent<PopUpBase>(); p && p->IsOpen()) out.push_back(t->gameObject()->name);
  return out;
}

void UiManager::DumpState(nlohmann::json& out) const {
  out["play"] = static_cast<bool>(play);
  // activeSelf tells each piece's own switch, whatever the state of its parents, and a piece that
  // is not there reads false.
  out["hudShown"] = play && play->gameObject()->activeSelf();
  out["homeShown"] = home && home->gameObject()->activeSelf();
  out["doorShown"] = door && door->gameObject()->activeSelf();
  out["popups"] = OpenPopups();
}
