#pragma once
// The break-time popup: it pauses a long run, asks for an interstitial without the time cap 2 s
// after opening and resumes play 0.5 s later (whether an ad showed or not), restarting the HUD's
// break-time clock. Its next button resumes at once; OnNext runs once per opening and cancels the
// steps still pending.
#include "game/ui/PopUpBase.h"

class Button;

class PopUpBreakTime : public PopUpBase {
 public:
  Ref<Button> btnNext;

  static PopUpBreakTime* Build(Transform* canvas);

  void Init();
  void DelayNext();
  void OnNext();

 private:
  bool pending_ = false;  // opened and not yet resumed
};
