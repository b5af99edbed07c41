#pragma once
// The win popup: a burst of coins flies from the treasure to the balance while the coins sold
// beyond the map's target count up in yellow; 2 s after opening exactly that excess is paid into
// the purse, the map is marked won and the next one unlocked; from 2.2 s a tap returns home.
//
//   0 s    open, capped interstitial, MREC, win sound, yellow "$ 0" (counts to the excess 1-2 s)
//   0-2.2  ten pooled coins burst out (0.5 s), then fly one by one to the balance
//   2 s    DelayCoin: the green balance counts B -> B + excess (3-4 s); coins paid; WinMap
//   2.2 s  DelayMoney: coins back in the pool, the tap hint shows, taps accepted
// The ten coins are made at the first opening and reused afterwards.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/ui/PopUpBase.h"

class Text;
class Button;
class Image;

class PopUpWin : public PopUpBase {
 public:
  Ref<Text> txtCoinCurrent;
  Ref<Text> txtSold;  ///< what the pay-out is made of: the coins sold and the target
  Ref<Text> txtCoinHave;
  Ref<Button> btnTapToContinue;
  Ref<Image> pos, posEnd;
  Template coinTemplate;
  Ref<Image> imgNext;
  Vector3 posBegin;
  bool isBlock = false;  ///< true while a tap is accepted
  std::vector<Ref<GameObject>> objectPool;
  int poolSize = 10;

  /// The preferences key that lets interstitials begin after the first win has been left.
  static constexpr const char* kKeyOpenGame = "openGame";

  static PopUpWin* Build(Transform* canvas);

  /// At the first opening the balance line starts from the balance; later openings keep what it
  /// last showed until the pay-out.
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void Init();
  void DelayCoin();
  void DelayMoney();
  void AnimMoney();
  void OnClickTapToContinue();

  /// Writes "<color=green>$ N</color>" (or yellow) and counts N from currentNumber to score over
  /// `duration`, after a first `duration` of showing the start.
  static Tween TweenTextNumbers(Text* text, float currentNumber, float score, float duration, bool isGreen);

  void DumpState(nlohmann::json& out) const override;

 private:
  Routine CoinBurst();
  int Excess() const;
  Coroutine burst_;
  Tween hintPulse_;
};
