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
