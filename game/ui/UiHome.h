#pragma once
// The home screen: the coin balance, a horizontally scrolled list with one card per catalogue
// map, a notice box for taps on locked maps (it hides itself after a few seconds), and the
// settings, rating, spin and shop buttons. Shown and hidden by UiManager::SwitchScene.
//
// The list is built once, before the screen's first frame, in catalogue order (entry k shows map
// k); the tutorial map's card is hidden once the tutorial is done. Each showing refreshes the
// balance and scrolls to the map before the newest open one.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/ui/UiKit.h"

class Text;
class Button;
class RectTransform;
class ScrollRect;
class ItemHome;

class UiHome : public Component {
 public:
  Ref<Text> txtCoin;
  std::vector<Ref<ItemHome>> listItemHome;
  Template itemTemplate;  ///< the entry template
  Ref<GameObject> content;
  Ref<Button> setting, spin, shop, rate;
  Ref<RectTransform> contenScroll;
  Ref<ScrollRect> scrollRect;
  Ref<Text> txtNoti;
  Ref<GameObject> objTextLock;
  Ref<ItemHome> itemTutorial;

  /// Builds the home screen under the canvas, switched off.
  static UiHome* Build(Transform* canvas);

  void OnEnable() override;
  /// A notice still showing goes with the screen.
  void OnDisable() override;
  void Start() override;
  /// Keeps the foot of the screen clear of a banner, and the hint out from under the notice.
  void Update() override;

  void OnClickSetting();
  void OnClickSpin();
  void OnClickShop();
  void OnClickRate();
  /// Puts the item's pivot on the horizontal origin of the list's viewport.
  void ScrollToV2(Transform* item);
  /// Scrolls by the list's normalised position so the item sits at the viewport's left edge.
  void ScrollTo(RectTransform* item);
  void SetTextLock(const std::string& txt);

  /// The card of a map; null when none shows it.
  ItemHome* Entry(int idMap) const;

  /// Shows the record's balance (a purchase in a popup over the screen changes it).
  void WriteCoin();

  void DumpState(nlohmann::json& out) const override;

 private:
  UiKit::FootLift footLift_{true};
  Ref<GameObject> hint_;
};
