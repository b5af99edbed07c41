/*
 * Starts the tween chosen by type when the object is enabled and clears up after it when the
 * object is disabled. OnDisable ends the tweens, cancels the timed switch-off and resets the
 * transform for the next showing. Types without a case animate nothing, yet can still switch the
 * object off.
 */
#include "game/ui/DotweenAnim.h"

#include "engine/tween/Tween.h"

void DotweenAnim::OnEnable() {
  Transform& t = transform();
  switch (type) {
    case DotweenType::ScaleUp:
      Tweens::Scale(t, 1, duration).SetLoops(loop, LoopType::Yoyo).SetEase(Ease::InOutSine);
      break;
    case DotweenType::ScaleClick:
      Tweens::Scale(t, 0.5f, duration).SetLoops(loop, LoopType::Yoyo).SetEase(Ease::InOutSine);
      break;
    case DotweenType::AttentionArrowY: {
      Vector3 p = t.position();
      // The target is taken from the position at activation: from y 1 with offset 0.2 the object
      // travels between 1 and 1.2.
      Tweens::Move(t, {p.x, p.y + offset, p.z}, duration).SetLoops(loop, LoopType::Yoyo).SetEase(Ease::InOutSine);
      break;
    }
    default:
      break;
  }
  if (offAfterLoop > 0) Invoke(&DotweenAnim::SwitchOff, offAfterLoop);
}

void DotweenAnim::SwitchOff() { gameObject()->SetActive(false); }

void DotweenAnim::OnDisable() {
  Tweens::Kill(gameObject(), true);
  // A switch-off still pending would hide the next showing early.
  CancelInvoke(&DotweenAnim::SwitchOff);
  // The reset follows the kill, because finishing the tweens writes their end values to the same
  // transform.
  Transform& t = transform();
  switch (type) {
    case DotweenType::ScaleUp:
      t.localScale = {0, 0, 0};
      break;
    case DotweenType::ScaleClick:
      t.SetPosition({0, 0, 0});
      t.localScale = {1, 1, 1};
      break;
    case DotweenType::AttentionArrowY:
      t.SetPosition({0, 0, 0});
      break;
    default:
      break;
  }
}
