/*
 * Decides what the player can take, carries it, and lets it go by a drop, a sale or a hiding spot.
 * Contacts of the pick-up range fill itemCurrent and itemCurrentCart and set the action button;
 * PickUp then moves one offered thing into itemPick. The order of itemPick matters: its front
 * tells whether a weapon is held, a cart stands before its load, and Drop unloads a cart from the
 * back. After a drop, CheckAgain restarts the range so that what lies near is offered anew.
 */
#include "game/gameplay/PlayerCarry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/gameplay/DropItem.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/PlayerCombat.h"
#include "game/gameplay/PlayerHide.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/RunState.h"
#include "game/gameplay/SortLayoutController.h"

namespace {
// Draw orders inside the player's sorting group: what it holds is drawn in front of its body.
constexpr int kOrderHeld = 20;
constexpr int kOrderCart = 14;
// Base for loot in a cart. Its place in the carried list is added, so three items get 17, 18 and
// 19, all in front of the cart at 14.
constexpr int kOrderInCart = 16;
// How bright the action button stands: lit when a press would act, dimmed when it would not.
constexpr float kLightOn = 1, kLightOff = 0.5f;

bool IsMelee(const ItemInGame* it) { return it && it->eStateItem == EStateItem::ItemMelee; }
bool IsLoot(const ItemInGame* it) { return it && it->eStateItem == EStateItem::itemCoin; }
// Goes by the item's type, where IsMelee goes by its state. Drop uses this test to decide whether
// the combat part must let go of a weapon.
bool IsWeaponType(const ItemInGame* it) { return it && (it->indexItem == PlayerManager::kPan || it->indexItem == PlayerManager::kChicken); }

void Reparent(ItemInGame* it, GameObject* parent, bool worldStays) {
  it->transform().SetParent(parent ? &parent->transform() : nullptr, worldStays);
}

// Undoes a mirrored x scale, so -1 becomes 1 and the item does not stay flipped once it is let go.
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

// Gives an item back its own sorting, which Hold and the pick-up had switched off.
void Release(ItemInGame* it) {
  if (it->sort) it->sort->SetEnabled(true);
  SetGroup(it, true);
}

void Erase(std::vector<Ref<ItemInGame>>& list, const ItemInGame* it) {
  // Dead references are removed along with the item, so the list is tidied at each call.
  std::erase_if(list, [it](const Ref<ItemInGame>& r) { return !r || r.get() == it; });
}
}  // namespace

// ---------------------------------------------------------------- set-up

void PlayerCarry::Awake() { player_ = GetComponent<PlayerManager>(); }

void PlayerCarry::OnEnable() {
  if (actionTrigger) {
    trigger_ += actionTrigger->OnTriggerEnter.Add(this, &PlayerCarry::TriggerEnterSorting);
    trigger_ += actionTrigger->OnTriggerExit.Add(this, &PlayerCarry::TriggerExitSorting);
  }
}

void PlayerCarry::OnDisable() { trigger_.Clear(); }

ItemInGame* PlayerCarry::HeldWeapon() const {
  ItemInGame* first = !itemPick.empty() ? itemPick.front().get() : nullptr;
  return IsMelee(first) ? first : nullptr;
}

// ---------------------------------------------------------------- line of sight

bool PlayerCarry::WallBetween(Vector2 to) const {
  // The tutorial skips the test.
  if (player_ && player_->InTutorial()) return false;
  Vector2 from = transform().position();
  Vector2 d = to - from;
  float len = d.magnitude();
  // Too short a distance gives no direction to divide by. The negated test also catches a length
  // that is not a number, and both cases count as no wall.
  if (!(len > 1e-5f) || !std::isfinite(len)) return false;
  int mask = LayerMask::GetMask("wall");
  if (mask == 0) return false;
  // The ray is exactly as long as the distance, so a wall behind the target does not count.
  return static_cast<bool>(Physics2D::Raycast(from, d / len, len, mask));
}

// ---------------------------------------------------------------- the pick-up range

void PlayerCarry::TriggerEnterSorting(Collider2D* other) {
  if (!player_) return;
  if (!other) return;
  if (other->CompareTag("Receiver")) {
    SellAtReceiver();
    return;
  }
  if (!other->CompareTag("Item")) return;
  ItemInGame* item = other->GetComponentInParent<ItemInGame>();
  if (!item || item->isSell) return;
  // An item behind a wall is not listed at all, so it takes a new contact with the range to have
  // it offered later.
  if (WallBetween(item->transform().position())) return;
  ItemInGame* first = itemPick.empty() ? nullptr : itemPick.front().get();
  // With a weapon in hand nothing more is offered, and the button stays on the attack.
  if (IsMelee(first)) return;
  auto mode = [this] { return player_->eStateClick; };
  PlayerManager* p = player_.get();
  auto set = [p](EStateClick m) { p->SetAction(m); };
  auto light = [p](float v) { p->LightAction(v); };
  switch (item->eStateItem) {
    case EStateItem::ItemCart:
      // A button on Drop is left alone, so a cart coming into range does not take the press away
      // from what is carried.
      if (mode() != EStateClick::Drop) {
        set(EStateClick::Pick);
        light(kLightOn);
      }
      // Carts have a list of their own, which PickUp looks at before loot. With empty hands a cart
      // therefore wins over a loot item that came into range earlier.
      itemCurrentCart.push_back(item);
      return;
    case EStateItem::ItemHide:
      set(EStateClick::Hide);
      light(1);
      if (player_->hiding) player_->hiding->Offer(item);
      return;
    case EStateItem::ItemMelee:
      // A weapon needs empty hands, so it is not offered to a player with a cart.
      if (isCart) return;
      if (mode() != EStateClick::Drop) {
        set(EStateClick::Pick);
        light(kLightOn);
      }
      break;
    case EStateItem::itemCoin:
      // With a cart the button turns from Drop to Pick, since loot can join the load. By hand, a
      // button on Drop stays there.
      if (isCart || mode() != EStateClick::Drop) set(EStateClick::Pick);
      light(kLightOn);
      break;
    default: return;
  }
  item->BorderLineOpen();
  itemCurrent.push_back(item);
}

void PlayerCarry::TriggerExitSorting(Collider2D* other) {
  if (!player_) return;
  if (!other || !other->CompareTag("Item")) return;
  ItemInGame* item = other->GetComponentInParent<ItemInGame>();
  if (!item || item->isSell) return;
  PlayerManager* p = player_.get();
  auto set = [p](EStateClick m) { p->SetAction(m); };
  auto light = [p](float v) { p->LightAction(v); };
  ItemInGame* first = itemPick.empty() ? nullptr : itemPick.front().get();
  // What a press does with the hands as they are: attack with a weapon, drop anything else.
  auto carriedMode = [first] { return IsMelee(first) ? EStateClick::AttackMelee : EStateClick::Drop; };
  switch (item->eStateItem) {
    case EStateItem::ItemCart:
      light(kLightOff);
      // Something still in the hands keeps the button lit, because a press can act on it even with
      // the cart out of range.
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
      // The leaving item is still listed here, so a different item at the front means that there
      // is something else to pick.
      if (isCart) set(!itemCurrent.empty() && itemCurrent.front().get() != item ? EStateClick::Pick : EStateClick::Drop);
      if (!first) light(kLightOff);
      break;
    default: break;
  }
  Erase(itemCurrent, item);
  Erase(itemCurrentCart, item);
  // Looked at again after the removal. With A and B in range and A leaving, the case above saw A
  // at the front and chose Drop, but B can still be picked.
  if (!itemCurrent.empty() && IsLoot(itemCurrent.front().get()) && isCart) set(EStateClick::Pick);
}

// ---------------------------------------------------------------- picking up and dropping

void PlayerCarry::PickUp() {
  // Tries a weapon, then a cart, then a loot item, and takes at most one per press. Each path past
  // this check ends in CheckAnim, so the pose is brought in line with the hands even when nothing
  // was taken.
  if (!player_) return;
  if (!player_->IsAlive()) {
    player_->CheckAnim();
    return;
  }
  // What is already in hand is no longer on offer, even before its exit from the range arrives.
  std::erase_if(itemCurrent, [this](const Ref<ItemInGame>& r) { return !r || Carries(r.get()); });
  ItemInGame* inRange = itemCurrent.empty() ? nullptr : itemCurrent.front().get();
  // A weapon is taken with empty hands only: the hands hold one thing without a cart.
  if (IsMelee(inRange)) {
    // Drop raises isPickAnim, so a thing just let go cannot be taken again until the flag is
    // cleared.
    if (itemPick.empty() && !inRange->isPickAnim) {
      ItemInGame* w = inRange;
      Reparent(w, posInPlayer, false);
      w->transform().localPosition = {};
      player_->SetAction(EStateClick::AttackMelee);
      player_->LightAction(1);
      itemPick.push_back(w);
      w->BorderLineClose();
      if (w->sort) w->sort->isPick = true;
      if (player_->combat) player_->combat->TakeWeapon(w);
    }
    player_->CheckAnim();
    return;
  }
  if (itemPick.size() >= 4) {
    player_->CheckAnim();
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
    // The slots belong to the cart being taken, and loot picked up later is placed by them.
    listPosCart = cart->poslistCartItem;
    player_->SetAction(EStateClick::Drop);
    player_->LightAction(kLightOn);
    isCart = true;
    itemPick.front()->SetCollider(false);
    picked_.Invoke(cart);
  } else if (IsLoot(inRange) && !inRange->isPickAnim && (isCart ? itemPick.size() < 4 : itemPick.empty())) {
    ItemInGame* it = inRange;
    player_->SetLaser(true);
    size_t n = itemPick.size();
    // The cart is entry 0, so the slot index is one less than the count before this item: the
    // first loot item finds n = 1 and takes slot 0, the third finds n = 3 and takes slot 2. Empty
    // hands, or a slot that is absent, lead to posInPlayer.
    GameObject* slot = n == 0 ? posInPlayer.get() : (n - 1 < listPosCart.size() ? listPosCart[n - 1].get() : nullptr);
    if (!slot) slot = posInPlayer.get();
    Reparent(it, slot, false);
    it->transform().localPosition = {};
    // The item just taken is still listed in itemCurrent, so it takes two entries for another one
    // to be left to pick.
    player_->SetAction(isCart && itemCurrent.size() >= 2 ? EStateClick::Pick : EStateClick::Drop);
    player_->LightAction(kLightOn);
    itemPick.push_back(it);
    itemPick.front()->transform().localRotation = 0;
    it->BorderLineClose();
    if (it->sort) it->sort->isPick = false;
    it->isPickItem = true;
    SetGroup(it, false);
    Hold(it, n == 0 ? kOrderHeld : kOrderInCart + static_cast<int>(n));
    itemPick.front()->SetCollider(false);
    // The size already counts this item. A cart with two loot items makes 3, so the arrow looks
    // for another item; a third makes 4 and sends it to the receiver, as does a single item held
    // by hand.
    player_->SetTargetObjInMap(!(isCart && itemPick.size() < 4));
    picked_.Invoke(it);
  }
  AudioManager::Sfx(AudioManager::SFX_PICKUP);
  player_->CheckAnim();
}

void PlayerCarry::Drop(bool isSound) {
  if (!player_) return;
  if (!player_->IsAlive()) return;
  CancelInvoke(&PlayerCarry::CheckAgain);
  if (itemPick.empty() || !itemPick.back()) return;
  ItemInGame* last = itemPick.back().get();
  // Tested at the held thing's own position, which can lie beyond a wall the player is standing
  // against. A refusal leaves the hands as they were.
  if (WallBetween(last->transform().position())) {
    player_->RefuseAction();
    AudioManager::Sfx(AudioManager::SFX_ERROR);
    return;
  }
  if (isSound) AudioManager::Sfx(AudioManager::SFX_DROP);
  bool dropped = false;
  // A cart is unloaded one entry a press from the back. With two loot items in it, the second goes
  // first, then the first, then the cart itself.
  if (isCart) {
    if (!last->isPickAnim) {
      dropped = true;
      player_->LightAction(1);
      bool cartOnly = itemPick.size() == 1;
      if (cartOnly) {
        isCart = false;
        // The pick-up switched this collider off; without it the cart on the ground could not meet
        // the range again.
        last->SetCollider(true);
        player_->SetAction(EStateClick::Pick);
        player_->LightAction(kLightOff);
      } else {
        player_->SetAction(EStateClick::Drop);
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
      // Removed only after the lines above, because a cart dropped alone is also the front entry
      // and the list is empty once it is gone.
      itemPick.pop_back();
      player_->SetTargetObjInMap(false);
    }
  } else if (ItemInGame* it = itemPick.front().get(); !it->isPickAnim) {
    dropped = true;
    player_->SetLaser(false);
    bool weapon = IsWeaponType(it);
    if (weapon && player_->combat) player_->combat->DropWeapon(it);
    player_->SetAction(EStateClick::Pick);
    player_->LightAction(kLightOff);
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
    player_->SetTargetObjInMap(false);
  }
  player_->CheckAnim();
  // By then the range can offer the dropped thing again if it still lies within reach.
  Invoke(&PlayerCarry::CheckAgain, 0.5f);
  // Sent last, so that listeners find the list and the button already changed.
  if (dropped) dropped_.Invoke();
}

void PlayerCarry::CheckAgain() {
  if (!actionTrigger) return;
  GameObject* range = actionTrigger->gameObject();
  range->SetActive(false);
  range->SetActive(true);
}

void PlayerCarry::SellAtReceiver() {
  if (!player_) return;
  if (!player_->IsAlive() || itemPick.empty()) return;
  if (posReceiver && WallBetween(posReceiver->transform().parent() ? posReceiver->transform().parent()->position()
                                                                  : posReceiver->transform().position()))
    return;
  std::vector<ItemInGame*> sale;
  for (auto& ref : itemPick) {
    ItemInGame* it = ref.get();
    // A cart or a weapon is not for sale and stays in the hands.
    if (!it || it->eStateItem == EStateItem::ItemCart || IsMelee(it)) continue;
    Reparent(it, posReceiver, true);
    Release(it);
    sale.push_back(it);
    // One sound serves the whole sale, however many items it has.
    if (sale.size() == 1) AudioManager::Sfx(AudioManager::SFX_ITEMSELL);
  }
  if (dropItem) dropItem->DropItemReceviver(sale);
  else if (RunState* run = player_->Run()) {
    // Without a dropItem to carry the goods over, they count as sold at once.
    for (ItemInGame* it : sale) {
      it->isSell = true;
      run->itemSell.push_back(it);
    }
    // Comes after the loop so that the check sees the whole sale, not just its first item.
    run->CheckWin(!run->tutorial);
  }
  player_->SetTargetObjInMap(false);
  // Runs from the end so that an erase does not shift entries still to be tested. The index is
  // compared before it is lowered, so it stops at 0 and does not wrap.
  for (size_t i = itemPick.size(); i-- > 0;)
    if (std::find(sale.begin(), sale.end(), itemPick[i].get()) != sale.end()) itemPick.erase(itemPick.begin() + static_cast<long>(i));
  // After a sale from a cart, the empty cart is the one entry left, and the next press drops it.
  if (itemPick.size() == 1 && !IsMelee(itemPick.front().get())) {
    player_->SetAction(EStateClick::Drop);
    player_->CheckAnim();
    return;
  }
  player_->SetAction(!itemPick.empty() && IsMelee(itemPick.front().get()) ? EStateClick::AttackMelee : EStateClick::Pick);
  player_->CheckAnim();
}

void PlayerCarry::CounterItem() {
  if (!player_) return;
  player_->SetAction(EStateClick::Drop);
  // Only a thing held by hand is thrown back; a cart and its load stay.
  if (isCart || itemPick.empty() || !itemPick.front()) return;
  ItemInGame* it = itemPick.front().get();
  Reparent(it, posOutPlayer, true);
  // The local position is read after the change of parent, so the start and the zero target are
  // both relative to posOutPlayer.
  if (dropItem) dropItem->Throw(it, it->transform().localPosition, {0, 0, 0}, true);
  Erase(itemPick, it);
}

void PlayerCarry::LeaveAt(const ItemInGame& spot) {
  for (size_t i = 0; i < itemPick.size(); ++i) {
    ItemInGame* it = itemPick[i].get();
    if (!it) continue;
    if (isCart) isCart = false;
    Reparent(it, posOutPlayer, true);
    // Entries beyond the slots share the spot's own position: with two slots and three entries,
    // the third lands on the spot itself.
    GameObject* slot = i < spot.poslistCartItem.size() ? spot.poslistCartItem[i].get() : spot.gameObject();
    if (slot) it->transform().SetPosition(slot->transform().position());
    it->transform().localRotation = 0;
    PositiveX(it);
    it->SetCollider(true);
    Release(it);
  }
  // A second pass empties the list, dead references included, because the first one needs the
  // indices unchanged to match entries to slots. Clearing the flags lets the things be picked up
  // again.
  for (size_t i = itemPick.size(); i-- > 0;) {
    if (ItemInGame* it = itemPick[i].get()) {
      it->isPickAnim = false;
      it->isPickItem = false;
    }
    itemPick.erase(itemPick.begin() + static_cast<long>(i));
  }
}
