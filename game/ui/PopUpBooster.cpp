/*
 * Sells the two boosters before a run while a countdown runs toward the start. Build lays the
 * popup out, Init opens it and starts the countdown, and Buy charges the coins and hands the
 * booster to the player. The last countdown step, the back button and the purchase of the second
 * booster meet in OnClickBack, which stops the countdown, closes the popup and sets play going.
 * Whether a booster is still for sale is kept in the active flag of its price button, which Buy
 * and DumpState read and Init sets again.
 */
#include "game/ui/PopUpBooster.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"

namespace {
// One booster's card: picture, name, what it does, and the price button over a "ready" mark that
// shows once the button has gone.
Button* BoosterCard(Transform* panel, const char* name, const char* icon, const char* title, const char* what, int price, float x) {
  using namespace UiKit;
  GameObject* card = Node(name, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 20}, {400, 440});
  Picture(card, "ui_card", Color::Hex(0xfff1d6), true);
  Transform* c = &card->transform();
  Picture(Node("Glow", c, {0.5f, 1}, {0.5f, 0.5f}, {0, -110}, {260, 260}), "ui_glow", Color::Hex(0xffd36a));
  Picture(Node("Icon", c, {0.5f, 1}, {0.5f, 0.5f}, {0, -110}, {170, 170}), icon)->preserveAspect = true;
  Label("Name", c, title, 54, {0.5f, 1}, {0.5f, 0.5f}, {0, -228}, {380, 70}, Color::Hex(Palette::kText));
  Label("What", c, what, 36, {0.5f, 1}, {0.5f, 0.5f}, {0, -284}, {380, 50}, Color::Hex(0x7a6a90));
  // Same anchor and offset as the price button made below, and 90 high against its 110, so the
  // button hides the mark until Buy switches the button off.
  GameObject* ready = Node("Ready", c, {0.5f, 0}, {0.5f, 0.5f}, {0, 70}, {300, 90});
  Picture(Node("Icon", &ready->transform(), {0, 0.5f}, {0.5f, 0.5f}, {40, 0}, {64, 64}), "icon_check", Color::Hex(Palette::kGreen));
  Label("Caption", &ready->transform(), "READY!", 50, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 4}, {220, 80}, Color::Hex(Palette::kGreen));
  return TextButton("Buy", c, std::to_string(price), Palette::kGreen, {0.5f, 0}, {0, 70}, {300, 110}, 56, "icon_coin");
}
}  // namespace

PopUpBooster* PopUpBooster::Build(Transform* canvas, int priceSpeed, int priceShield) {
  using namespace UiKit;
  auto* p = NewPopUp<PopUpBooster>("PopUpBooster", canvas);
  // The prices are kept for Buy and also printed on the cards, so the label and the charge come
  // from the same numbers.
  p->priceSpeed = priceSpeed;
  p->priceShield = priceShield;
  Transform* panel = p->Frame({960, 860}, "BOOSTERS", Palette::kBlue);
  GameObject* pill = Node("Coins", panel, {1, 1}, {1, 0.5f}, {-70, -150}, {300, 92});
  Picture(pill, "ui_pill", Color::Hex(0x2a1e5c, 0.9f), true);
  Picture(Node("Icon", &pill->transform(), {0, 0.5f}, {0.5f, 0.5f}, {48, 0}, {76, 76}), "icon_coin");
  p->txtCoin = Label("TxtCoin", &pill->transform(), "", 50, {0, 0.5f}, {0, 0.5f}, {96, 4}, {196, 80}, Color::Hex(Palette::kYellow),
                     TextAnchor::MiddleLeft);
  // Cards are 400 wide, so centres at -215 and 215 span -415 to -15 and 15 to 415: a gap of 30
  // between them, inside the panel's half width of 480.
  p->btnSpeed = BoosterCard(panel, "Speed", "icon_speed_boost", "SPEED", "Run 1.5x faster", priceSpeed, -215);
  p->btnShield = BoosterCard(panel, "Shield", "icon_shield_boost", "SHIELD", "Blocks one hit", priceShield, 215);
  GameObject* strip = Node("Countdown", panel, {0.5f, 0}, {0.5f, 0.5f}, {0, 190}, {840, 86});
  Picture(strip, "ui_pill", Color::Hex(0x2a1e5c, 0.9f), true);
  p->txtStartGame = Label("TxtStartGame", &strip->transform(), "", 44, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {820, 80});
  p->btnBack = TextButton("BtnBack", panel, "PLAY", Palette::kGreen, {0.5f, 0}, {0, 30}, {440, 140}, 66, "icon_play");
  return p;
}

// Bound here and not in Init, which runs at each opening and would add the handlers again; one tap
// would then call Buy more than once.
void PopUpBooster::Start() {
  if (btnBack) btnBack->onClick.Add(this, &PopUpBooster::OnClickBack);
  if (btnSpeed) btnSpeed->onClick.Add(this, &PopUpBooster::OnClickBuySpeed);
  if (btnShield) btnShield->onClick.Add(this, &PopUpBooster::OnClickBuyShield);
}

// The "00:0" is fixed, so the line holds for 0 to 9 seconds; 10 would read 00:010. A longer
// countdown needs another format.
std::string PopUpBooster::CountdownLine(int seconds) {
  return "Game will start in <color=red>00:0" + std::to_string(seconds) + "<color=white> second";
}

void PopUpBooster::Init() {
  Open();
  ScreenAds::ShowMRec();
  GameManager* gm = GameManager::ins();
  // Without a GameManager or its data the balance shows as 0, and ShowAffordable counts it as 0
  // too.
  if (txtCoin) txtCoin->text = "$ " + std::to_string(gm && gm->dataGame ? gm->DataPlayer().coin : 0);
  // Both boosters are for sale again at each opening, whatever was bought the last time.
  if (btnSpeed) btnSpeed->gameObject()->SetActive(true);
  if (btnShield) btnShield->gameObject()->SetActive(true);
  ShowAffordable();
  // A countdown left from an earlier opening would run beside the new one and start the run too
  // early.
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(CountDown(countdown));
}

Routine PopUpBooster::CountDown(float d) {
  float remaining = d;
  while (remaining > 0) {
    // Rounded up, so a part of a second still shows as a whole one: 4.5 reads 5, 4, 3, 2, 1 and
    // takes five waits of a second, not four and a half.
    if (txtStartGame) txtStartGame->text = CountdownLine(static_cast<int>(std::ceil(remaining)));
    co_await WaitForSeconds(1);
    AudioManager::Sfx(AudioManager::SFX_TIME_COUNT);
    remaining -= 1;
  }
  if (txtStartGame) txtStartGame->text = "Game will start in <color=red>00:00<color=white> second";
  // Must stay the last step: OnClickBack stops this same coroutine and switches the popup off.
  OnClickBack();
}

void PopUpBooster::OnClickBuySpeed() { Buy(true); }
void PopUpBooster::OnClickBuyShield() { Buy(false); }

// Refusals leave before anything is changed: booster already bought, no game data, too few coins.
// A balance equal to the price is enough, so 100 coins buy a booster priced 100 and leave 0.
void PopUpBooster::Buy(bool speed) {
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  Button* mine = speed ? btnSpeed.get() : btnShield.get();
  Button* other = speed ? btnShield.get() : btnSpeed.get();
  // A booster already bought is not sold twice.
  if (mine && !mine->gameObject()->activeSelf()) return;
  GameManager* gm = GameManager::ins();
  if (!gm || !gm->dataGame) return;
  int price = speed ? priceSpeed : priceShield;
  if (gm->DataPlayer().coin < price) return;
  gm->dataGame->UpdateCoin(price, false);
  if (txtCoin) txtCoin->text = std::to_string(gm->DataPlayer().coin);
  PlayerManager* player = gm->Player();
  if (speed) {
    // The flag is set even when there is no player to boost at this moment. PopUpLose clears both
    // flags when a run is lost.
    gm->isSpeed = true;
    if (player) player->BoosterSpeed();
  } else {
    gm->isShield = true;
    if (player) player->BoosterShield();
  }
  if (mine) mine->gameObject()->SetActive(false);
  // The balance has dropped, so the other booster may be out of reach now: with 200 coins, buying
  // speed at 100 leaves 100 and greys out a shield at 150.
  ShowAffordable();
  // While the other booster is still offered the popup stays and the countdown goes on. A missing
  // button counts as sold.
  if (other && other->gameObject()->activeSelf()) return;
  OnClickBack();
  ScreenAds::ShowInterstitialAd(true);
}

void PopUpBooster::ShowAffordable() {
  GameManager* gm = GameManager::ins();
  const int coin = gm && gm->dataGame ? gm->DataPlayer().coin : 0;
  for (auto [button, price] : {std::pair{btnSpeed.get(), priceSpeed}, std::pair{btnShield.get(), priceShield}}) {
    if (!button) continue;
    // A booster the balance cannot pay for stands greyed out and takes no press.
    const bool affordable = coin >= price;
    button->interactable = affordable;
    if (auto* face = button->GetComponent<Image>()) face->color = Color::Hex(affordable ? UiKit::Palette::kGreen : 0x9a94a8);
  }
}

// Reached from the back button, the countdown and Buy, so stopping the countdown comes first;
// otherwise it would call this again after the run had begun.
void PopUpBooster::OnClickBack() {
  StopCoroutine(countdown_);
  GameManager* gm = GameManager::ins();
  if (gm && gm->ui && gm->ui->play) gm->ui->play->ResetTime();
  Close();
  // Switches the popup off at once rather than at the end of Close's shrink, so IsOpen is already
  // false when play starts.
  gameObject()->SetActive(false);
  if (gm) gm->ChangeStatePlay(EStateGamePlay::Play);
}

void PopUpBooster::DumpState(nlohmann::json& out) const {
  PopUpBase::DumpState(out);
  out["txtCoin"] = txtCoin ? txtCoin->text : "";
  out["txtStartGame"] = txtStartGame ? txtStartGame->text : "";
  // Reads the button's own flag, so the answer holds its last value while the popup itself is off.
  out["speedOffered"] = btnSpeed && btnSpeed->gameObject()->activeSelf();
  out["shieldOffered"] = btnShield && btnShield->gameObject()->activeSelf();
  out["countingDown"] = countdown_.IsRunning();
}
