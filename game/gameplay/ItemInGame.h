#pragma once
// An item lying on the map: loot worth coins, a melee weapon, a cart with three loot slots or a
// hiding spot. The player's pick-up range offers it: the first approach grows its outline, every
// approach shows its label ("$25" or "Weapon").
#include <vector>

#include "engine/scene/GameObject.h"

class Collider2D;
class SpriteRenderer;
class SortLayoutController;
class WorldText;

enum class EStateItem { itemCoin = 0, ItemMelee = 1, ItemGun = 2, ItemCart = 3, ItemHide = 4 };
/// The action button's mode: what a press does.
enum class EStateClick { Pick = 0, Drop = 1, Hide = 2, ExitHide = 3, PickWeapon = 4, PickGun = 5, AttackMelee = 6, AttackGun = 7 };
const char* EStateClickName(EStateClick s);

class ItemInGame : public Component {
 public:
  int indexItem = 0;  ///< type number: 22 pan, 23 chicken
  EStateItem eStateItem = EStateItem::itemCoin;
  Ref<SortLayoutController> sort;
  int coinItem = 0;
  int damageWeapon = 0;  ///< non-zero marks a weapon (only the label reads it)
  int durability = 0;    ///< uses left (weapons)
  Ref<WorldText> txtCoin;     ///< the label above the item while in range
  Ref<GameObject> itemBorder;  ///< the highlight outline
  Ref<Collider2D> collider2d;  ///< the trigger the pick-up range sees
  Ref<SpriteRenderer> sprite;  ///< the item's picture
  std::vector<Ref<GameObject>> poslistCartItem;  ///< cart: its three loot slots; hiding spot: where carried items are left
  Ref<GameObject> objAnim;   ///< hiding spot: its occupied look
  Ref<GameObject> objImage;  ///< hiding spot: its empty look

  bool isSell = false;      ///< sold: lies at the receiver
  bool isPickAnim = false;  ///< flying in a drop arc
  bool isPickItem = false;  ///< picked up as loot and not dropped since
  bool isTargetFirst = false;

  void Start() override;
  void BorderLineOpen();
  void BorderLineClose();
  /// Has the player show the weapon's uses (when it has any left).
  void PickUpWeapon();
  void SetItemHide(bool value);
  bool IsWeapon() const { return eStateItem == EStateItem::ItemMelee; }
  int DurabilityBase() const { return durabilityBase; }
  void SetCollider(bool on);

  void DumpState(nlohmann::json& out) const override;

 private:
  Vector3 localScale{1, 1, 1};
  int durabilityBase = 0;
};
const char* EStateItemName(EStateItem s);
