#pragma once
// The player's hands: the pick-up range offers what lies near (loot, weapons, carts, hiding
// spots), a press picks up or drops, and walking into the receiver with loot sells it. At most
// four entries are carried: one thing by hand, or a cart first with up to three loot items in it.
// Part of the player (PlayerManager), on the same object.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"
#include "game/gameplay/ItemInGame.h"

class ActionTriggerCollider;
class Collider2D;
class DropItem;
class PlayerManager;

class PlayerCarry : public Component {
 public:
  Ref<ActionTriggerCollider> actionTrigger;  ///< the pick-up range
  Ref<GameObject> posInPlayer;               ///< where a single item or a weapon is held
  Ref<GameObject> posCart;                   ///< where a carried cart is held
  Ref<GameObject> posOutPlayer;              ///< map-level parent of items on the ground
  Ref<GameObject> posReceiver;               ///< the receiver's drop area
  std::vector<Ref<GameObject>> listPosCart;  ///< the carried cart's loot slots
  std::vector<Ref<ItemInGame>> itemCurrent;      ///< loot and weapons in range, in order of entry
  std::vector<Ref<ItemInGame>> itemCurrentCart;  ///< carts in range
  std::vector<Ref<ItemInGame>> itemPick;         ///< carried, in order of pick-up; a cart first; at most four
  Ref<DropItem> dropItem;
  bool isCart = false;

  void Awake() override;
  /// The range's contacts reach the handlers while the player is enabled.
  void OnEnable() override;
  void OnDisable() override;

  void TriggerEnterSorting(Collider2D* other);
  void TriggerExitSorting(Collider2D* other);
  void PickUp();
  void Drop(bool isSound);
  /// Switches the range off and on, so what stands in it is offered again.
  void CheckAgain();
  /// Hands the first carried entry back along an arc to the ground parent's origin (unbound).
  void CounterItem();
  /// The sale at the receiver (the range met a collider tagged "Receiver").
  void SellAtReceiver();
  /// Leaves everything carried at the hiding spot's slots, one entry a slot in order.
  void LeaveAt(const ItemInGame& spot);
  /// Empties the list of what is in range (a start or a revive).
  void ClearRange() { itemCurrent.clear(); }

  bool Carries(const ItemInGame* item) const {
    for (auto& r : itemPick)
      if (r.get() == item) return true;
    return false;
  }
  /// The first carried entry when it is a melee weapon, else null.
  ItemInGame* HeldWeapon() const;

  /// A cart or a loot item was taken into the hands.
  Sink<ItemInGame*> OnPicked{picked_};
  /// Something carried was let go of (a drop that was not refused).
  Sink<> OnDropped{dropped_};


 private:
  /// True when a wall on the layer "wall" stands between the player and `to` (never in the tutorial).
  bool WallBetween(Vector2 to) const;
  Ref<PlayerManager> player_;
  Connections trigger_;  // to the action trigger while enabled
  int indexItemCart = 0;
  Signal<ItemInGame*> picked_;
  Signal<> dropped_;
};
