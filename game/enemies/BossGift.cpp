/*
 * Turns the gift template into an item on the ground, resetting the copy's rotation and scale
 * whatever the template holds.
 */
#include "game/enemies/BossGift.h"

#include "game/gameplay/ItemInGame.h"

GameObject* BossGift::Drop(Vector3 at, Transform* ground, int coin) {
  GameObject* g = preGiftDie ? preGiftDie.Instantiate(ground) : nullptr;
  if (!g) return nullptr;
  g->transform().SetPosition(at);
  g->transform().localRotation = 0;
  g->transform().localScale = {1, 1, 1};
  if (ItemInGame* item = g->GetComponent<ItemInGame>()) item->coinItem = coin;
  return g;
}
