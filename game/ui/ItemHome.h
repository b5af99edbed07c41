#pragma once
// One map's card on the home screen: its picture, its name and the lock overlay. An entry is open
// when its lock overlay is hidden; a won map looks like an open one. The card refreshes its lock
// each time it is shown. Tapping an open card starts a run on the map; tapping a locked one shows
// the home screen's notice ("Complete Previous Map", or "Map Coming Soon").
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

class Button;
class Image;
class Text;

class ItemHome : public Component {
 public:
  Ref<Button> btn;
  Ref<Image> img;      ///< the map's picture
  Ref<Image> imglock;  ///< the lock overlay
  Ref<Text> txtName;   ///< the map's number and name
  int idMap = 0;

  /// The template every card is made from (the scene data of the home screen's list).
  static Template EntryTemplate();

  void Init(int IdMap);
  void OnEnable() override;
  void Start() override;
  void UpdateUI();
  void OnClick();
  bool IsOpen() const;

  void DumpState(nlohmann::json& out) const override;
};
