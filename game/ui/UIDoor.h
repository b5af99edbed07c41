#pragma once
// The door transition before the win and lose popups: each time the door is switched on, its two
// halves slide in from beyond the bottom and top edges of the screen and bounce shut, the door
// sound plays, and a banner with a caption pops up over the seam (a win or a loss, by SetDoor).
//
// The halves' resting places are read from where they stand each time the door is switched on;
// switching the door off mid-slide puts them back there first, so the next slide ends in place.
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"

class Image;

class UIDoor : public Component {
 public:
  const Sprite* spriteTrue = nullptr;       ///< banner of a win
  const Sprite* spriteTxtTrue = nullptr;    ///< caption of a win
  const Sprite* spriteFalse = nullptr;      ///< banner of a loss
  const Sprite* spriteTxtFalse = nullptr;   ///< caption of a loss
  Ref<Image> imgFlash, imgTxt;
  Ref<GameObject> objUp, objDown;
  float duration = 0.7f;  ///< seconds each half takes to slide shut
  float minY = 0, maxY = 0;
  Vector3 curPosUp, curPosDown;

  /// Builds the door over the whole canvas, switched off.
  static UIDoor* Build(Transform* canvas);

  /// Shows the win (true) or loss (false) banner and switches the door on; a door already on only
  /// swaps the banner.
  void SetDoor(bool value);

  void OnEnable() override;
  void OnDisable() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  bool win_ = true;
};
