/*
 * Builds a shop card and keeps its locked and used states in the scene objects themselves, reading
 * them back from whether the padlock and the tick are active. The template wires up the
 * references, SetUp fills in one skin, and the later state calls each change their own part of the
 * card. A flag keeps selection pops from overlapping.
 */
#include "game/ui/ShopItem.h"

#include <nlohmann/json.hpp>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UiKit.h"

Template ShopItem::EntryTemplate() {
  return Template("ShopItem", [](Transform* parent) {
    using namespace UiKit;
    GameObject* root = Node("ShopItem", parent, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {176, 176});
    Transform* r = &root->transform();
    auto* item = root->AddComponent<ShopItem>();
    // The sprite name comes from the component's own field, so the component has to be added
    // before the picture.
    item->backgroundImage = Picture(root, item->deselectedBackgroundSprite, Color::white(), true, true);
    item->button = root->AddComponent<Button>();
    item->button->pressedScale = 0.95f;
    item->skinDisplay = Picture(Node("Skin", r, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 8}, {150, 150}), "white");
    item->skinDisplay->preserveAspect = true;

    // Not owned yet: a padlock in the corner and the price along the foot of the card.
    GameObject* lock = Node("Lock", r, {0, 1}, {0.5f, 0.5f}, {34, -34}, {58, 58});
    item->lockImage = Picture(lock, "icon_lock");
    item->lockImage->preserveAspect = true;
    // The tag is a child of the padlock, so SetLock shows or hides both with one switch. Its
    // offset counts from the padlock's centre: 34 + 54 = 88, half of the card's 176 width, which
    // centres the tag on the card.
    GameObject* tag = Node("Price", &lock->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {54, -120}, {150, 48});
    Picture(tag, "ui_pill", Color::Hex(UiKit::Palette::kInk, 0.85f), true);
    item->priceIcon_ = Picture(Node("Icon", &tag->transform(), {0, 0.5f}, {0.5f, 0.5f}, {26, 0}, {40, 40}), "icon_coin");
    item->priceIcon_->preserveAspect = true;
    item->priceText_ = Label("Text", &tag->transform(), "", 32, {0, 0.5f}, {0, 0.5f}, {50, 2}, {94, 44},
                             Color::Hex(UiKit::Palette::kYellow), TextAnchor::MiddleCenter);

    // In use: a green tick in the lower right corner.
    GameObject* tick = Node("Tick", r, {1, 0}, {0.5f, 0.5f}, {-26, 26}, {64, 64});
    Picture(tick, "ui_btn_round", Color::Hex(UiKit::Palette::kGreen));
    Picture(Node("Icon", &tick->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {40, 40}), "icon_check");
    tick->SetActive(false);
    item->tickIcon = tick;
    return root;
  });
}

void ShopItem::SetUp(const ::SkinConfig& skinConfig, std::function<void()> onClicked) {
  // The whole config is kept because DumpState reports from it. A skin claimed by ads with a price
  // of 500 shows "FREE" on the card, yet still reports 500.
  SkinConfig = skinConfig;
  if (skinDisplay) skinDisplay->SetSprite(skinConfig.skinSprite);
  if (priceIcon_) priceIcon_->SetSprite(skinConfig.isClaimedByAds ? "icon_ad" : "icon_coin");
  if (priceText_) priceText_->text = skinConfig.isClaimedByAds ? "FREE" : std::to_string(skinConfig.price);
  if (button && onClicked) button->onClick.Add(std::move(onClicked));
}

void ShopItem::SetLock(bool isLocked) {
  if (lockImage) lockImage->gameObject()->SetActive(isLocked);
}

void ShopItem::Select() {
  if (backgroundImage) backgroundImage->SetSprite(selectedBackgroundSprite);
  // Selecting again during the pop still swaps the background, but starts no second tween that
  // would fight the first over the scale.
  if (isScaling) return;
  isScaling = true;
  // The tween may finish after the card is gone, so the callback holds a Ref and tests it before
  // clearing the flag.
  Ref<ShopItem> self = this;
  Tweens::Scale(transform(), animConfig.endValue, animConfig.duration)
      .SetEase(animConfig.curve)
      .OnComplete([self] {
        if (self) self->isScaling = false;
      });
}

void ShopItem::Deselect() {
  if (backgroundImage) backgroundImage->SetSprite(deselectedBackgroundSprite);
}

void ShopItem::Use(bool isUsed) {
  if (tickIcon) tickIcon->SetActive(isUsed);
}

// Reads the padlock's own switch, so a card without a padlock image counts as unlocked.
bool ShopItem::IsLocked() const { return lockImage && lockImage->gameObject()->activeSelf(); }
bool ShopItem::IsUsed() const { return tickIcon && tickIcon->activeSelf(); }

void ShopItem::DumpState(nlohmann::json& out) const {
  out["skinName"] = SkinConfig.skinName;
  out["price"] = SkinConfig.price;
  out["isClaimedByAds"] = SkinConfig.isClaimedByAds;
  out["locked"] = IsLocked();
  out["used"] = IsUsed();
  // No selected flag is stored: the state is deduced from the sprite on show, which works only
  // while the two background names differ.
  out["selected"] = backgroundImage && backgroundImage->sprite && backgroundImage->sprite->name == selectedBackgroundSprite;
  out["isScaling"] = isScaling;
}
