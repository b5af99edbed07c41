/*
 * Runs the player's swings, hurt effects and death. Attack blocks movement and spends a use, the
 * rig's event opens the hitbox through HandleEvent, and DelayMove ends the swing a second after
 * the press. Signals from the health lead to OnHealthChange and OnDeath. Fall lowers the revive
 * count, and DelayDie then picks between the revive offer and the loss. Both OnDeath and DelayDie
 * give way to a run that is already won.
 */
#include "game/gameplay/PlayerCombat.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/PlayerArrow.h"
#include "game/gameplay/PlayerCarry.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/RunState.h"

namespace {
// The first carried entry, whatever it is.
ItemInGame* First(const PlayerManager& p) {
  return p.carry && !p.carry->itemPick.empty() ? p.carry->itemPick.front().get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- set-up

void PlayerCombat::Awake() { player_ = GetComponent<PlayerManager>(); }

void PlayerCombat::OnEnable() {
  if (player_ && player_->skeleton) rigEvent_ = player_->skeleton->state().Event.Add(this, &PlayerCombat::HandleEvent);
}

void PlayerCombat::OnDisable() { rigEvent_.Disconnect(); }

void PlayerCombat::Start() {
  if (!player_) return;
  // The rig builds its animation state when it wakes, after this object's OnEnable: listen anew.
  if (SkeletonAnimation* rig = player_->skeleton.get()) rigEvent_ = rig->state().Event.Add(this, &PlayerCombat::HandleEvent);
  if (HealthManager* h = player_->healthManager.get()) {
    // Old connections go first, so that no hit or death is handled twice.
    health_.Clear();
    health_ += h->OnDeath.Add(this, &PlayerCombat::OnDeath);
    health_ += h->OnHealthChange.Add(this, &PlayerCombat::OnHealthChange);
  }
  GameManager* gm = GameManager::ins();
  // Without a manager there are no revives, and the first fall loses the run.
  countRevive = gm ? gm->countRevive : 0;
}

// ---------------------------------------------------------------- the weapon

void PlayerCombat::TakeWeapon(ItemInGame* w) {
  weaponTaken_.Invoke();
  if (pan) pan->SetActive(w->indexItem == PlayerManager::kPan);
  if (chicken) chicken->SetActive(w->indexItem == PlayerManager::kChicken);
  w->PickUpWeapon();
  // The picture on the player stands in for the item's own sprite, which DropWeapon shows again.
  if (w->sprite) w->sprite->SetEnabled(false);
  AudioManager::Sfx(AudioManager::SFX_EQUIDWEAPON);
}

void PlayerCombat::DropWeapon(ItemInGame* w) {
  if (pan) pan->SetActive(false);
  if (chicken) chicken->SetActive(false);
  if (w->sprite) w->sprite->SetEnabled(true);
  weaponDropped_.Invoke();
}

void PlayerCombat::Attack(EStateClick mode) {
  PlayerManager* p = player_.get();
  // The movement block doubles as the lock on the swing: it is set below and lifted by DelayMove,
  // so a press in between does nothing.
  if (!p || !p->IsAlive() || p->IsBlockMove()) return;
  ItemInGame* w = First(*p);
  if (!w || w->durability <= 0) return;
  p->SetBlockMove(true);
  if (w->indexItem == PlayerManager::kPan) AudioManager::Sfx(AudioManager::SFX_PAN);
  else if (w->indexItem == PlayerManager::kChicken) AudioManager::Sfx(AudioManager::SFX_CHICKEN);
  p->SetAction(mode);
  p->StateAnim(EStateAnimPlayer::AttackMelee);
  p->LightAction(1);
  // The use is spent at the press, whether or not the swing hits. A weapon that reaches 0 still
  // finishes this swing.
  w->durability -= 1;
  weaponUsed_.Invoke(w->durability);
  // The held picture swings with the arm.
  for (GameObject* g : {pan.get(), chicken.get()})
    if (g && g->activeSelf()) Tweens::Rotate(g->transform(), 100, 0.3f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutQuad);
  Invoke(&PlayerCombat::DelayMove, 1.0f);
}

void PlayerCombat::DelayAttack() {
  if (player_) player_->StateAnim(player_->IsCarrying() ? EStateAnimPlayer::IdlePick : EStateAnimPlayer::Idle);
  if (objPlayerAttack) objPlayerAttack->SetActive(false);
}

void PlayerCombat::DelayMove() {
  DelayAttack();
  if (!player_) return;
  player_->SetBlockMove(false);
  // A worn-out weapon leaves the hand only here, once the swing is over and the pose is reset.
  if (ItemInGame* w = First(*player_); w && w->durability <= 0) player_->Drop(false);
}

void PlayerCombat::HandleEvent(TrackEntry* /*entry*/, const EventData& e) {
  // The pose is tested too, because an event that comes after the swing has ended would open the
  // hitbox with no DelayMove left to close it.
  if (e.name == nameEventAttack && objPlayerAttack && player_ && player_->eState == EStateAnimPlayer::AttackMelee)
    objPlayerAttack->SetActive(true);
}

// ---------------------------------------------------------------- hits, the shield and death

void PlayerCombat::OnHealthChange(float /*health*/) {
  if (vfxHealth) vfxHealth->SetActive(true);
  GameManager* gm = GameManager::ins();
  if (PlayerManager* p = gm ? gm->Player() : nullptr) p->ColorPlayer();
  else if (player_) player_->ColorPlayer();
  Invoke(&PlayerCombat::HideHurtEffect, 0.5f);
}

void PlayerCombat::HideHurtEffect() {
  if (vfxHealth) vfxHealth->SetActive(false);
}

void PlayerCombat::BoosterShield() {
  GameManager* gm = GameManager::ins();
  if (!gm || !gm->isShield) return;
  if (player_ && player_->healthManager) player_->healthManager->SetBlockDamage(true);
  if (shield) shield->SetActive(true);
}

void PlayerCombat::KeepShield() {
  HealthManager* h = player_ ? player_->healthManager.get() : nullptr;
  if (shield && shield->activeSelf() && h && !h->IsBlockDamage()) shield->SetActive(false);
}

void PlayerCombat::OnDeath() {
  if (!player_) return;
  // A run already won stays won: a hit landing during the wait for the win popup decides nothing.
  if (RunState* run = player_->Run(); run && run->IsWinLatched()) return;
  // Death can come in the middle of a swing, while the hitbox is open.
  if (objPlayerAttack) objPlayerAttack->SetActive(false);
  // Nothing to guide a fallen player to; Init shows the arrow again on a revive.
  if (GameObject* arrow = player_->ArrowTarget()) arrow->SetActive(false);
  player_->StateAnim(EStateAnimPlayer::Die);
}

void PlayerCombat::Fall() {
  countRevive -= 1;
  Invoke(&PlayerCombat::DelayDie, 1.0f);
}

void PlayerCombat::DelayDie() {
  RunState* run = player_ ? player_->Run() : nullptr;
  // Checked again here because the run can be won in the second since Fall.
  if (!run || run->IsWinLatched()) return;
  // Fall has already lowered the count. Starting from 1, the first fall leaves 0 and offers a
  // revive; the second leaves -1 and loses.
  if (countRevive < 0) run->Lose();
  else run->OfferRevive();
}
