#pragma once
// The rating popup: asks the player to rate the game; yes opens the game's store page (a setting)
// through the platform's URL opener, no closes it with a capped interstitial. Its two buttons are
// bound at the first opening only.
#include <string>

#include "game/ui/PopUpBase.h"

class Button;

class PopUpRating : public PopUpBase {
 public:
  Ref<Button> btnYes, btnNo;
  std::string storePage;  ///< the store page address (settings)

  static PopUpRating* Build(Transform* canvas, const std::string& storePage);

  void Init();
  void ClosePopUp();
  void Submit();

 private:
  bool bound_ = false;
};
