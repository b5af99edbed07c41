#include "game/gameplay/ItemInGame.h"

#include <nlohmann/json.hpp>

#include "game/core/GameManager.h"
#include "game/gameplay/PlayerManager.h"

const char* EStateItemName(EStateItem s) {
  switch (s) {
    case EStateItem::itemCoin: return "itemCoin";
    case EStateItem::ItemMelee: return "ItemMelee";
    case EStateItem::ItemGun: return "ItemGun";
    case EStateItem::ItemCart: return "ItemCart";
    case EStateItem::ItemHide: return "ItemHide";
  }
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

void ItemInGame::DumpState(nlohmann::json& out) const {
  out["kind"] = EStateItemName(eStateItem);
  out["indexItem"] = indexItem;
  out["coinItem"] = coinItem;
  out["isSell"] = isSell;
  out["isPickItem"] = isPickItem;
  PlayerManager* p = GameManager::ins() ? GameManager::ins()->Player() : nullptr;
  out["isCarried"] = p && p->Carries(this);
  out["durability"] = durability;
}
