#pragma once
// The player in a hiding spot: going in leaves what it carries at the spot's slots and switches
// the player's object off (no collider in the world, so no boss sees or reaches it, and the
// joystick moves nothing); coming out puts it back where it pressed the button. Part of the player
// (PlayerManager), on the same object.
#include "engine/scene/GameObject.h"
#include "game/gameplay/ItemInGame.h"

class PlayerManager;

class PlayerHide : public Component {
 public:
  void Awake() override;
  /// A press in Hide or ExitHide mode: in or out; nothing in another mode or when dead.
  void Hide();
  /// The hiding spot the range offers now.
  void Offer(ItemInGame* spot) { currItemHide = spot; }
  /// The hiding spot offered last (it may since have gone out of range).
  const ItemInGame* Offered() const { return currItemHide.get(); }
  bool IsHidden() const { return isHidden_; }


 private:
  Ref<PlayerManager> player_;
  Ref<ItemInGame> currItemHide;
  Vector3 currPosBeforeHide;
  bool isHidden_ = false;
};
