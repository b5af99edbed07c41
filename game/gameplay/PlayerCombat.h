#pragma once
// The player's fight: the held weapon (its pictures, its uses, the HUD's weapon panel), the swing
// and its hitbox, hits taken through the health (the hurt effect and flash), the shield booster,
// and death with the wait before the revive or the loss. Part of the player (PlayerManager), on
// the same object.
//
// A swing lasts 1 s from the press: movement and further swings are locked, the hitbox is open
// from the animation's hit event until the swing ends or its first hit.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"
#include "game/gameplay/ItemInGame.h"

class PlayerManager;
class TrackEntry;
struct EventData;

class PlayerCombat : public Component {
 public:
  Ref<GameObject> objPlayerAttack;  ///< the weapon hitbox, open from the swing's hit event
  std::string nameEventAttack = "Hit";
  Ref<GameObject> pan, chicken;     ///< held-weapon pictures for types 22 and 23
  Ref<GameObject> vfxHealth;        ///< the hurt effect
  Ref<GameObject> shield;           ///< the shield booster's picture

  void Awake() override;
  /// Listens to the rig's events while enabled, and to the health from the start on.
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void Attack(EStateClick eStateClick);
  void DelayMove();
  void DelayAttack();
  void OnHealthChange(float health);
  void OnDeath();
  /// The fall: one revive fewer, and 1 s later DelayDie.
  void Fall();
  void DelayDie();
  void HideHurtEffect();
  void HandleEvent(TrackEntry* entry, const EventData& e);
  void BoosterShield();
  /// The shield's picture lasts as long as its block: whatever hit took it, the picture goes.
  void KeepShield();
  int CountRevive() const { return countRevive; }

  /// A weapon goes into the hands (its picture on the player, its uses on the HUD) or leaves them.
  void TakeWeapon(ItemInGame* weapon);
  void DropWeapon(ItemInGame* weapon);
  /// Announces the uses of the weapon in the hands.
  void ShowWeapon(int dura, int duraBase, int index) { weaponShown_.Invoke(dura, duraBase, index); }

  /// The held weapon: taken into the hands; its uses shown (uses left, uses at start, its type);
  /// swung (uses left); let go of.
  Sink<> OnWeaponTaken{weaponTaken_};
  Sink<int, int, int> OnWeaponShown{weaponShown_};
  Sink<int> OnWeaponUsed{weaponUsed_};
  Sink<> OnWeaponDropped{weaponDropped_};


 private:
  Ref<PlayerManager> player_;
  ScopedConnection rigEvent_;  // to the rig's animation events while enabled
  Connections health_;
  int countRevive = 0;
  Signal<> weaponTaken_, weaponDropped_;
  Signal<int, int, int> weaponShown_;
  Signal<int> weaponUsed_;
};
