#pragma once
// The revive popup: for three seconds it offers to continue the run for a rewarded ad.
//
//   countdown: "3", "2", "1" a second apart (a tick each second), then "0": the offer ends and the
//              lose door closes (the lose popup follows 1.5 s later).
//   continue:  stops the countdown at once and asks for the rewarded ad; the reward stands the
//              player up where it fell and play goes on. No ad system, an ad that cannot be shown,
//              or one closed without the reward lead to the lose door, as "no thanks" does.
//   no thanks: a capped interstitial, then the lose door at once.
#include "game/ui/PopUpBase.h"

class Button;
class Text;

class PopUpRevive : public PopUpBase {
 public:
  Ref<Button> btnContinue, btnNothank;
  Ref<Text> txtCountTime;
  bool isReTime = false;  ///< the offer is open; set each time the popup is switched on
  float countdown = 3;    ///< seconds the offer lasts

  static PopUpRevive* Build(Transform* canvas);

  void OnEnable() override;
  void Start() override;
  void Init();
  void OnClickContinue();
  void OnClickNothank();

  void DumpState(nlohmann::json& out) const override;

 private:
  Routine CountDown(float d);
  void OnReward();
  void OnNoReward();
  void ToLoseDoor();
  Coroutine countdown_;
  bool waitingAd_ = false;
};
