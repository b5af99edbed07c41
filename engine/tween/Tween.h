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
// its OnComplete callbacks start live on. The tweens' data sits in one pool of the manager, their
// start and end values inline: making a tween allocates nothing once the pool has grown.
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

// What a tween drives, so that the common kinds step without a call through a function object:
// their start and end values sit in the tween itself.
enum class TweenKind : uint8_t { Call, Value, To, Move, LocalMove, Scale, Rotate, Jump, Alpha, Tint };

/// One tween's data: a slot of its manager's pool.
struct TweenCore {
  // Read every frame.
  LifeToken* life = nullptr;  // the owner's life, held by `target`
  bool alive = true;
  bool started = false;
  bool paused = false;
  bool independent = false;  // unscaled time
  TweenKind kind = TweenKind::Call;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;  // -1: endless
  int loopsDone = 0;
  float duration = 0;
  float delayLeft = 0;
  float elapsed = 0;
  int64_t bornFrame = 0;  // frame it was made in; it first moves in the next one
  void* subject = nullptr;  // the transform, or what the accessors below are given
  float from[4] = {0, 0, 0, 0};  // start value (read when the tween starts, but for Value)
  float to[4] = {0, 0, 0, 0};
  float power = 0;  // Jump
  int jumps = 1;
  float (*getAlpha)(void*) = nullptr;
  void (*setAlpha)(void*, float) = nullptr;
  Color (*getColor)(void*) = nullptr;
  void (*setColor)(void*, Color) = nullptr;
  // Read now and then.
  std::shared_ptr<LifeToken> target;  // a tween without one is refused
  const Object* targetObject = nullptr;
  std::function<float(float)> curve;  // overrides `ease` when set
  std::function<float()> getter;      // To
  std::function<void(float)> setter;  // To, Value
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::string id;
  TweenCore* nextOfTarget = nullptr;  // the next tween of the same target, in creation order
  bool indexed = false;  // listed under its target in the manager's index
  bool listed = false;   // in the manager's list of tweens
  uint32_t handles = 0;  // handles that point at this slot: it is not reused while any do
  uint32_t block = 0;    // the pool's block that holds it

  float Eased(float raw) const { return curve ? curve(raw) : Evaluate(ease, raw); }
};

/// Handle to a tween; cheap to copy, safe to keep after the tween has ended (and after its manager).
class Tween {
 public:
  Tween() = default;
  Tween(const Tween& o) : c_(o.c_) { Hold(); }
  Tween(Tween&& o) noexcept : c_(std::move(o.c_)) {}
  Tween& operator=(const Tween& o) {
    if (this != &o) {
      Release();
      c_ = o.c_;
      Hold();
    }
    return *this;
  }
  Tween& operator=(Tween&& o) noexcept {
    if (this != &o) {
      Release();
      c_ = std::move(o.c_);
    }
    return *this;
  }
  ~Tween() { Release(); }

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
  friend class TweenManager;
  // `c` shares the life of the pool's block that holds the slot.
  explicit Tween(std::shared_ptr<TweenCore> c) : c_(std::move(c)) { Hold(); }
  void Hold() {
    if (c_) ++c_->handles;
  }
  void Release() {
    if (c_) --c_->handles;
    c_.reset();
  }
  std::shared_ptr<TweenCore> c_;
};

class TweenManager {
 public:
  /// A new tween of `kind` owned by `owner`, made this frame; refused (an empty handle), with an
  /// error line, when the owner is not alive. The caller fills in what the kind drives.
  Tween Make(TweenKind kind, const Object* owner, float duration);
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
  static bool Live(const TweenCore& t) { return t.alive && t.life->ptr; }
  static void Begin(TweenCore& t);
  static void Apply(TweenCore& t, float eased);
  void Step(TweenCore& t, float dt);
  void Sweep();  // drops ended tweens from the list and the index; never while busy
  void Recycle(TweenCore* t);  // an ended slot no handle points at goes back to the pool
  int KillWhere(const TweenCore* head, size_t count, const std::string* id, bool complete);

  // The pool: blocks of slots that stay put (handles share a block's life), and the free slots.
  static constexpr size_t kBlock = 256;
  struct Block {
    TweenCore slots[kBlock];
  };
  std::vector<std::shared_ptr<Block>> blocks_;
  std::vector<TweenCore*> free_;
  std::vector<TweenCore*> parked_;  // ended, off the list, still held by a handle
  std::vector<TweenCore*> tweens_;  // in creation order
  // Tweens of each target by its life token, which outlives the target while a tween holds it, so
  // a new object at a freed one's address never meets the old one's tweens. Each entry heads a
  // list threaded through the tweens; entries taken out are kept to be filled again.
  struct TargetList {
    TweenCore* head = nullptr;
    TweenCore* tail = nullptr;
    size_t count = 0;
  };
  using Index = std::unordered_map<const LifeToken*, TargetList>;
  Index byTarget_;
  std::vector<Index::node_type> spareEntries_;
  size_t sweepAt_ = 64;  // Make sweeps when the list reaches this size, so killed tweens cannot pile up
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
  Tween tw = Manager().Make(TweenKind::Alpha, target, duration);
  if (TweenCore* c = tw.core()) {
    c->subject = target;
    c->to[0] = endAlpha;
    c->getAlpha = [](void* p) { return static_cast<T*>(p)->GetAlpha(); };
    c->setAlpha = [](void* p, float a) { static_cast<T*>(p)->SetAlpha(a); };
  }
  return tw;
}

/// Tints anything with GetColor()/SetColor(Color).
template <class T>
Tween ColorTo(T* target, Color end, float duration) {
  Tween tw = Manager().Make(TweenKind::Tint, target, duration);
  if (TweenCore* c = tw.core()) {
    c->subject = target;
    c->to[0] = end.r, c->to[1] = end.g, c->to[2] = end.b, c->to[3] = end.a;
    c->getColor = [](void* p) { return static_cast<T*>(p)->GetColor(); };
    c->setColor = [](void* p, Color v) { static_cast<T*>(p)->SetColor(v); };
  }
  return tw;
}

int Kill(const Object* target, bool complete = false);
int KillId(const std::string& id, bool complete = false);
int KillAll(bool complete = false);
}  // namespace Tweens
