#include "game/gameplay/PlayerManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/DropItem.h"
#include "game/gameplay/JoystickManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/RunState.h"
#include "game/gameplay/SortLayoutController.h"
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
// Draw orders inside the player's sorting group: what it holds is drawn in front of its body.
constexpr int kOrderHeld = 20;
constexpr int kOrderCart = 14;
constexpr int kOrderInCart = 16;

GameManager* Gm() { return GameManager::ins(); }

bool IsMelee(const ItemInGame* it) { return it && it->eStateItem == EStateItem::ItemMelee; }
bool IsLoot(const ItemInGame* it) { return it && it->eStateItem == EStateItem::itemCoin; }
bool IsWeaponType(const ItemInGame* it) { return it && (it->indexItem == PlayerManager::kPan || it->indexItem == PlayerManager::kChicken); }

void Reparent(ItemInGame* it, GameObject* parent, bool worldStays) {
  it->transform().SetParent(parent ? &parent->transform() : nullptr, worldStays);
}

void PositiveX(ItemInGame* it) {
  Vector3& s = it->transform().localScale;
  s.x = std::fabs(s.x);
}

void SetGroup(ItemInGame* it, bool on) {
  if (auto* g = it->GetComponent<SortingGroup>()) g->SetEnabled(on);
}

// Held things stop sorting by their own height and draw at a fixed place in the player's group.
void Hold(ItemInGame* it, int order) {
  if (it->sort) it->sort->SetEnabled(false);
  if (it->sprite) it->sprite->sortingOrder = order;
}

void Release(ItemInGame* it) {
  if (it->sort) it->sort->SetEnabled(true);
  SetGroup(it, true);
}

void Erase(std::vector<Ref<ItemInGame>>& list, const ItemInGame* it) {
  std::erase_if(list, [it](const Ref<ItemInGame>& r) { return !r || r.get() == it; });
}

// How bright the action button stands: lit when a press would act, dimmed when it would not.
constexpr float kLightOn = 1, kLightOff = 0.5f;
}  // namespace

// ---------------------------------------------------------------- lifecycle

void PlayerManager::Awake() {
  playerSpeed = playerSpeedBase;
  run_ = GetComponentInParent<RunState>();
}

void PlayerManager::OnEnable() {
  if (actionTrigger) {
    actionTrigger->OnTriggerEnter.Add(this, &PlayerManager::TriggerEnterSorting);
    actionTrigger->OnTriggerExit.Add(this, &PlayerManager::TriggerExitSorting);
  }
  if (skeleton) skeleton->state().Event.Add(this, &PlayerManager::HandleEvent);
}

void PlayerManager::OnDisable() {
  if (actionTrigger) {
    actionTrigger->OnTriggerEnter.Remove(this, &PlayerManager::TriggerEnterSorting);
    actionTrigger->OnTriggerExit.Remove(this, &PlayerManager::TriggerExitSorting);
  }
  if (skeleton) skeleton->state().Event.Remove(this, &PlayerManager::HandleEvent);
}

void PlayerManager::Start() {
  GameManager* gm = Gm();
  // The rig builds its animation state when it wakes, after this parent's OnEnable: listen anew.
  if (skeleton) {
    skeleton->state().Event.Remove(this, &PlayerManager::HandleEvent);
    skeleton->state().Event.Add(this, &PlayerManager::HandleEvent);
  }
  if (gm && gm->cam) gm->cam->SetCamera(this);
  if (healthManager) {
    healthManager->OnDeath.Remove(this, &PlayerManager::OnDeath);
    healthManager->OnDeath.Add(this, &PlayerManager::OnDeath);
    healthManager->OnHealthChange.Add(this, &PlayerManager::OnHealthChange);
  }
  if (!run_) run_ = GetComponentInParent<RunState>();
  Init();
  countRevive = gm ? gm->countRevive : 0;
  if (playerLocalScale) localScale = playerLocalScale->transform().localScale.x;
}

void PlayerManager::Init() {
  itemCurrent.clear();
  GameManager* gm = Gm();
  if (gm && gm->dataGame) {
    if (txtName) txtName->text = gm->DataPlayer().namePlayer;
    ChangeSkin(gm->DataPlayer().CurrentSkin);
  }
  playerSpeed = playerSpeedBase;
  if (healthManager) healthManager->Init();
  bool tutorial = InTutorial();
  // The first target falls back to the receiver when nothing is left to take.
  if (!tutorial) SetTargetObjInMap(false);
  if (arrowTarget) arrowTarget->SetActive(!tutorial);
  // The list was emptied: what stands in range now (a revive where the player fell, loot next to
  // the start) is offered again by the range's next contacts.
  if (actionTrigger && actionTrigger->gameObject()->activeInHierarchy()) CheckAgain();
}

void PlayerManager::Revive() {
  GameManager* gm = Gm();
  if (gm) gm->ChangeStatePlay(EStateGamePlay::Play);
  Init();
  // What the player still carries decides the action button.
  ItemInGame* first = !itemPick.empty() ? itemPick.front().get() : nullptr;
  if (!first) SetAction(EStateClick::Pick);
  else if (IsMelee(first)) SetAction(EStateClick::AttackMelee);
  else SetAction(EStateClick::Drop);
  LightAction(first ? kLightOn : kLightOff);
  revived_.Invoke();
  CheckAnim();
}

RunState* PlayerManager::Run() const { return run_.get(); }

bool PlayerManager::InTutorial() const { return run_ && run_->tutorial; }

// ---------------------------------------------------------------- the action button

void PlayerManager::SetAction(EStateClick mode) {
  eStateClick = mode;
  actionChanged_.Invoke(mode);
}

void PlayerManager::LightAction(float alpha) { actionLight_.Invoke(alpha); }

void PlayerManager::RefuseAction() { actionRefused_.Invoke(); }

void PlayerManager::PressAction() {
  if (!isBlockMove) CheckAnim();
  const EStateClick mode = eStateClick;
  switch (mode) {
    case EStateClick::Pick: PickUp(); break;
    case EStateClick::Drop: Drop(true); break;
    case EStateClick::Hide:
    case EStateClick::ExitHide: Hide(); break;
    case EStateClick::AttackMelee:
    case EStateClick::AttackGun: Attack(mode); break;
    default: return;
  }
  actionPressed_.Invoke(mode);
}

ItemInGame* PlayerManager::HeldWeapon() const {
  ItemInGame* first = !itemPick.empty() ? itemPick.front().get() : nullptr;
  return IsMelee(first) ? first : nullptr;
}

void PlayerManager::ShowWeapon(int dura, int duraBase, int index) { weaponShown_.Invoke(dura, duraBase, index); }

bool PlayerManager::IsAlive() const { return !healthManager || healthManager->IsAlive(); }

// ---------------------------------------------------------------- movement and animation

void PlayerManager::Update() {
  GameManager* gm = Gm();
  if (!gm || gm->eStateGamePlay == EStateGamePlay::Ready || gm->eStateGamePlay == EStateGamePlay::Pause) return;
  // The shield's picture lasts as long as its block: whatever hit took it, the picture goes.
  if (shield && shield->activeSelf() && healthManager && !healthManager->IsBlockDamage()) shield->SetActive(false);
  if (IsAlive()) {
    JoystickManager* js = JoystickManager::ins();
    Vector2 dir = js ? js->joystickVec2 : Vector2{};
    if (arrowTarget && arrowTarget->activeSelf() && !InTutorial() && targetObjInMap) {
      Vector2 d = Vector2(targetObjInMap->transform().position()) - Vector2(arrowTarget->transform().position());
      if (d.sqrMagnitude() > 0) arrowTarget->transform().SetRotation(std::atan2(d.y, d.x) * Mathf::Rad2Deg - 90);
    }
    if (!isBlockMove) {
      bool carrying = !itemPick.empty();
      if (dir.x != 0 || dir.y != 0) {
        if (playerLocalScale) {
          float s = localScale;
          playerLocalScale->transform().localScale = dir.x > 0 ? Vector3{-s, s, s} : Vector3{s, s, s};
        }
        Vector3 p = transform().position();
        float dt = Time::deltaTime;
        transform().SetPosition({p.x + dir.x * playerSpeed * dt, p.y + dir.y * playerSpeed * dt, 0});
        AudioManager* am = AudioManager::ins();
        if (am && !(am->sfxSource && am->sfxSource->isPlaying())) am->PlaySfx(AudioManager::SFX_RUN);
        if (eState == EStateAnimPlayer::Idle || eState == EStateAnimPlayer::IdlePick)
          StateAnim(carrying ? EStateAnimPlayer::RunPick : EStateAnimPlayer::Run);
      } else if (!carrying) {
        if (eState != EStateAnimPlayer::Idle) StateAnim(EStateAnimPlayer::Idle);
      } else if (eState != EStateAnimPlayer::IdlePick && eState != EStateAnimPlayer::AttackMelee) {
        StateAnim(EStateAnimPlayer::IdlePick);
      }
    }
  }
  // A development aid: touch devices have no such key.
  if (Input::GetKeyDown(KeyCode::P) && healthManager) healthManager->TakeDamage(100);
}

void PlayerManager::StateAnim(EStateAnimPlayer EState) {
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
    case EStateAnimPlayer::AttackGun: break;
    case EStateAnimPlayer::Die:
      if (sk) sk->state().SetAnimation(0, "Die", false);
      countRevive -= 1;
      Invoke(&PlayerManager::DelayDie, 1.0f);
      break;
  }
}

void PlayerManager::SetLaser(bool isActive) {
  auto set = [this](size_t i, bool on) {
    if (i < listLaser.size() && listLaser[i]) listLaser[i]->SetActive(on);
  };
  if (!isActive) {
    for (size_t i = 0; i < listLaser.size(); ++i) set(i, false);
    return;
  }
  set(0, true);
  set(1, true);
  if (!isCart) {
    set(2, true);
    set(3, true);
  } else {
    set(4, true);
  }
}

void PlayerManager::CheckAnim() {
  // A fallen player stays down until it revives, whatever button is pressed meanwhile.
  if (!IsAlive()) return;
  JoystickManager* js = JoystickManager::ins();
  Vector2 dir = js ? js->joystickVec2 : Vector2{};
  bool carrying = !itemPick.empty();
  if (dir.x != 0 || dir.y != 0) StateAnim(carrying ? EStateAnimPlayer::RunPick : EStateAnimPlayer::Run);
  else StateAnim(carrying ? EStateAnimPlayer::IdlePick : EStateAnimPlayer::Idle);
}

// ---------------------------------------------------------------- line of sight

namespace {
// A wall on the layer "wall" between the player and a point. The tutorial skips the test.
bool WallBetween(const PlayerManager& p, Vector2 from, Vector2 to) {
  if (p.InTutorial()) return false;
  Vector2 d = to - from;
  float len = d.magnitude();
  if (!(len > 1e-5f) || !std::isfinite(len)) return false;
  int mask = LayerMask::GetMask("wall");
  if (mask == 0) return false;
  return static_cast<bool>(Physics2D::Raycast(from, d / len, len, mask));
}
}  // namespace

// ---------------------------------------------------------------- the pick-up range

void PlayerManager::TriggerEnterSorting(Collider2D* other) {
  if (!other) return;
  if (other->CompareTag("Receiver")) {
    SellAtReceiver();
    return;
  }
  if (!other->CompareTag("Item")) return;
  ItemInGame* item = other->GetComponentInParent<ItemInGame>();
  if (!item || item->isSell) return;
  if (WallBetween(*this, transform().position(), item->transform().position())) return;
  ItemInGame* first = itemPick.empty() ? nullptr : itemPick.front().get();
  if (IsMelee(first)) return;
  auto mode = [this] { return eStateClick; };
  auto set = [this](EStateClick m) { SetAction(m); };
  auto light = [this](float v) { LightAction(v); };
  switch (item->eStateItem) {
    case EStateItem::ItemCart:
      if (mode() != EStateClick::Drop) {
        set(EStateClick::Pick);
        light(kLightOn);
      }
      itemCurrentCart.push_back(item);
      return;
    case EStateItem::ItemHide:
      set(EStateClick::Hide);
      light(1);
      currItemHide = item;
      return;
    case EStateItem::ItemMelee:
      if (isCart) return;
      if (mode() != EStateClick::Drop) {
        set(EStateClick::Pick);
        light(kLightOn);
      }
      break;
    case EStateItem::itemCoin:
      if (isCart || mode() != EStateClick::Drop) set(EStateClick::Pick);
      light(kLightOn);
      break;
    default: return;
  }
  item->BorderLineOpen();
  itemCurrent.push_back(item);
}

void PlayerManager::TriggerExitSorting(Collider2D* other) {
  if (!other || !other->CompareTag("Item")) return;
  ItemInGame* item = other->GetComponentInParent<ItemInGame>();
  if (!item || item->isSell) return;
  auto set = [this](EStateClick m) { SetAction(m); };
  auto light = [this](float v) { LightAction(v); };
  ItemInGame* first = itemPick.empty() ? nullptr : itemPick.front().get();
  auto carriedMode = [first] { return IsMelee(first) ? EStateClick::AttackMelee : EStateClick::Drop; };
  switch (item->eStateItem) {
    case EStateItem::ItemCart:
      light(kLightOff);
      if (first) {
        set(carriedMode());
        light(kLightOn);
      }
      break;
    case EStateItem::ItemHide:
      if (isCart) set(itemCurrent.empty() ? EStateClick::Drop : EStateClick::Pick);
      else set(first ? carriedMode() : EStateClick::Pick);
      light(kLightOn);
      break;
    case EStateItem::ItemMelee:
      item->BorderLineClose();
      if (isCart) {
        set(EStateClick::Drop);
        light(kLightOn);
      }
      break;
    case EStateItem::itemCoin:
      item->BorderLineClose();
      if (isCart) set(!itemCurrent.empty() && itemCurrent.front().get() != item ? EStateClick::Pick : EStateClick::Drop);
      if (!first) light(kLightOff);
      break;
    default: break;
  }
  Erase(itemCurrent, item);
  Erase(itemCurrentCart, item);
  if (!itemCurrent.empty() && IsLoot(itemCurrent.front().get()) && isCart) set(EStateClick::Pick);
}

// ---------------------------------------------------------------- picking up and dropping

void PlayerManager::PickUp() {
  if (!IsAlive()) {
    CheckAnim();
    return;
  }
  // What is already in hand is no longer on offer, even before its exit from the range arrives.
  std::erase_if(itemCurrent, [this](const Ref<ItemInGame>& r) { return !r || Carries(r.get()); });
  ItemInGame* inRange = itemCurrent.empty() ? nullptr : itemCurrent.front().get();
  // A weapon is taken with empty hands only: the hands hold one thing without a cart.
  if (IsMelee(inRange)) {
    if (itemPick.empty() && !inRange->isPickAnim) {
      ItemInGame* w = inRange;
      Reparent(w, posInPlayer, false);
      w->transform().localPosition = {};
      SetAction(EStateClick::AttackMelee);
      LightAction(1);
      itemPick.push_back(w);
      w->BorderLineClose();
      if (w->sort) w->sort->isPick = true;
      weaponTaken_.Invoke();
      if (pan) pan->SetActive(w->indexItem == kPan);
      if (chicken) chicken->SetActive(w->indexItem == kChicken);
      w->PickUpWeapon();
      if (w->sprite) w->sprite->SetEnabled(false);
      AudioManager::Sfx(AudioManager::SFX_EQUIDWEAPON);
    }
    CheckAnim();
    return;
  }
  if (itemPick.size() >= 4) {
    CheckAnim();
    return;
  }
  ItemInGame* cart = itemCurrentCart.empty() ? nullptr : itemCurrentCart[static_cast<size_t>(indexItemCart)].get();
  if (cart && !cart->isPickAnim && itemPick.empty() && !isCart) {
    Reparent(cart, posCart, false);
    cart->transform().localPosition = {};
    itemPick.push_back(cart);
    cart->BorderLineClose();
    if (cart->sort) cart->sort->isPick = false;
    SetGroup(cart, false);
    Hold(cart, kOrderCart);
    listPosCart = cart->poslistCartItem;
    SetAction(EStateClick::Drop);
    LightAction(kLightOn);
    isCart = true;
    itemPick.front()->SetCollider(false);
    picked_.Invoke(cart);
  } else if (IsLoot(inRange) && !inRange->isPickAnim && (isCart ? itemPick.size() < 4 : itemPick.empty())) {
    ItemInGame* it = inRange;
    SetLaser(true);
    size_t n = itemPick.size();
    GameObject* slot = n == 0 ? posInPlayer.get() : (n - 1 < listPosCart.size() ? listPosCart[n - 1].get() : nullptr);
    if (!slot) slot = posInPlayer.get();
    Reparent(it, slot, false);
    it->transform().localPosition = {};
    SetAction(isCart && itemCurrent.size() >= 2 ? EStateClick::Pick : EStateClick::Drop);
    LightAction(kLightOn);
    itemPick.push_back(it);
    itemPick.front()->transform().localRotation = 0;
    it->BorderLineClose();
    if (it->sort) it->sort->isPick = false;
    it->isPickItem = true;
    SetGroup(it, false);
    Hold(it, n == 0 ? kOrderHeld : kOrderInCart + static_cast<int>(n));
    itemPick.front()->SetCollider(false);
    SetTargetObjInMap(!(isCart && itemPick.size() < 4));
    picked_.Invoke(it);
  }
  AudioManager::Sfx(AudioManager::SFX_PICKUP);
  CheckAnim();
}

void PlayerManager::Drop(bool isSound) {
  if (!IsAlive()) return;
  CancelInvoke(&PlayerManager::CheckAgain);
  if (itemPick.empty() || !itemPick.back()) return;
  ItemInGame* last = itemPick.back().get();
  if (WallBetween(*this, transform().position(), last->transform().position())) {
    RefuseAction();
    AudioManager::Sfx(AudioManager::SFX_ERROR);
    return;
  }
  if (isSound) AudioManager::Sfx(AudioManager::SFX_DROP);
  bool dropped = false;
  if (isCart) {
    if (!last->isPickAnim) {
      dropped = true;
      LightAction(1);
      bool cartOnly = itemPick.size() == 1;
      if (cartOnly) {
        isCart = false;
        last->SetCollider(true);
        SetAction(EStateClick::Pick);
        LightAction(kLightOff);
      } else {
        SetAction(EStateClick::Drop);
      }
      last->isPickAnim = true;
      last->isPickItem = false;
      if (last->eStateItem == EStateItem::ItemCart) {
        Reparent(last, posOutPlayer, true);
        if (dropItem) dropItem->DropCart(last);
      } else {
        GameObject* slot = listPosCart.size() > 2 ? listPosCart[2].get() : nullptr;
        if (slot) {
          Reparent(last, slot, true);
          last->transform().localPosition = slot->transform().localPosition;
        }
        Reparent(last, posOutPlayer, true);
        if (dropItem) dropItem->DropItems(last);
      }
      itemPick.front()->transform().localRotation = 0;
      PositiveX(last);
      itemPick.pop_back();
      SetTargetObjInMap(false);
    }
  } else if (ItemInGame* it = itemPick.front().get(); !it->isPickAnim) {
    dropped = true;
    SetLaser(false);
    bool weapon = IsWeaponType(it);
    if (weapon) {
      if (pan) pan->SetActive(false);
      if (chicken) chicken->SetActive(false);
      if (it->sprite) it->sprite->SetEnabled(true);
      weaponDropped_.Invoke();
    }
    SetAction(EStateClick::Pick);
    LightAction(kLightOff);
    it->SetCollider(true);
    it->isPickAnim = true;
    it->isPickItem = false;
    Reparent(it, posOutPlayer, true);
    if (dropItem) dropItem->DropItems(it);
    it->transform().localRotation = 0;
    PositiveX(it);
    // A weapon with no uses left breaks as it leaves the hand.
    if (weapon && it->durability <= 0) it->gameObject()->SetActive(false);
    Erase(itemPick, it);
    SetTargetObjInMap(false);
  }
  CheckAnim();
  Invoke(&PlayerManager::CheckAgain, 0.5f);
  if (dropped) dropped_.Invoke();
}

void PlayerManager::CheckAgain() {
  if (!actionTrigger) return;
  GameObject* range = actionTrigger->gameObject();
  range->SetActive(false);
  range->SetActive(true);
}

void PlayerManager::SellAtReceiver() {
  if (!IsAlive() || itemPick.empty()) return;
  if (posReceiver && WallBetween(*this, transform().position(), posReceiver->transform().parent()
                                                             ? posReceiver->transform().parent()->position()
                                                             : posReceiver->transform().position()))
    return;
  std::vector<ItemInGame*> sale;
  for (auto& ref : itemPick) {
    ItemInGame* it = ref.get();
    if (!it || it->eStateItem == EStateItem::ItemCart || IsMelee(it)) continue;
    Reparent(it, posReceiver, true);
    Release(it);
    sale.push_back(it);
    if (sale.size() == 1) AudioManager::Sfx(AudioManager::SFX_ITEMSELL);
  }
  if (dropItem) dropItem->DropItemReceviver(sale);
  else if (RunState* run = Run()) {
    for (ItemInGame* it : sale) {
      it->isSell = true;
      run->itemSell.push_back(it);
    }
    run->CheckWin(!run->tutorial);
  }
  SetTargetObjInMap(false);
  for (size_t i = itemPick.size(); i-- > 0;)
    if (std::find(sale.begin(), sale.end(), itemPick[i].get()) != sale.end()) itemPick.erase(itemPick.begin() + static_cast<long>(i));
  if (itemPick.size() == 1 && !IsMelee(itemPick.front().get())) {
    SetAction(EStateClick::Drop);
    CheckAnim();
    return;
  }
  SetAction(!itemPick.empty() && IsMelee(itemPick.front().get()) ? EStateClick::AttackMelee : EStateClick::Pick);
  CheckAnim();
}

void PlayerManager::CounterItem() {
  SetAction(EStateClick::Drop);
  if (isCart || itemPick.empty() || !itemPick.front()) return;
  ItemInGame* it = itemPick.front().get();
  Reparent(it, posOutPlayer, true);
  if (dropItem) dropItem->Throw(it, it->transform().localPosition, {0, 0, 0}, true);
  Erase(itemPick, it);
}

bool PlayerManager::CheckLocalScale() const { return !playerLocalScale || playerLocalScale->transform().localPosition.x >= 0; }

void PlayerManager::MoveArrowTarget(Vector3 point) {
  if (!arrowTarget) return;
  arrowTarget->SetActive(true);
  StopCoroutine(arrowRoutine_);
  Ref<GameObject> arrow = arrowTarget;
  arrowRoutine_ = StartCoroutine([](Ref<GameObject> arrow, Vector3 point) -> Routine {
    while (arrow) {
      Vector2 d = Vector2(point) - Vector2(arrow->transform().position());
      if (d.sqrMagnitude() > 0) arrow->transform().SetRotation(std::atan2(d.y, d.x) * Mathf::Rad2Deg - 90);
      co_await NextFrame();
    }
  }(arrow, point));
}

// ---------------------------------------------------------------- combat and death

void PlayerManager::Attack(EStateClick mode) {
  if (!IsAlive() || isBlockMove || itemPick.empty() || !itemPick.front()) return;
  ItemInGame* w = itemPick.front().get();
  if (w->durability <= 0) return;
  isBlockMove = true;
  if (w->indexItem == kPan) AudioManager::Sfx(AudioManager::SFX_PAN);
  else if (w->indexItem == kChicken) AudioManager::Sfx(AudioManager::SFX_CHICKEN);
  SetAction(mode);
  StateAnim(EStateAnimPlayer::AttackMelee);
  LightAction(1);
  w->durability -= 1;
  weaponUsed_.Invoke(w->durability);
  // The held picture swings with the arm.
  for (GameObject* g : {pan.get(), chicken.get()})
    if (g && g->activeSelf()) Tweens::Rotate(g->transform(), 100, 0.3f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutQuad);
  Invoke(&PlayerManager::DelayMove, 1.0f);
}

void PlayerManager::DelayAttack() {
  StateAnim(itemPick.empty() ? EStateAnimPlayer::Idle : EStateAnimPlayer::IdlePick);
  if (objPlayerAttack) objPlayerAttack->SetActive(false);
}

void PlayerManager::DelayMove() {
  DelayAttack();
  isBlockMove = false;
  if (!itemPick.empty() && itemPick.front() && itemPick.front()->durability <= 0) Drop(false);
}

void PlayerManager::HandleEvent(TrackEntry* /*entry*/, const EventData& e) {
  if (e.name == nameEventAttack && objPlayerAttack && eState == EStateAnimPlayer::AttackMelee) objPlayerAttack->SetActive(true);
}

void PlayerManager::OnHealthChange(float /*health*/) {
  if (vfxHealth) vfxHealth->SetActive(true);
  GameManager* gm = Gm();
  if (PlayerManager* p = gm ? gm->Player() : nullptr) p->ColorPlayer();
  else ColorPlayer();
  Invoke(&PlayerManager::HideHurtEffect, 0.5f);
}

void PlayerManager::HideHurtEffect() {
  if (vfxHealth) vfxHealth->SetActive(false);
}

void PlayerManager::OnDeath() {
  // A run already won stays won: a hit landing during the wait for the win popup decides nothing.
  if (run_ && run_->IsWinLatched()) return;
  if (objPlayerAttack) objPlayerAttack->SetActive(false);
  // Nothing to guide a fallen player to; Init shows the arrow again on a revive.
  if (arrowTarget) arrowTarget->SetActive(false);
  StateAnim(EStateAnimPlayer::Die);
}

void PlayerManager::DelayDie() {
  RunState* run = Run();
  if (!run || run->IsWinLatched()) return;
  if (countRevive < 0) run->Lose();
  else run->OfferRevive();
}

// ---------------------------------------------------------------- hiding, boosters, sprint

void PlayerManager::Hide() {
  if (!IsAlive()) return;
  const EStateClick mode = eStateClick;
  if (mode == EStateClick::Hide) {
    ItemInGame* spot = currItemHide.get();
    if (!spot) return;
    AudioManager::Sfx(AudioManager::SFX_HIDE);
    if (!itemPick.empty()) {
      for (size_t i = 0; i < itemPick.size(); ++i) {
        ItemInGame* it = itemPick[i].get();
        if (!it) continue;
        if (isCart) isCart = false;
        Reparent(it, posOutPlayer, true);
        GameObject* slot = i < spot->poslistCartItem.size() ? spot->poslistCartItem[i].get() : spot->gameObject();
        if (slot) it->transform().SetPosition(slot->transform().position());
        it->transform().localRotation = 0;
        PositiveX(it);
        it->SetCollider(true);
        Release(it);
      }
      for (size_t i = itemPick.size(); i-- > 0;) {
        if (ItemInGame* it = itemPick[i].get()) {
          it->isPickAnim = false;
          it->isPickItem = false;
        }
        itemPick.erase(itemPick.begin() + static_cast<long>(i));
      }
      CheckAnim();
    }
    isHidden_ = true;
    gameObject()->SetActive(false);
    SetAction(EStateClick::ExitHide);
    LightAction(1);
    spot->SetItemHide(true);
    currPosBeforeHide = transform().position();
    transform().SetPosition(spot->transform().position());
  } else if (mode == EStateClick::ExitHide) {
    CheckAnim();
    SetAction(EStateClick::Pick);
    LightAction(1);
    isHidden_ = false;
    gameObject()->SetActive(true);
    if (currItemHide) currItemHide->SetItemHide(false);
    transform().SetPosition(currPosBeforeHide);
    SetTargetObjInMap(false);
  }
}

void PlayerManager::BoosterShield() {
  GameManager* gm = Gm();
  if (!gm || !gm->isShield) return;
  if (healthManager) healthManager->SetBlockDamage(true);
  if (shield) shield->SetActive(true);
}

void PlayerManager::BoosterSpeed() {
  GameManager* gm = Gm();
  if (gm && gm->isSpeed) playerSpeedBase += 2;
  playerSpeed = playerSpeedBase;
}

void PlayerManager::SpeedUp() {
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
  Invoke(&PlayerManager::BackColor, 0.2f);
}

void PlayerManager::BackColor() {
  GameManager* gm = Gm();
  if (skeleton) {
    if (gm && gm->dataGame) skeleton->skeleton().SetSkin(gm->DataPlayer().CurrentSkin);
    skeleton->skeleton().SetColor(Color(1, 1, 1, 1));
  }
}

void PlayerManager::SetTargetObjInMap(bool toReceiver) {
  if (InTutorial()) return;
  GameManager* gm = Gm();
  MapController* map = gm ? gm->MapControllerActive() : nullptr;
  if (!map) map = GetComponentInParent<MapController>();
  ItemInGame* nearest = map ? map->GetItemNearest() : nullptr;
  targetObjInMap = (!nearest || toReceiver) ? posReceiver.get() : nearest->gameObject();
}

void PlayerManager::DumpState(nlohmann::json& out) const {
  out["carrying"] = static_cast<int>(itemPick.size());
  out["eState"] = EStateAnimPlayerName(eState);
  out["eStateClick"] = EStateClickName(eStateClick);
  out["isCart"] = isCart;
  out["isHidden"] = isHidden_;
  out["isBlockMove"] = isBlockMove;
  out["playerSpeed"] = playerSpeed;
  out["playerSpeedBase"] = playerSpeedBase;
  out["countRevive"] = countRevive;
  out["inRange"] = static_cast<int>(itemCurrent.size());
  out["cartsInRange"] = static_cast<int>(itemCurrentCart.size());
  out["health"] = healthManager ? healthManager->CurrentHealth() : 0.f;
  out["target"] = targetObjInMap ? targetObjInMap->name : "";
  nlohmann::json carried = nlohmann::json::array();
  for (auto& r : itemPick)
    if (r) carried.push_back(r->gameObject()->name);
  out["itemPick"] = carried;
}
