#pragma once
// One entry of the skin shop: the skin's icon on a card, a padlock with the price (coins, or the
// ad badge) while the skin is not owned, and a tick on the skin in use. Selecting the entry gives
// it the warm card and a pop of its scale (its TweenAnimationConfig); deselecting only gives the
// card back, the scale is left to the pop.
#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/SkinConfig.h"

class Button;
class Image;
class Text;

class ShopItem : public Component {
 public:
  Ref<Image> skinDisplay;
  Ref<Image> lockImage;  ///< the padlock; its object (with the price tag) shows while not owned
  Ref<Button> button;
  Ref<Image> backgroundImage;
  std::string selectedBackgroundSprite = "shop_slot_selected";
  std::string deselectedBackgroundSprite = "shop_slot";
  TweenAnimationConfig animConfig;
  Ref<GameObject> tickIcon;
  ::SkinConfig SkinConfig;
  bool isScaling = false;  ///< a selection tween is running

  /// The template every entry is made from (the shop's scene data).
  static Template EntryTemplate();

  /// Stores the skin, shows its icon and its price tag, and binds the entry's button to `onClicked`.
  void SetUp(const ::SkinConfig& skinConfig, std::function<void()> onClicked);
  void SetLock(bool isLocked);
  void Select();
  void Deselect();
  void Use(bool isUsed);

  bool IsLocked() const;
  bool IsUsed() const;

  void DumpState(nlohmann::json& out) const override;

 private:
  Ref<Image> priceIcon_;
  Ref<Text> priceText_;
};
