#pragma once
// An item lying on the map: loot, a melee weapon, a cart or a hiding spot. Picking up, carrying and
// selling work on these fields.
#include <vector>

#include "engine/scene/GameObject.h"

enum class EStateItem { itemCoin = 0, ItemMelee = 1, ItemGun = 2, ItemCart = 3, ItemHide = 4 };
/// The action button's mode: what a press does.
enum class EStateClick { Pick = 0, Drop = 1, Hide = 2, ExitHide = 3, PickWeapon = 4, PickGun = 5, AttackMelee = 6, AttackGun = 7 };
const char* EStateClickName(EStateClick s);

class ItemInGame : public Component {
 public:
  int indexItem = 0;  ///< type number: 22 pan, 23 chicken
  EStateItem eStateItem = EStateItem::itemCoin;
  int coinItem = 0;
  int damageWeapon = 0;
  int durability = 0;
  std::vector<Ref<GameObject>> poslistCartItem;  ///< cart: its three loot slots; hiding spot: where carried items are left

  bool isSell = false;
  bool isPickAnim = false;
  bool isPickItem = false;
  bool isTargetFirst = false;

  void DumpState(nlohmann::json& out) const override;
};
const char* EStateItemName(EStateItem s);
