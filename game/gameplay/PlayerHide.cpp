/*
 * Takes the player into a hiding spot and out again, with the action button's mode as its state: a
 * press in Hide goes in and sets ExitHide, a press in ExitHide comes out and sets Pick.
 */
#include "game/gameplay/PlayerHide.h"

#include "game/audio/AudioManager.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/PlayerCarry.h"
#include "game/gameplay/PlayerManager.h"

void PlayerHide::Awake() { player_ = GetComponent<PlayerManager>(); }

void PlayerHide::Hide() {
  PlayerManager* p = player_.get();
  if (!p || !p->IsAlive()) return;
  const EStateClick mode = p->eStateClick;
  if (mode == EStateClick::Hide) {
    ItemInGame* spot = currItemHide.get();
    if (!spot) return;
    AudioManager::Sfx(AudioManager::SFX_HIDE);
    if (p->IsCarrying()) {
      p->carry->LeaveAt(*spot);
      p->CheckAnim();
    }
    isHidden_ = true;
    gameObject()->SetActive(false);
    p->SetAction(EStateClick::ExitHide);
    p->LightAction(1);
    spot->SetItemHide(true);
    // Saved before the move to the spot, because the way out restores it.
    currPosBeforeHide = transform().position();
    transform().SetPosition(spot->transform().position());
  } else if (mode == EStateClick::ExitHide) {
    p->CheckAnim();
    p->SetAction(EStateClick::Pick);
    p->LightAction(1);
    isHidden_ = false;
    gameObject()->SetActive(true);
    // Going in needs a spot, coming out does not: one destroyed meanwhile cannot keep the player
    // inside.
    if (currItemHide) currItemHide->SetItemHide(false);
    transform().SetPosition(currPosBeforeHide);
    p->SetTargetObjInMap(false);
  }
}
