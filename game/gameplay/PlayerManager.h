#pragma once
// The map's player: walks by the joystick (walls stop it through its physics body), picks up,
// carries and drops loot, weapons and a cart, sells at the receiver, swings a weapon at bosses,
// takes hits through its health, dies and revives, hides in hiding spots, takes the boosters and
// sprints, and shows its skin, name tag, hit flash and guide arrow.
//
// What bosses use: the position; `healthManager` (the IHealth on the collider tagged "player");
// `shield`, which a landing hit switches off; `posOutPlayer`, the parent of items on the ground.
// While hidden the player's object is inactive (IsHidden), so no boss sees or reaches it.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"
#include "game/gameplay/ItemInGame.h"

class SkeletonAnimation;
class TrackEntry;
struct EventData;
class ActionTriggerCollider;
class HealthManager;
class DropItem;
class WorldText;
class Collider2D;
class RunState;

/// The player's animation state.
enum class EStateAnimPlayer { Idle = 0, IdlePick = 1, Run = 2, RunPick = 3, AttackMelee = 4, AttackGun = 5, Die = 6 };
const char* EStateAnimPlayerName(EStateAnimPlayer s);

class PlayerManager : public Component {
 public:
  // ---- looks and movement ----
  Ref<SkeletonAnimation> skeleton;
  EStateAnimPlayer eState = EStateAnimPlayer::Idle;
  Ref<GameObject> playerLocalScale;        ///< the visual root, mirrored to face left or right
  std::vector<Ref<GameObject>> listLaser;  ///< carry objects: 0-1 always, 2-3 by hand, 4 with a cart
  float playerSpeedBase = 3;               ///< walking speed, world units per second
  Ref<WorldText> txtName;                  ///< the name tag
  Ref<GameObject> arrowTarget;             ///< the guide arrow, drawn pointing up
  Ref<GameObject> targetObjInMap;          ///< what the guide arrow points at

  // ---- carrying ----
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

  // ---- combat ----
  Ref<HealthManager> healthManager;
  Ref<GameObject> objPlayerAttack;  ///< the weapon hitbox, open from the swing's hit event
  std::string nameEventAttack = "Hit";
  Ref<GameObject> pan, chicken;     ///< held-weapon pictures for types 22 and 23
  Ref<GameObject> vfxHealth;        ///< the hurt effect
  Ref<GameObject> shield;           ///< the shield booster's picture

  static constexpr int kPan = 22, kChicken = 23;

  // ---- what the action button would do now (the HUD shows it and forwards its press) ----
  EStateClick eStateClick = EStateClick::Pick;
  /// Stores the mode and announces it (the button's icon).
  void SetAction(EStateClick mode);
  /// Announces how bright the action button should stand (its border and icon fade to `alpha`).
  void LightAction(float alpha);
  /// Announces a refused press (the button flashes red).
  void RefuseAction();
  /// A press of the action button: acts by the mode.
  void PressAction();
  Sink<EStateClick> OnActionChanged{actionChanged_};
  Sink<float> OnActionLight{actionLight_};
  Sink<> OnActionRefused{actionRefused_};
  /// After a press has acted, with the mode it acted on (the tutorial's click steps end on it).
  Sink<EStateClick> OnActionPressed{actionPressed_};
  /// A cart or a loot item was taken into the hands.
  Sink<ItemInGame*> OnPicked{picked_};
  /// Something carried was let go of (a drop that was not refused).
  Sink<> OnDropped{dropped_};
  /// The held weapon: taken into the hands; its uses shown (uses left, uses at start, its type);
  /// swung (uses left); let go of.
  Sink<> OnWeaponTaken{weaponTaken_};
  Sink<int, int, int> OnWeaponShown{weaponShown_};
  Sink<int> OnWeaponUsed{weaponUsed_};
  Sink<> OnWeaponDropped{weaponDropped_};
  /// The first carried entry when it is a melee weapon, else null.
  ItemInGame* HeldWeapon() const;
  /// Announces the uses of the weapon in the hands.
  void ShowWeapon(int dura, int duraBase, int index);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// Start of a run and of a revive: empty range, name and skin from the record, base speed, full
  /// health, the guide arrow's first target, the HUD's health text.
  void Init();
  /// The revive popup's continue: play resumes where the player fell with what it carries.
  void Revive();
  /// After a revive (the HUD refills its bars).
  Sink<> OnRevived{revived_};

  // ---- movement and animation ----
  void StateAnim(EStateAnimPlayer EState);
  void SetLaser(bool isActive);
  void CheckAnim();
  bool IsBlockMove() const { return isBlockMove; }
  void SetBlockMove(bool v) { isBlockMove = v; }
  float PlayerSpeed() const { return playerSpeed; }
  float PlayerSpeedBase() const { return playerSpeedBase; }
  bool IsAlive() const;
  /// True while the player is inside a hiding spot.
  bool IsHidden() const { return isHidden_; }
  /// The run on the player's map (null for a player without one).
  RunState* Run() const;
  /// True while the tutorial guides the run: no line-of-sight tests, the arrow is the tutorial's.
  bool InTutorial() const;

  // ---- carrying ----
  void TriggerEnterSorting(Collider2D* other);
  void TriggerExitSorting(Collider2D* other);
  void PickUp();
  void Drop(bool isSound);
  void CheckAgain();
  /// Hands the first carried entry back along an arc to the ground parent's origin (unbound).
  void CounterItem();
  /// True when the visual root's local x position is 0 or more (unbound).
  bool CheckLocalScale() const;
  /// Shows the guide arrow and turns it toward `point` every frame (unbound).
  void MoveArrowTarget(Vector3 point);
  bool Carries(const ItemInGame* item) const {
    for (auto& r : itemPick)
      if (r.get() == item) return true;
    return false;
  }
  /// The sale at the receiver (the range met a collider tagged "Receiver").
  void SellAtReceiver();

  // ---- combat and death ----
  void Attack(EStateClick eStateClick);
  void DelayMove();
  void DelayAttack();
  void OnHealthChange(float health);
  void OnDeath();
  void DelayDie();
  void HideHurtEffect();
  void HandleEvent(TrackEntry* entry, const EventData& e);
  int CountRevive() const { return countRevive; }

  // ---- hiding, boosters, sprint ----
  void Hide();
  void BoosterShield();
  void BoosterSpeed();
  void SpeedUp();
  void SpeedDown();

  // ---- presentation ----
  void ChangeSkin(const std::string& skinName);
  void ColorPlayer();
  void BackColor();
  void SetTargetObjInMap(bool toReceiver);
  GameObject* ArrowTarget() const { return arrowTarget.get(); }

  void DumpState(nlohmann::json& out) const override;

 private:
  float playerSpeed = 3;
  float localScale = 1;
  bool isBlockMove = false;
  int countRevive = 0;
  int indexItemCart = 0;
  Ref<ItemInGame> currItemHide;
  Vector3 currPosBeforeHide;
  bool isHidden_ = false;
  Ref<RunState> run_;
  Coroutine arrowRoutine_;
  Signal<EStateClick> actionChanged_, actionPressed_;
  Signal<float> actionLight_;
  Signal<> actionRefused_, dropped_, weaponTaken_, weaponDropped_, revived_;
  Signal<ItemInGame*> picked_;
  Signal<int, int, int> weaponShown_;
  Signal<int> weaponUsed_;
};
