#include "game/gameplay/PlayerManager.h"

#include <nlohmann/json.hpp>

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

// The behaviour lands behind these entry points; they are callable (and do nothing) meanwhile.
void PlayerManager::Awake() {}
void PlayerManager::OnEnable() {}
void PlayerManager::Start() {}
void PlayerManager::Update() {}
void PlayerManager::OnDisable() {}
void PlayerManager::Init() {}
void PlayerManager::Revive() {}
void PlayerManager::StateAnim(EStateAnimPlayer EState) { eState = EState; }
void PlayerManager::SetLaser(bool) {}
void PlayerManager::CheckAnim() {}
bool PlayerManager::IsAlive() const { return true; }
void PlayerManager::TriggerEnterSorting(Collider2D*) {}
void PlayerManager::TriggerExitSorting(Collider2D*) {}
void PlayerManager::PickUp() {}
void PlayerManager::Drop(bool) {}
void PlayerManager::CheckAgain() {}
void PlayerManager::CounterItem() {}
bool PlayerManager::CheckLocalScale() const { return true; }
void PlayerManager::MoveArrowTarget(Vector3) {}
void PlayerManager::SellAtReceiver() {}
void PlayerManager::Attack(EStateClick) {}
void PlayerManager::DelayMove() {}
void PlayerManager::DelayAttack() {}
void PlayerManager::OnHealthChange(float) {}
void PlayerManager::OnDeath() {}
void PlayerManager::DelayDie() {}
void PlayerManager::HideHurtEffect() {}
void PlayerManager::HandleEvent(TrackEntry*, const EventData&) {}
void PlayerManager::Hide() {}
void PlayerManager::BoosterShield() {}
void PlayerManager::BoosterSpeed() {}
void PlayerManager::SpeedUp() {}
void PlayerManager::SpeedDown() {}
void PlayerManager::ChangeSkin(const std::string&) {}
void PlayerManager::ColorPlayer() {}
void PlayerManager::BackColor() {}
void PlayerManager::SetTargetObjInMap(bool) {}

void PlayerManager::DumpState(nlohmann::json& out) const {
  out["carrying"] = static_cast<int>(itemPick.size());
  out["eState"] = EStateAnimPlayerName(eState);
  out["isCart"] = isCart;
  out["isHidden"] = isHidden_;
}
