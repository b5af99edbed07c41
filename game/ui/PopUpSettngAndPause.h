#pragma once
// The settings popup (from the home screen: music, sound and vibration switches, the player's
// name) and the pause popup (from the HUD: the same switches, resume and home), one popup with
// two layouts chosen by Init.
//
// The switches live in the preferences store: "Music" 2 on / 3 off, "Sound" 4 on / 5 off, written
// as 2 and 4 the first time the popup opens on a device; the values double as indices into listImg.
// The name field is filled from the stored name at each opening and holds at most 10 characters
// (code points); submitting an empty field keeps the stored name. The text is stored as typed and
// always shown literally, never as rich text.
#include <vector>

#include "engine/render/Sprite.h"
#include "game/core/DataGame.h"
#include "game/core/GameStates.h"
#include "game/ui/PopUpBase.h"

class Button;
class Image;
class InputField;

class PopUpSettngAndPause : public PopUpBase {
 public:
  Ref<Button> btnVib, btnMusic, btnSound;
  Ref<Button> btnBack;
  Ref<Button> btnResume, btnHome;
  Ref<Image> imgVib, imgMusic, imgSound;
  std::vector<const Sprite*> listImg;     ///< 2 music on, 3 music off, 4 sound on, 5 sound off
  Ref<InputField> inputField;
  std::vector<const Sprite*> listSprite;  ///< the frame: 0 settings, 1 pause
  Ref<Image> imgBorder;
  Ref<GameObject> imgSumit;               ///< the name-submit control
  static constexpr int kNameLimit = DataGame::kNameLimit;

  static PopUpSettngAndPause* Build(Transform* canvas);

  void Start() override;
  void Init(EStateScene eStateScene);
  void OnVib();
  void OnMusic();
  void OnSound();
  void Back();
  void Submit();
  void OnClickBack();
  void OnClickResume();
  void OnClickHome();

  void DumpState(nlohmann::json& out) const override;

 private:
  void SetIcon(Image* img, int index);
  void FillName();
  EStateScene layout_ = EStateScene::PopUpSetting;
};
