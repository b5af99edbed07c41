/*
 * Lays out the win popup and runs its sequence from the opening to the return home. Init shuts the
 * tap gate isBlock and sets off two chains that run side by side: the coroutine started by
 * AnimMoney, which moves the pooled coins and ends by scheduling DelayMoney, and a timer for
 * DelayCoin, which pays. DelayMoney opens the gate, and OnClickTapToContinue shuts it again and
 * hands the game back to the home scene. The excess belongs to the HUD: the popup reads it for the
 * yellow count and collects it when paying.
 */
#include "game/ui/PopUpWin.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"

PopUpWin* PopUpWin::Build(Transform* canvas) {
  using namespace UiKit;
  auto* p = NewPopUp<PopUpWin>("PopUpWin", canvas);
  Transform* panel = p->Frame({960, 920}, "VICTORY!", Palette::kGreen);

  Picture(Node("Glow", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {560, 560}), "door_flash_win");
  Picture(Node("Chest", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {420, 368}), "ui_chest")->preserveAspect = true;

  // The balance the coins fly to, over the treasure's glow, with what it is.
  GameObject* have = Node("Balance", panel, {0.5f, 1}, {0.5f, 0.5f}, {0, -150}, {620, 100});
  Picture(have, "ui_pill", Color::Hex(0xfffaf0), true);
  Text* haveLabel = Label("HaveLabel", &have->transform(), "YOUR COINS", 34, {0, 0.5f}, {0, 0.5f}, {34, 4}, {226, 80},
                          Color::Hex(Palette::kText), TextAnchor::MiddleLeft);
  haveLabel->wrap = false;
  FitText(haveLabel);
  // The icon is also the target of the flight: CoinBurst moves the coins to its position.
  p->posEnd = Picture(Node("CoinIcon", &have->transform(), {0, 0.5f}, {0.5f, 0.5f}, {314, 0}, {86, 86}), "icon_coin");
  // Starts empty, which Awake takes as the sign that no balance has been written yet.
  p->txtCoinHave = Label("TxtCoinHave", &have->transform(), "", 56, {0, 0.5f}, {0, 0.5f}, {368, 4}, {240, 90},
                         Color::Hex(Palette::kText), TextAnchor::MiddleLeft);

  // The burst's centre: the coins are made under it.
  p->pos = Picture(Node("Pos", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {10, 10}), "", Color(0, 0, 0, 0));
  // What is paid: the coins sold above the map's target, and the two numbers that make it.
  Text* bonus = Label("Bonus", panel, "PAID: THE COINS SOLD ABOVE THE TARGET", 36, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160},
                      {760, 56}, Color::Hex(Palette::kText));
  bonus->wrap = false;
  FitText(bonus);
  GameObject* amount = Node("Excess", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -235}, {420, 100});
  Picture(amount, "ui_pill", Color::Hex(0x2a1e5c, 0.92f), true);
  p->txtCoinCurrent = Label("TxtCoinCurrent", &amount->transform(), "", 66, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {400, 96});
  p->txtSold = Label("TxtSold", panel, "", 32, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -310}, {860, 48}, Color::Hex(0x6a5a85));

  // "Tap to continue" on a dark pill: white on it reads clearly over the paper.
  GameObject* next = Node("ImgNext", panel, {0.5f, 0}, {0.5f, 0.5f}, {0, 62}, {560, 84});
  p->imgNext = Picture(next, "ui_pill", Color::Hex(0x2e7d3c), true);
  Label("Caption", &next->transform(), "TAP TO CONTINUE", 44, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {520, 80}, Color::white(),
        TextAnchor::MiddleCenter, false);
  // Hidden until DelayMoney shows it together with the opening of the tap gate.
  next->SetActive(false);

  // Anywhere on the screen continues, once the coins have landed.
  GameObject* tap = Stretched("BtnTapToContinue", &p->gameObject()->transform());
  Picture(tap, "", Color(0, 0, 0, 0), false, true);
  p->btnTapToContinue = tap->AddComponent<Button>();
  p->btnTapToContinue->pressedScale = 1;

  // The coins are 84 units wide, close to the 86 of the icon they land on.
  p->coinTemplate = Template("WinCoin", [](Transform* parent) {
    GameObject* c = UiKit::Node("Coin", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
    UiKit::Picture(c, "icon_coin");
    return c;
  });
  return p;
}

void PopUpWin::Awake() {
  GameManager* gm = GameManager::ins();
  if (txtCoinHave && txtCoinHave->text.empty() && gm && gm->dataGame)
    txtCoinHave->text = "<color=green>$ " + std::to_string(gm->DataPlayer().coin) + "</color>";
}

void PopUpWin::Start() {
  if (btnTapToContinue) btnTapToContinue->onClick.Add(this, &PopUpWin::OnClickTapToContinue);
}

// Serves the yellow count only; the amount really paid comes from PayExcess in DelayCoin. Gives 0
// when there is no HUD to ask.
int PopUpWin::Excess() const {
  GameManager* gm = GameManager::ins();
  return gm && gm->ui && gm->ui->play ? gm->ui->play->CointExcessInMap() : 0;
}

void PopUpWin::Init() {
  Open();
  ScreenAds::ShowInterstitialAd(true);
  if (objectPool.empty() && pos && coinTemplate) {
    for (int i = 0; i < poolSize; ++i) {
      GameObject* c = coinTemplate.Instantiate(&pos->transform());
      if (!c) continue;
      // Read while the fresh coin has not moved yet; DelayMoney puts the whole pool back here.
      posBegin = c->transform().position();
      c->SetActive(false);
      objectPool.push_back(c);
    }
  }
  ScreenAds::ShowMRec();
  if (imgNext) imgNext->gameObject()->SetActive(false);
  // The pulse loops without end, so one left from an earlier opening has to be stopped by hand.
  hintPulse_.Kill();
  isBlock = false;
  AudioManager::Sfx(AudioManager::SFX_WIN);
  TweenTextNumbers(txtCoinCurrent, 0, static_cast<float>(Excess()), 1, false);
  if (txtSold) {
    GameManager* gm = GameManager::ins();
    UiPlay* hud = gm && gm->ui ? gm->ui->play.get() : nullptr;
    txtSold->text = hud ? "sold " + std::to_string(hud->CoinCurrent()) + ", target " + std::to_string(hud->CoinNeed()) : "";
  }
  AnimMoney();
  // Runs beside the burst, which ends at 0.5 + 10 x 0.1 + 0.7 = 2.2 s, so the pay-out comes before
  // taps are accepted. That margin hangs on poolSize: with 7 coins DelayMoney would come at 1.9 s,
  // ahead of the pay-out.
  Invoke(&PopUpWin::DelayCoin, 2.0f);
}

void PopUpWin::AnimMoney() {
  // Stops a burst still running, so that two of them never steer the same coins.
  StopCoroutine(burst_);
  burst_ = StartCoroutine(CoinBurst());
}

Routine PopUpWin::CoinBurst() {
  if (!pos) co_return;
  Vector3 c = pos->transform().position();
  for (auto& coin : objectPool) {
    if (!coin) continue;
    // Up to 50 units to either side on both axes, so the coins scatter over a square around the
    // centre.
    float dx = Random::Range(-50.f, 50.f), dy = Random::Range(-50.f, 50.f);
    Tweens::Move(coin->transform(), {c.x + dx, c.y + dy, c.z}, 0.5f).SetEase(Ease::Linear);
    coin->SetActive(true);
  }
  co_await WaitForSeconds(0.5f);
  for (auto& coin : objectPool) {
    if (coin && posEnd) Tweens::Move(coin->transform(), posEnd->transform().position(), 0.7f).SetEase(Ease::Linear);
    // The wait stands outside the test, so a missing coin still takes its 0.1 s and the length of
    // the burst depends only on the pool's size.
    co_await WaitForSeconds(0.1f);
  }
  Invoke(&PopUpWin::DelayMoney, 0.7f);
}

void PopUpWin::DelayCoin() {
  GameManager* gm = GameManager::ins();
  if (!gm || !gm->dataGame) return;
  // Read before UpdateCoin changes it, because the count starts from the old balance: with 200 in
  // the purse and an excess of 30 the line runs from 200 to 230. The count is display only; the
  // purse is updated at once, so a tap during the count loses nothing.
  int b = gm->DataPlayer().coin;
  // The HUD hands the excess over once per run, so a second call pays nothing.
  int e = gm->ui && gm->ui->play ? gm->ui->play->PayExcess() : 0;
  TweenTextNumbers(txtCoinHave, static_cast<float>(b), static_cast<float>(b) + static_cast<float>(e), 1, true);
  gm->dataGame->UpdateCoin(e, true);
  gm->dataGame->WinMap(gm->indexMap);
}

void PopUpWin::DelayMoney() {
  for (auto& coin : objectPool) {
    if (!coin) continue;
    // The moves are ended first, or one still running could carry the coin away from its starting
    // place again.
    Tweens::Kill(coin.get());
    coin->transform().SetPosition(posBegin);
    coin->SetActive(false);
  }
  if (imgNext) {
    imgNext->gameObject()->SetActive(true);
    Transform& t = imgNext->transform();
    // Back to full size before the pulse, which swings between the scale it finds and 1.08.
    t.localScale = {1, 1, 1};
    hintPulse_ = Tweens::Scale(t, 1.08f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  isBlock = true;
}

void PopUpWin::OnClickTapToContinue() {
  if (!isBlock) return;
  // Shut at once, so a second tap cannot run the return home twice.
  isBlock = false;
  if (Prefs::GetInt(kKeyOpenGame) == 0) {
    Prefs::SetInt(kKeyOpenGame, 1);
    Prefs::Save();
  }
  Close();
  GameManager* gm = GameManager::ins();
  if (gm) {
    gm->eStateScene = EStateScene::SceneHome;
    gm->ChangeStatePlay(EStateGamePlay::Ready);
    gm->DespawnMap();
    if (gm->ui) gm->ui->SwitchScene(EStateScene::SceneHome);
  }
  gameObject()->SetActive(false);
}

// Hides coins caught in mid-flight when the popup is switched off; the next burst shows them
// again.
void PopUpWin::OnDisable() {
  for (auto& coin : objectPool)
    if (coin) coin->SetActive(false);
}

Tween PopUpWin::TweenTextNumbers(Text* text, float currentNumber, float score, float duration, bool isGreen) {
  // The flag is captured by value because the writer goes on being called after this function has
  // returned.
  return UiManager::TweenTextCount(text, currentNumber, score, duration, [isGreen](Text* t, float v) {
    t->text = std::string(isGreen ? "<color=green>$ " : "<color=yellow>$ ") + UiManager::WholeNumber(v) + "</color>";
  });
}

void PopUpWin::DumpState(nlohmann::json& out) const {
  PopUpBase::DumpState(out);
  out["isBlock"] = isBlock;
  out["pool"] = static_cast<int>(objectPool.size());
  out["txtCoinCurrent"] = txtCoinCurrent ? txtCoinCurrent->text : "";
  out["txtCoinHave"] = txtCoinHave ? txtCoinHave->text : "";
}
