#pragma once
// The map's player. This component walks by the joystick (walls stop it through its physics
// body), plays the body's animations, wears the skin and the name tag, flashes when hurt, and
// offers what the action button would do now; it starts and revives the player. Its jobs beside
// that are components of their own on the same object, reached through the handles below:
//   PlayerCarry   the pick-up range, carrying, dropping and the sale at the receiver;
//   PlayerCombat  the weapon, swings, hits taken, death and the shield booster;
//   PlayerHide    hiding spots;
//   PlayerArrow   the guide arrow and what it points at.
// The calls the game makes on "the player" stay here as one-line calls into those parts.
//
// What bosses use: the position; `healthManager` (the IHealth on the collider tagged "player");
// the shield picture (PlayerCombat), which a landing hit switches off; the ground parent of items
// (PlayerCarry::posOutPlayer). While hidden the player's object is inactive (IsHidden), so no
// boss sees or reaches it.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/PlayerArrow.h"
#include "game/gameplay/PlayerCarry.h"
#include "game/gameplay/PlayerCombat.h"
#include "game/gameplay/PlayerHide.h"

class SkeletonAnimation;
class HealthManager;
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
  Ref<HealthManager> healthManager;

  // ---- the player's other parts, on the same object ----
  Ref<PlayerCarry> carry;
  Ref<PlayerCombat> combat;
  Ref<PlayerHide> hiding;
  Ref<PlayerArrow> guide;

  static constexpr int kPan = 22, kChicken = 23;

  /// Takes the parts it was not given from its own object, adding those it lacks: every player
  /// has all four.
  void Awake() override;
  void Start() override;
  void Update() override;

  /// Start of a run and of a revive: empty range, name and skin from the record, base speed, full
  /// health, the guide arrow's first target.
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
  bool IsHidden() const;
  /// The run on the player's map (null for a player without one).
  RunState* Run() const;
  /// True while the tutorial guides the run: no line-of-sight tests, the arrow is the tutorial's.
  bool InTutorial() const;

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

  // ---- carrying (PlayerCarry) ----
  void PickUp();
  void Drop(bool isSound);
  void CheckAgain();
  bool Carries(const ItemInGame* item) const;
  /// The first carried entry when it is a melee weapon, else null.
  ItemInGame* HeldWeapon() const;
  /// True while something is carried.
  bool IsCarrying() const;
  /// True when the pick-up range offers `item` now: the action button would take it (loot, a
  /// weapon, a cart) or hide in it (a hiding spot).
  bool InReach(const ItemInGame* item) const;

  // ---- combat and death (PlayerCombat) ----
  void Attack(EStateClick eStateClick);
  int CountRevive() const;
  /// Announces the uses of the weapon in the hands.
  void ShowWeapon(int dura, int duraBase, int index);

  // ---- hiding (PlayerHide), boosters, sprint ----
  void Hide();
  void BoosterShield();
  void BoosterSpeed();
  void SpeedUp();
  void SpeedDown();

  // ---- presentation ----
  void ChangeSkin(const std::string& skinName);
  void ColorPlayer();
  void BackColor();
  /// The guide arrow's next target (PlayerArrow).
  void SetTargetObjInMap(bool toReceiver);
  GameObject* ArrowTarget() const;

  void DumpState(nlohmann::json& out) const override;

 private:
  template <class T>
  T* Part(const Ref<T>& given);
  float playerSpeed = 3;
  float localScale = 1;
  bool isBlockMove = false;
  Ref<RunState> run_;
  Signal<EStateClick> actionChanged_, actionPressed_;
  Signal<float> actionLight_;
  Signal<> actionRefused_, revived_;
};
