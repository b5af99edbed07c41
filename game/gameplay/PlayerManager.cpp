/*
 * Runs the player frame by frame and joins its four parts. Awake finds or adds the parts, Start
 * hands the player to the camera and calls Init, and Update turns the joystick into facing,
 * position, sound and animation. A press of the action button enters at PressAction, which picks
 * the part by eStateClick; a part such as PlayerHide then sets the next mode through SetAction.
 * StateAnim records the animation in eState, which Update reads so that it does not start a loop
 * that is already playing.
 */
#include "game/gameplay/PlayerManager.h"

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/JoystickManager.h"
#include "game/gameplay/PlayerArrow.h"
#include "game/gameplay/PlayerCarry.h"
#include "game/gameplay/PlayerCombat.h"
#include "game/gameplay/PlayerHide.h"
#include "game/gameplay/RunState.h"
#include "game/gameplay/WorldText.h"

const char* EStateAnimPlayerName(EStateAnimPlayer s) {
  switch (s) {
    case EStateAnimPlayer::Idle: return "Idle";
    case EStateAnimPlayer::IdlePick: return "IdlePick";
    case EStateAnimPlayer::Run: return "Run";
    case EStateAnimPlayer::RunPick: return "RunPick";
    case EStateAnimPlayer::AttackMelee: return "AttackMelee";
    case EStateAnimPlayer::AttackGun: return "AttackGun";
    case EStateAnimPlayer::Die: return "Die";
  }
  return "Idle";
}

namespace {
// How bright the action button stands: lit when a press would act, dimmed when it would not.
constexpr float kLightOn = 1, kLightOff = 0.5f;
}  // namespace

// Looks in order for the handle given, a component already on the object, and a new one, so a part
// set up beforehand is never doubled.
template <class T>
T* PlayerManager::Part(const Ref<T>& given) {
  if (given) return given.get();
  if (T* own = GetComponent<T>()) return own;
  return gameObject()->AddComponent<T>();
}

// ---------------------------------------------------------------- lifecycle

void PlayerManager::Awake() {
  playerSpeed = playerSpeedBase;
  run_ = GetComponentInParent<RunState>();
  carry = Part(carry);
  combat = Part(combat);
  hiding = Part(hiding);
  guide = Part(guide);
}

void PlayerManager::Start() {
  GameManager* gm = GameManager::ins();
  if (gm && gm->cam) gm->cam->SetCamera(this);
  // A second try, for a player that had no RunState above it yet in Awake.
  if (!run_) run_ = GetComponentInParent<RunState>();
  Init();
  // Kept as the size that Update mirrors. Update writes it to y and z as well, so the visual root
  // is expected to have a uniform, positive scale.
  if (playerLocalScale) localScale = playerLocalScale->transform().localScale.x;
}

void PlayerManager::Init() {
  if (carry) carry->ClearRange();
  GameManager* gm = GameManager::ins();
  if (gm && gm->dataGame) {
    if (txtName) txtName->text = gm->DataPlayer().namePlayer;
    ChangeSkin(gm->DataPlayer().CurrentSkin);
  }
  // Drops a sprint still in effect; speed gained through BoosterSpeed is in the base and stays.
  playerSpeed = playerSpeedBase;
  if (healthManager) healthManager->Init();
  bool tutorial = InTutorial();
  // The first target falls back to the receiver when nothing is left to take.
  if (!tutorial) SetTargetObjInMap(false);
  if (GameObject* arrow = ArrowTarget()) arrow->SetActive(!tutorial);
  // The list was emptied: what stands in range now (a revive where the player fell, loot next to
  // the start) is offered again by the range's next contacts.
  if (carry && carry->actionTrigger && carry->actionTrigger->gameObject()->activeInHierarchy()) CheckAgain();
}

void PlayerManager::Revive() {
  GameManager* gm = GameManager::ins();
  if (gm) gm->ChangeStatePlay(EStateGamePlay::Play);
  // Must come before CheckAnim below, which does nothing while the health still reads as dead and
  // would leave the player in its fallen pose.
  Init();
  // What the player still carries decides the action button.
  const bool carrying = IsCarrying();
  if (!carrying) SetAction(EStateClick::Pick);
  else if (HeldWeapon()) SetAction(EStateClick::AttackMelee);
  else SetAction(EStateClick::Drop);
  // Full hands can act at once, by a drop or a swing, so the button is lit at 1; empty hands start
  // at 0.5.
  LightAction(carrying ? kLightOn : kLightOff);
  revived_.Invoke();
  CheckAnim();
}

RunState* PlayerManager::Run() const { return run_.get(); }
bool PlayerManager::InTutorial() const { return run_ && run_->tutorial; }
// A player without a health component counts as alive.
bool PlayerManager::IsAlive() const { return !healthManager || healthManager->IsAlive(); }
bool PlayerManager::IsHidden() const { return hiding && hiding->IsHidden(); }

bool PlayerManager::InReach(const ItemInGame* item) const {
  if (!item) return false;
  // The offered spot alone is not proof of reach, since it may have gone out of range; the button
  // must also stand in Hide mode.
  if (item->eStateItem == EStateItem::ItemHide)
    return hiding && eStateClick == EStateClick::Hide && hiding->Offered() == item;
  if (!carry) return false;
  for (const auto* list : {&carry->itemCurrent, &carry->itemCurrentCart})
    for (const auto& r : *list)
      if (r.get() == item) return true;
  return false;
}

// ---------------------------------------------------------------- the action button

void PlayerManager::SetAction(EStateClick mode) {
  // Stored before the signal, so a listener that reads eStateClick already sees the new mode.
  eStateClick = mode;
  actionChanged_.Invoke(mode);
}

void PlayerManager::LightAction(float alpha) { actionLight_.Invoke(alpha); }

void PlayerManager::RefuseAction() { actionRefused_.Invoke(); }

void PlayerManager::PressAction() {
  // While movement is blocked, the animation now playing is left alone.
  if (!isBlockMove) CheckAnim();
  // Copied because acting may change eStateClick. A press in Hide that succeeds leaves the mode at
  // ExitHide, yet listeners are told Hide, the mode that was pressed.
  const EStateClick mode = eStateClick;
  switch (mode) {
    case EStateClick::Pick: PickUp(); break;
    case EStateClick::Drop: Drop(true); break;
    case EStateClick::Hide:
    case EStateClick::ExitHide: Hide(); break;
    case EStateClick::AttackMelee:
    case EStateClick::AttackGun: Attack(mode); break;
    // Any other mode does nothing and is not announced as a press.
    default: return;
  }
  actionPressed_.Invoke(mode);
}

// ---------------------------------------------------------------- movement and animation

void PlayerManager::Update() {
  GameManager* gm = GameManager::ins();
  // Ready and Pause stop everything below, the shield's upkeep included.
  if (!gm || gm->eStateGamePlay == EStateGamePlay::Ready || gm->eStateGamePlay == EStateGamePlay::Pause) return;
  if (combat) combat->KeepShield();
  if (IsAlive()) {
    JoystickManager* js = JoystickManager::ins();
    // Without a joystick the direction is zero, which reads as standing still.
    Vector2 dir = js ? js->joystickVec2 : Vector2{};
    if (guide && !InTutorial()) guide->Turn();
    if (!isBlockMove) {
      bool carrying = IsCarrying();
      if (dir.x != 0 || dir.y != 0) {
        if (playerLocalScale) {
          float s = localScale;
          // At positive x scale the figure faces left, so moving right mirrors it: a size of 0.5
          // gives x = -0.5 for dir.x > 0 and 0.5 otherwise, straight up and down included.
          playerLocalScale->transform().localScale = dir.x > 0 ? Vector3{-s, s, s} : Vector3{s, s, s};
        }
        Vector3 p = transform().position();
        float dt = Time::deltaTime;
        // Scaled by frame time to be independent of frame rate: dir.x = 1 at speed 3 over 0.02 s
        // moves 0.06 units. The z is held at 0.
        transform().SetPosition({p.x + dir.x * playerSpeed * dt, p.y + dir.y * playerSpeed * dt, 0});
        AudioManager* am = AudioManager::ins();
        // Waits until the effects source is silent, so the run sound is not started again on top
        // of itself each frame.
        if (am && !(am->sfxSource && am->sfxSource->isPlaying())) am->PlaySfx(AudioManager::SFX_RUN);
        // Only an idle player changes to a run loop here. Setting it every frame would restart it
        // every frame, and a swing begun on the move is not cut off.
        if (eState == EStateAnimPlayer::Idle || eState == EStateAnimPlayer::IdlePick)
          StateAnim(carrying ? EStateAnimPlayer::RunPick : EStateAnimPlayer::Run);
      } else if (!carrying) {
        if (eState != EStateAnimPlayer::Idle) StateAnim(EStateAnimPlayer::Idle);
      } else if (eState != EStateAnimPlayer::IdlePick && eState != EStateAnimPlayer::AttackMelee) {
        // AttackMelee is exempt, otherwise a swing made while standing would be replaced by the
        // idle loop on the next frame.
        StateAnim(EStateAnimPlayer::IdlePick);
      }
    }
  }
  // A development aid: touch devices have no such key.
  if (Input::GetKeyDown(KeyCode::P) && healthManager) healthManager->TakeDamage(100);
}

void PlayerManager::StateAnim(EStateAnimPlayer EState) {
  // Recorded even without a skeleton, so the decisions based on eState work for a player that has
  // no visuals.
  eState = EState;
  SkeletonAnimation* sk = skeleton.get();
  switch (EState) {
    case EStateAnimPlayer::Idle:
      if (sk) {
        sk->state().SetAnimation(0, "Idle1", true);
        sk->timeScale = 1;
      }
      SetLaser(false);
      break;
    case EStateAnimPlayer::IdlePick:
      if (sk) {
        sk->state().SetAnimation(0, "Idle2", true);
        sk->timeScale = 1;
      }
      SetLaser(true);
      break;
    case EStateAnimPlayer::Run:
      // Both run loops leave timeScale as it is, so the 1.5 set by SpeedUp is kept; the idle loops
      // put it back to 1.
      if (sk) sk->state().SetAnimation(0, "Run2", true);
      SetLaser(false);
      break;
    case EStateAnimPlayer::RunPick:
      if (sk) sk->state().SetAnimation(0, "Run1", true);
      SetLaser(true);
      break;
    case EStateAnimPlayer::AttackMelee:
      if (sk) {
        sk->state().SetAnimation(0, "Attack", false);
        sk->timeScale = 1.5f;
      }
      break;
    // Only the state is recorded; the animation and the carry objects stay as they were.
    case EStateAnimPlayer::AttackGun: break;
    case EStateAnimPlayer::Die:
      if (sk) sk->state().SetAnimation(0, "Die", false);
      // Entering Die is also what tells the combat part about the fall, so a death has to pass
      // through StateAnim.
      if (combat) combat->Fall();
      break;
  }
}

void PlayerManager::SetLaser(bool isActive) {
  auto set = [this](size_t i, bool on) {
    // A list shorter than five entries, or one with empty entries, is accepted; the absent objects
    // are skipped.
    if (i < listLaser.size() && listLaser[i]) listLaser[i]->SetActive(on);
  };
  // Off clears the whole list, whatever was on. On only adds the objects for the present load, so
  // going from hands to cart needs an off call in between to clear 2 and 3.
  if (!isActive) {
    for (size_t i = 0; i < listLaser.size(); ++i) set(i, false);
    return;
  }
  set(0, true);
  set(1, true);
  if (!(carry && carry->isCart)) {
    set(2, true);
    set(3, true);
  } else {
    set(4, true);
  }
}

// Sets the loop that fits the joystick and the load, even if it is already playing or a swing is
// under way. Update by contrast changes the loop only when eState calls for it.
void PlayerManager::CheckAnim() {
  // A fallen player stays down until it revives, whatever button is pressed meanwhile.
  if (!IsAlive()) return;
  JoystickManager* js = JoystickManager::ins();
  Vector2 dir = js ? js->joystickVec2 : Vector2{};
  bool carrying = IsCarrying();
  if (dir.x != 0 || dir.y != 0) StateAnim(carrying ? EStateAnimPlayer::RunPick : EStateAnimPlayer::Run);
  else StateAnim(carrying ? EStateAnimPlayer::IdlePick : EStateAnimPlayer::Idle);
}

// ---------------------------------------------------------------- the parts' calls

void PlayerManager::PickUp() {
  // This and the calls below do nothing, or return an empty answer, when the part is absent, as it
  // can be before Awake.
  if (carry) carry->PickUp();
}
void PlayerManager::Drop(bool isSound) {
  if (carry) carry->Drop(isSound);
}
void PlayerManager::CheckAgain() {
  if (carry) carry->CheckAgain();
}
bool PlayerManager::Carries(const ItemInGame* item) const { return carry && carry->Carries(item); }
ItemInGame* PlayerManager::HeldWeapon() const { return carry ? carry->HeldWeapon() : nullptr; }
bool PlayerManager::IsCarrying() const { return carry && !carry->itemPick.empty(); }

void PlayerManager::Attack(EStateClick mode) {
  if (combat) combat->Attack(mode);
}
int PlayerManager::CountRevive() const { return combat ? combat->CountRevive() : 0; }
void PlayerManager::ShowWeapon(int dura, int duraBase, int index) {
  if (combat) combat->ShowWeapon(dura, duraBase, index);
}
void PlayerManager::BoosterShield() {
  if (combat) combat->BoosterShield();
}

void PlayerManager::Hide() {
  if (hiding) hiding->Hide();
}

void PlayerManager::SetTargetObjInMap(bool toReceiver) {
  if (guide) guide->SetTargetObjInMap(toReceiver);
}
GameObject* PlayerManager::ArrowTarget() const { return guide ? guide->ArrowTarget() : nullptr; }

// ---------------------------------------------------------------- boosters and sprint

void PlayerManager::BoosterSpeed() {
  GameManager* gm = GameManager::ins();
  // Raises the base itself, so the gain outlives sprints and revives, and each further call adds
  // again: 3, then 5, then 7.
  if (gm && gm->isSpeed) playerSpeedBase += 2;
  playerSpeed = playerSpeedBase;
}

void PlayerManager::SpeedUp() {
  // Taken from the base and not from the current speed, so repeated calls do not add up: a base of
  // 3 gives 4.5 each time.
  playerSpeed = playerSpeedBase * 1.5f;
  if (skeleton) skeleton->timeScale = 1.5f;
}

void PlayerManager::SpeedDown() {
  playerSpeed = playerSpeedBase;
  if (skeleton) skeleton->timeScale = 1;
}

// ---------------------------------------------------------------- presentation

void PlayerManager::ChangeSkin(const std::string& skinName) {
  if (skeleton) skeleton->skeleton().SetSkin(skinName);
}

void PlayerManager::ColorPlayer() {
  if (skeleton) {
    skeleton->skeleton().SetSkin("Skin4");
    skeleton->skeleton().SetColor(Color(1, 0, 0, 1));
  }
  // The flash lasts 0.2 s, then BackColor undoes it.
  Invoke(&PlayerManager::BackColor, 0.2f);
}

void PlayerManager::BackColor() {
  GameManager* gm = GameManager::ins();
  if (skeleton) {
    // The skin is read from the record, not remembered by ColorPlayer, so a second hit during a
    // flash cannot make the flash skin permanent.
    if (gm && gm->dataGame) skeleton->skeleton().SetSkin(gm->DataPlayer().CurrentSkin);
    skeleton->skeleton().SetColor(Color(1, 1, 1, 1));
  }
}

void PlayerManager::DumpState(nlohmann::json& out) const {
  const PlayerCarry* c = carry.get();
  // Counts every entry, while the names under itemPick skip destroyed items, so this number can be
  // larger than that list.
  out["carrying"] = c ? static_cast<int>(c->itemPick.size()) : 0;
  out["eState"] = EStateAnimPlayerName(eState);
  out["eStateClick"] = EStateClickName(eStateClick);
  out["isCart"] = c && c->isCart;
  out["isHidden"] = IsHidden();
  out["isBlockMove"] = isBlockMove;
  out["playerSpeed"] = playerSpeed;
  out["playerSpeedBase"] = playerSpeedBase;
  out["countRevive"] = CountRevive();
  out["inRange"] = c ? static_cast<int>(c->itemCurrent.size()) : 0;
  out["cartsInRange"] = c ? static_cast<int>(c->itemCurrentCart.size()) : 0;
  out["health"] = healthManager ? healthManager->CurrentHealth() : 0.f;
  const PlayerArrow* g = guide.get();
  // An absent part or target is written as an empty name, so the key is present in every dump.
  out["target"] = g && g->targetObjInMap ? g->targetObjInMap->name : "";
  nlohmann::json carried = nlohmann::json::array();
  if (c)
    for (auto& r : c->itemPick)
      if (r) carried.push_back(r->gameObject()->name);
  out["itemPick"] = carried;
}
