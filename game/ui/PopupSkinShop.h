#pragma once
// The skin shop: a popup listing every skin of the catalogue, each bought with coins or claimed by
// watching a rewarded ad. Selecting an entry shows the character in that skin in a preview that
// drops into place, idles and now and then turns round; an owned skin can be put to use. The owned
// skins and the one in use are the record's listSkin and CurrentSkin.
//
//   Initialize (each opening): Open, the balance shows 0 for 1 s then counts up over 1 s; the first
//     opening of a launch builds the list, later ones keep the selection and the preview.
//   a coin skin: the balance B pays the price P when B >= P (the balance counts from B to B - P);
//     else only the line "Not enough money to purchase this skin."
//   an ad skin: a rewarded ad; the skin is granted once the ad has gone with its reward earned.
//
// A purchase or a reward completes for the entry that started it, even when another entry has
// been selected since; a skin is granted at most once and an owned skin is never charged for.
// UseCurrentSkin only wears an owned skin. A stored CurrentSkin the catalogue does not list is
// logged ("Skin <name> not found in SkinPoolSO.") and the first entry is previewed without a tick.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/time/Routine.h"
#include "game/core/SkinConfig.h"
#include "game/ui/PopUpBase.h"

class Button;
class Image;
class Text;
class ShopItem;
class SkeletonGraphic;

class PopupSkinShop : public PopUpBase {
 public:
  SkinPoolSO skinPoolSO;
  Ref<GameObject> shopItemParent;
  ::SkinConfig currentSkin;
  Template shopItemTemplate;  ///< the entry template
  Ref<SkeletonGraphic> skeleton;
  std::string defaultAnimationName = "Idle1";
  Ref<GameObject> sideView;
  Ref<Button> buyButton;
  Ref<Image> adsIcon, moneyIcon;
  Ref<Text> priceText;
  Ref<GameObject> fallingPoint;  ///< its local position is where the preview drops from
  Ref<Button> useButton;
  Vector3 sideImageOriginalPos;
  Ref<ShopItem> currentShopItem;
  Ref<ShopItem> shopItemUsed;
  Ref<Text> txtCoin;
  bool isInitialized = false;

  static constexpr float kDropTime = 0.1f;  ///< seconds of the preview's drop
  static constexpr float kTurnEvery = 3.0f; ///< seconds between the preview's turns
  static constexpr float kTurnTime = 0.35f; ///< seconds of one turn

  /// Builds the shop under the canvas, switched off, with `pool` as its catalogue.
  static PopupSkinShop* Build(Transform* canvas, const SkinPoolSO& pool);

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  void Initialize();
  void BuyCurrentItem();
  void UseCurrentSkin();
  void ProcressPurchase(ShopItem* shopItem);
  void OnPurchaseCompleted(ShopItem* shopItem);
  void UpdateSideView();
  void ToggleBuyButton(bool isClaimedByAds, bool isOwned);
  /// What a tap on an entry does: it becomes the selection and the preview shows its skin.
  void SelectItem(ShopItem* shopItem);

  /// The entries, in catalogue order.
  const std::vector<Ref<ShopItem>>& Items() const { return items_; }
  ShopItem* Item(const std::string& skinName) const;

  void DumpState(nlohmann::json& out) const override;

 private:
  Routine TurnPreview();
  bool Owns(const std::string& skinName) const;
  /// The use button and the "wearing" line for the selected entry.
  void SyncUseButton();
  std::vector<Ref<ShopItem>> items_;
  Ref<GameObject> wearing_;
  bool initializing_ = false;
};
