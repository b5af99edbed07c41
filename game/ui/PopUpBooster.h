#pragma once
// The booster popup, opened when an open map is chosen outside the tutorial: it counts five
// seconds down to the start of the run and offers a speed and a shield booster for coins. Back,
// the end of the countdown, or buying both boosters starts the run (play state Play, the
// break-time clock from zero).
//
//   countdown line: "Game will start in <color=red>00:05<color=white> second" ... 00:01, then 00:00
//   a booster the balance cannot pay is silently refused; the coin text reads "$ N" at opening and
//   the bare balance after a purchase.
#include "engine/scene/GameObject.h"
#include "game/ui/PopUpBase.h"

class Text;
class Button;

class PopUpBooster : public PopUpBase {
 public:
  Ref<Text> txtCoin;
  Ref<Text> txtStartGame;
  Ref<Button> btnBack;
  Ref<Button> btnSpeed, btnShield;
  int priceSpeed = 100;   ///< coins
  int priceShield = 150;  ///< coins
  float countdown = 5;    ///< seconds before the run starts on its own

  static PopUpBooster* Build(Transform* canvas, int priceSpeed, int priceShield);

  void Start() override;
  void Init();
  void OnClickBuySpeed();
  void OnClickBuyShield();
  void OnClickBack();

  /// The countdown line for a number of whole seconds left.
  static std::string CountdownLine(int seconds);

  void DumpState(nlohmann::json& out) const override;

 private:
  Routine CountDown(float d);
  void Buy(bool speed);
  // Greys out the price of a booster the balance cannot pay for.
  void ShowAffordable();
  Coroutine countdown_;
};
