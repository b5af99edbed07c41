/*
 * Holds one map item's state and shows it to the player through an outline, a label and, for a
 * hiding spot, two looks. Start remembers the outline's full size and the starting durability,
 * then hides outline and label. BorderLineOpen and BorderLineClose then tween them in and out,
 * while PickUpWeapon passes the durability figures to the current player. The linked objects are
 * optional, and each is tested before use.
 */
#include "game/gameplay/ItemInGame.h"

#include <nlohmann/json.hpp>

#include "engine/physics/Collider2D.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/WorldText.h"

const char* EStateItemName(EStateItem s) {
  switch (s) {
    case EStateItem::itemCoin: return "itemCoin";
    case EStateItem::ItemMelee: return "ItemMelee";
    case EStateItem::ItemGun: return "ItemGun";
    case EStateItem::ItemCart: return "ItemCart";
    case EStateItem::ItemHide: return "ItemHide";
  }
  // Reached only by a number outside the enum, which is then reported as a coin item.
  return "itemCoin";
}

const char* EStateClickName(EStateClick s) {
  switch (s) {
    case EStateClick::Pick: return "Pick";
    case EStateClick::Drop: return "Drop";
    case EStateClick::Hide: return "Hide";
    case EStateClick::ExitHide: return "ExitHide";
    case EStateClick::PickWeapon: return "PickWeapon";
    case EStateClick::PickGun: return "PickGun";
    case EStateClick::AttackMelee: return "AttackMelee";
    case EStateClick::AttackGun: return "AttackGun";
  }
  return "Pick";
}

void ItemInGame::Start() {
  if (itemBorder) {
    // Must be read before closing shrinks the outline, because BorderLineOpen grows it back to
    // this size.
    localScale = itemBorder->transform().localScale;
    BorderLineClose();
  }
  if (txtCoin) {
    // BorderLineClose above may just have started a fade on the label; stopping it lets the label
    // vanish at once.
    Tweens::Kill(txtCoin.get());
    txtCoin->SetAlpha(0);
  }
  // Kept as the full amount that ShowWeapon receives beside the uses left. An item that starts
  // with none keeps a base of 0.
  if (durability > 0) durabilityBase = durability;
}

void ItemInGame::BorderLineOpen() {
  // BorderLineClose does not clear this flag, so later approaches bring back only the label.
  if (itemBorder && !isTargetFirst) {
    isTargetFirst = true;
    Transform& t = itemBorder->transform();
    t.localScale = {0, 0, 1};
    Tweens::Scale(t, localScale, 0.5f).SetEase(Ease::Linear);
  }
  // The text is rebuilt on each approach, so a changed coinItem shows the next time the label
  // opens.
  if (txtCoin) {
    Tweens::Fade(txtCoin.get(), 1, 0.5f).SetEase(Ease::Linear);
    // Built whole and moved in: GCC 12 at -O3 misreads a short literal assigned here as an overlapping copy.
    std::string label = damageWeapon != 0 ? std::string("Weapon") : std::string("$").append(std::to_string(coinItem));
    txtCoin->text = std::move(label);
  }
}

void ItemInGame::BorderLineClose() {
  if (txtCoin) Tweens::Fade(txtCoin.get(), 0, 0.5f).SetEase(Ease::Linear);
  if (itemBorder) Tweens::Scale(itemBorder->transform(), Vector3{0, 0, 1}, 0.5f).SetEase(Ease::Linear);
}

void ItemInGame::PickUpWeapon() {
  if (durability <= 0) return;
  GameManager* gm = GameManager::ins();
  if (PlayerManager* p = gm ? gm->Player() : nullptr) p->ShowWeapon(durability, durabilityBase, indexItem);
}

void ItemInGame::SetItemHide(bool value) {
  if (objAnim) objAnim->SetActive(value);
  if (objImage) objImage->SetActive(!value);
}

void ItemInGame::SetCollider(bool on) {
  if (collider2d) collider2d->SetEnabled(on);
}

void ItemInGame::DumpState(nlohmann::json& out) const {
  out["kind"] = EStateItemName(eStateItem);
  out["indexItem"] = indexItem;
  out["coinItem"] = coinItem;
  out["isSell"] = isSell;
  out["isPickItem"] = isPickItem;
  out["isPickAnim"] = isPickAnim;
  PlayerManager* p = GameManager::ins() ? GameManager::ins()->Player() : nullptr;
  out["isCarried"] = p && p->Carries(this);
  out["durability"] = durability;
  out["label"] = txtCoin ? txtCoin->text : "";
  out["labelAlpha"] = txtCoin ? txtCoin->color.a : 0.f;
  // A closing outline shrinks over half a second, so it counts as shown until its scale has almost
  // reached zero.
  out["outlineShown"] = itemBorder && itemBorder->transform().localScale.x > 0.01f;
}
