#pragma once
// The lose popup, behind the lose door: it ends a lost run; continue returns to the home screen.
#include "game/ui/PopUpBase.h"

class Button;

class PopUpLose : public PopUpBase {
 public:
  Ref<Button> btnContinue;

  static PopUpLose* Build(Transform* canvas);

  void Start() override;
  void Init();
  void OnClickContinue();
};
