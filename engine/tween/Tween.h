#pragma once
// Tweens: a value driven from a start to an end over a duration with an easing curve.
//
//   Tweens::Move(transform(), {3, 0, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//   Tweens::Fade(image, 0, 0.3f).SetDelay(1).SetLoops(-1, LoopType::Yoyo);
//
// A tween starts on the frame after it is made (or after its delay) and reads its start value then.
// Tweens advance once per frame after the routines, in scaled time unless SetUpdate(true).
// Every tween has an owner, its target object (or, for values and delayed calls, the object named
// when it is made): when the owner is destroyed the tween ends without a further write or callback,
// and Kill(target) ends every tween of a target. Tweens are indexed by target, so killing them
// costs the target's tweens only. A kill ends the tweens that existed when it began; tweens that
// its OnComplete callbacks start live on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

class Transform;

enum class LoopType { Restart, Yoyo };

struct TweenCore {
  std::shared_ptr<LifeToken> target;  // the owner's life; a tween without one is refused
  const Object* targetObject = nullptr;
  float duration = 0;
  float delayLeft = 0;
  float elapsed = 0;
  int loops = 1;       // -1: endless
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::function<float(float)> curve;  // overrides `ease` when set
  bool independent = false;           // unscaled time
  bool started = false;
  bool alive = true;
  bool paused = false;
  bool indexed = false;  // listed under its target in the manager's index
  int64_t bornFrame = 0;  // frame it was made in; it first moves in the next one
  std::function<void()> begin;         // reads the start value
  std::function<void(float)> apply;    // writes the value at an eased progress
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::string id;

  float Eased(float raw) const { return curve ? curve(raw) : Evaluate(ease, raw); }
};

/// Handle to a tween; cheap to copy, safe to keep after the tween has ended.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> c) : c_(std::move(c)) {}

  Tween& SetEase(Ease e);
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetEase(std::function<float(float)> curve);
  Tween& SetDelay(float seconds);
  /// Number of plays (-1 endless); a yoyo's second play runs backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// true: runs in unscaled time (keeps going while the game is paused with timeScale 0).
  Tween& SetUpdate(bool independentUpdate);
  Tween& SetId(std::string id);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  /// Ends the tween; with `complete` it first jumps to its end value and calls OnComplete.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  /// False once it ended, was killed, or its owner was destroyed.
  bool IsActive() const { return c_ && c_->alive && (!c_->target || c_->target->ptr); }
  bool IsPlaying() const { return IsActive() && !c_->paused; }
  /// Loops completed so far.
  int CompletedLoops() const { return c_ ? c_->loopsDone : 0; }
  TweenCore* core() const { return c_.get(); }

 private:
  std::shared_ptr<TweenCore> c_;
};

class TweenManager {
 public:
  /// Takes a tween over; refused, with an error line, when it has no live owner.
  Tween Add(std::shared_ptr<TweenCore> core);
  /// Advances every live tween made before this frame by the frame's scaled or unscaled step.
  void Update(float scaledDt, float unscaledDt);
  /// Ends every live tween whose target is `target` (with `complete`, at its end value and with its
  /// OnComplete); returns how many. Tweens made during the kill are not part of it.
  int KillTarget(const Object* target, bool complete);
  int KillId(const std::string& id, bool complete);
  int KillAll(bool complete);
  size_t ActiveCount() const;

  static void Finish(TweenCore& t, bool callComplete);

 private:
  static bool Live(const TweenCore& t) { return t.alive && t.target->ptr; }
  void Step(TweenCore& t, float dt);
  void Sweep();  // drops ended tweens from the list and the index; never while busy
  int KillWhere(const std::vector<TweenCore*>* list, const std::string* id, bool complete);

  std::vector<std::shared_ptr<TweenCore>> tweens_;  // in creation order
  // Tweens of each target by its life token, which outlives the target while a tween holds it, so
  // a new object at a freed one's address never meets the old one's tweens.
  std::unordered_map<const LifeToken*, std::vector<TweenCore*>> byTarget_;
  size_t sweepAt_ = 64;  // Add sweeps when the list reaches this size, so killed tweens cannot pile up
  int busy_ = 0;         // inside Update or a kill: the list and index only grow
};

namespace Tweens {
/// The manager of the current engine.
TweenManager& Manager();

/// Drives a float read by `getter` and written by `setter` to `end`; ends with `owner`.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
         const Object* owner);
/// Calls `onValue` with a value going from `from` to `to`; ends with `owner`.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue, const Object* owner);
/// Calls `fn` after `delay` seconds unless `owner` is destroyed first.
Tween DelayedCall(float delay, std::function<void()> fn, const Object* owner);

Tween Move(Transform& t, Vector3 end, float duration);
Tween LocalMove(Transform& t, Vector3 end, float duration);
Tween Scale(Transform& t, Vector3 end, float duration);
Tween Scale(Transform& t, float end, float duration);
Tween Rotate(Transform& t, float endDegrees, float duration);
/// Moves to `end` in `jumps` hops of height `power` (world units, upwards on screen).
Tween Jump(Transform& t, Vector3 end, float power, int jumps, float duration);

/// Fades anything with GetAlpha()/SetAlpha(float) (images, texts, canvas groups, sprites).
template <class T>
Tween Fade(T* target, float endAlpha, float duration) {
  auto c = std::make_shared<TweenCore>();
  if (target) {  // Add refuses a tween without a target
    c->target = target->Life();
    c->targetObject = target;
  }
  c->duration = duration;
  auto from = std::make_shared<float>(0.f);
  c->begin = [target, from] { *from = target->GetAlpha(); };
  c->apply = [target, from, endAlpha](float e) { target->SetAlpha(*from + (endAlpha - *from) * e); };
  return Manager().Add(std::move(c));
}

/// Tints anything with GetColor()/SetColor(Color).
template <class T>
Tween ColorTo(T* target, Color end, float duration) {
  auto c = std::make_shared<TweenCore>();
  if (target) {  // Add refuses a tween without a target
    c->target = target->Life();
    c->targetObject = target;
  }
  c->duration = duration;
  auto from = std::make_shared<Color>();
  c->begin = [target, from] { *from = target->GetColor(); };
  c->apply = [target, from, end](float e) { target->SetColor(Color::Lerp(*from, end, e)); };
  return Manager().Add(std::move(c));
}

int Kill(const Object* target, bool complete = false);
int KillId(const std::string& id, bool complete = false);
int KillAll(bool complete = false);
}  // namespace Tweens
