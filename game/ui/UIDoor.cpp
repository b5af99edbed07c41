/*
 * Plays a door transition that is driven by switching the object on and off. SetDoor chooses the
 * sprites and activates the door, OnEnable measures where the halves rest and starts the tweens,
 * and OnDisable ends them. The measuring has to come before the halves are moved out, because
 * those positions are the targets of the slide.
 */
#include "game/ui/UIDoor.h"

#include <nlohmann/json.hpp>

#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/UiKit.h"

UIDoor* UIDoor::Build(Transform* canvas) {
  using namespace UiKit;
  GameObject* root = Stretched("Door", canvas);
  // Switched off before the component is added, so OnEnable does not run while the halves and
  // sprites are still unset.
  root->SetActive(false);
  auto* door = root->AddComponent<UIDoor>();
  Transform* r = &root->transform();

  GameObject* down = GameObject::Create("DoorDown", r);
  RectTransform* rd = RectOf(down);
  rd->anchorMin = {0, 0};
  rd->anchorMax = {1, 0.5f};
  rd->pivot = {0.5f, 0.5f};
  rd->sizeDelta = {0, 30};  // the halves overlap a little at the seam
  // Half the canvas plus 30, shifted by 15, keeps the outer edge flush and pushes only the inner
  // edge past the middle. On a canvas 1080 high the lower half covers 0 to 570 and the upper one
  // 510 to 1080.
  rd->SetAnchoredPosition({0, 15});
  Picture(down, "door_down", Color::white(), false, true);

  GameObject* up = GameObject::Create("DoorUp", r);
  RectTransform* ru = RectOf(up);
  ru->anchorMin = {0, 0.5f};
  ru->anchorMax = {1, 1};
  ru->pivot = {0.5f, 0.5f};
  ru->sizeDelta = {0, 30};
  ru->SetAnchoredPosition({0, -15});
  Picture(up, "door_up", Color::white(), false, true);

  GameObject* flash = Node("Flash", r, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 760});
  door->imgFlash = Picture(flash, "door_flash_win");
  GameObject* txt = Node("Caption", r, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {980, 250});
  door->imgTxt = Picture(txt, "door_txt_win");
  door->imgTxt->preserveAspect = true;

  door->objUp = up;
  door->objDown = down;
  door->spriteTrue = Sprites::Get("door_flash_win");
  door->spriteTxtTrue = Sprites::Get("door_txt_win");
  door->spriteFalse = Sprites::Get("door_flash_lose");
  door->spriteTxtFalse = Sprites::Get("door_txt_lose");
  return door;
}

void UIDoor::SetDoor(bool value) {
  win_ = value;
  // The sprites are set before the door is switched on, so the banner is already the right one
  // when OnEnable starts its pop.
  if (imgFlash) imgFlash->sprite = value ? spriteTrue : spriteFalse;
  if (imgTxt) imgTxt->sprite = value ? spriteTxtTrue : spriteTxtFalse;
  gameObject()->SetActive(true);
}

void UIDoor::OnEnable() {
  // The halves' rests are where the layout puts them now (the window may have changed size since
  // the door last showed; the halves are not switched on yet, so the canvas has not placed them).
  Canvas::ForceUpdateCanvases();
  if (objUp) UiKit::SyncLayout(&objUp->transform());
  if (objDown) UiKit::SyncLayout(&objDown->transform());
  if (objUp) curPosUp = objUp->transform().position();
  if (objDown) curPosDown = objDown->transform().position();
  if (objUp) objUp->SetActive(false);
  if (objDown) objDown->SetActive(false);
  GameManager* gm = GameManager::ins();
  // Without a GameManager the halves start one screen height either side of zero, for example at
  // -1080 and 1080.
  minY = gm ? gm->MinCamY() : -static_cast<float>(Screen::height);
  maxY = gm ? gm->MaxCamY() : static_cast<float>(Screen::height);
  if (objDown) {
    // Only y differs from the rest, so the half travels straight up.
    objDown->transform().SetPosition({curPosDown.x, minY, curPosDown.z});
    objDown->SetActive(true);
    Tweens::Move(objDown->transform(), curPosDown, duration).SetEase(Ease::OutBounce);
  }
  if (objUp) {
    objUp->transform().SetPosition({curPosUp.x, maxY, curPosUp.z});
    objUp->SetActive(true);
    Tweens::Move(objUp->transform(), curPosUp, duration).SetEase(Ease::OutBounce);
  }
  AudioManager::Sfx(AudioManager::SFX_DOOR);
  // The banner pops up as the halves meet and its rays turn slowly behind the caption.
  for (Image* img : {imgFlash.get(), imgTxt.get()}) {
    if (!img) continue;
    Transform& t = img->transform();
    t.localScale = {0, 0, 1};
    // With the default duration of 0.7 the pop starts at 0.49 s and ends at 0.84 s, shortly after
    // the slide is over.
    Tweens::Scale(t, 1, 0.35f).SetDelay(duration * 0.7f).SetEase(Ease::OutBack);
  }
  // The target is one full turn away, so each 12-second loop ends at the angle where it began and
  // repeats without a jump. Linear easing keeps the speed even across the joins.
  if (imgFlash) Tweens::Rotate(imgFlash->transform(), imgFlash->transform().localRotation - 360, 12).SetLoops(-1).SetEase(Ease::Linear);
}

void UIDoor::OnDisable() {
  // Finished at once: the halves stand at their rests again, ready for the next slide.
  if (objUp) Tweens::Kill(objUp.get(), true);
  if (objDown) Tweens::Kill(objDown.get(), true);
  // These stop where they are: the endless turn has no end to jump to, and a half-grown banner
  // does not matter because OnEnable sets its scale back to zero.
  if (imgFlash) Tweens::Kill(imgFlash->gameObject(), false);
  if (imgTxt) Tweens::Kill(imgTxt->gameObject(), false);
}

void UIDoor::DumpState(nlohmann::json& out) const {
  out["win"] = win_;
  out["flash"] = imgFlash && imgFlash->sprite ? imgFlash->sprite->name : "";
  out["caption"] = imgTxt && imgTxt->sprite ? imgTxt->sprite->name : "";
  out["duration"] = duration;
}
