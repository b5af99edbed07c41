/*
 * Animates values over time. The factories at the end obtain a tween from Make, fill in its
 * subject and end values, and return a handle whose setters adjust it. Update steps the running
 * tweens: Step uses up the delay, records the start value through Begin and writes eased values
 * through Apply until Finish ends the tween. Tweens sit in pooled slots, listed in tweens_ and
 * chained per owner in byTarget_. Ending one only clears its alive flag; Sweep later unlinks it
 * and recycles the slot. Sweeps wait while busy_ is above zero, so callbacks may make and kill
 * tweens during a pass.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// ---- handle ----

Tween& Tween::SetEase(Ease e) {
  if (c_) {
    c_->ease = e;
    // Drops a custom curve set earlier, so it cannot outlast the choice of a named ease.
    c_->curve = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  // The lambda holds its own copy of the curve, so the caller's may change or go away afterwards.
  if (c_) c_->curve = [curve](float t) { return curve.Evaluate(t); };
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (c_) c_->curve = std::move(curve);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Step sets started once the delay has run out, so a later call changes nothing. Negative and
  // NaN delays become 0.
  if (c_ && !c_->started) c_->delayLeft = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (c_) {
    // Any negative count means endless and is stored as -1; 0 is raised to one play.
    c_->loops = loops < 0 ? -1 : std::max(1, loops);
    c_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool independentUpdate) {
  if (c_) c_->independent = independentUpdate;
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (c_) c_->id = std::move(id);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (c_) c_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (c_) c_->onComplete = std::move(fn);
  return *this;
}
// With `complete` the target jumps to its end value and the callbacks run; without it the target
// stays where it is and no callback runs.
void Tween::Kill(bool complete) {
  if (!c_ || !c_->alive) return;
  if (complete) TweenManager::Finish(*c_, true);
  else c_->alive = false;
}
void Tween::Pause() {
  if (c_) c_->paused = true;
}
void Tween::Play() {
  if (c_) c_->paused = false;
}

// ---- manager ----

Tween TweenManager::Make(TweenKind kind, const Object* owner, float duration) {
  // A refused tween yields an empty handle, on which the setters above do nothing, so call chains
  // need no check.
  if (!owner || !owner->Life()->ptr) {
    LogError("Tweens: a tween needs a live owner to end with; refused");
    return {};
  }
  if (!(duration >= 0)) {  // negative or NaN: a NaN would be written into the target every frame
    LogWarning("Tweens: duration " + std::to_string(duration) + " is not a length of time; the tween ends at once");
    duration = 0;
  }
  // Sweeping only at a threshold of twice the survivors keeps the cost per new tween small: with
  // 100 left, the next sweep here comes at 200. It also bounds the list when many tweens are made
  // between updates.
  if (!busy_ && tweens_.size() >= sweepAt_) {
    Sweep();
    sweepAt_ = std::max<size_t>(64, 2 * tweens_.size());
  }
  if (free_.empty()) {
    const auto block = static_cast<uint32_t>(blocks_.size());
    blocks_.push_back(std::make_shared<Block>());
    Block& b = *blocks_.back();
    free_.reserve(free_.size() + kBlock);
    // Filled from the back, so that free_.back() hands out slot 0 first and the block is used in
    // address order.
    for (size_t i = kBlock; i-- > 0;) {
      b.slots[i].block = block;
      free_.push_back(&b.slots[i]);
    }
  }
  TweenCore* t = free_.back();
  free_.pop_back();
  t->kind = kind;
  // Holding the owner's life token keeps its address from being reused, so `life` stays a valid
  // and unique key in byTarget_ even after the owner is gone.
  t->target = owner->Life();
  t->life = t->target.get();
  t->targetObject = owner;
  t->duration = duration;
  t->bornFrame = Time::frameCount;
  if (kind == TweenKind::Call) t->ease = Ease::Linear;
  auto it = byTarget_.find(t->life);
  if (it == byTarget_.end()) {
    if (!spareEntries_.empty()) {
      // An index node that Sweep took out is given the new key and put back, which saves
      // allocating one.
      Index::node_type entry = std::move(spareEntries_.back());
      spareEntries_.pop_back();
      entry.key() = t->life;
      entry.mapped() = {};
      it = byTarget_.insert(std::move(entry)).position;
    } else {
      it = byTarget_.emplace(t->life, TargetList{}).first;
    }
  }
  // Appends at the tail; an empty list has no tail, so its head is set instead.
  TargetList& list = it->second;
  (list.tail ? list.tail->nextOfTarget : list.head) = t;
  list.tail = t;
  ++list.count;
  t->indexed = true;
  t->listed = true;
  tweens_.push_back(t);
  // The handle points at the slot but shares ownership of the whole block, so the slot's memory
  // lasts as long as a handle does, even past the manager.
  return Tween(std::shared_ptr<TweenCore>(blocks_[t->block], t));
}

void TweenManager::Recycle(TweenCore* t) {
  // The block number must survive the reset, because Make uses it to find the block that a handle
  // shares.
  const uint32_t block = t->block;
  *t = TweenCore();  // lets go of the owner's life and the callbacks
  t->block = block;
  // Only now does the slot become available: destroying the callbacks above may run code that
  // makes a tween, which must not receive a slot still being reset.
  free_.push_back(t);
}

// Works in two phases: first it compacts tweens_ in order and repairs the owners' chains, then it
// recycles ended slots. Nothing is recycled in the first phase, as the chains still link through
// those slots.
void TweenManager::Sweep() {
  size_t w = 0;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* t = tweens_[i];
    if (Live(*t)) {
      tweens_[w++] = t;
      continue;
    }
    t->alive = false;
    t->listed = false;
    parked_.push_back(t);  // recycled below, once the list is whole again
    // An earlier ended tween of the same owner already had the chain cleaned. With A ended, B live
    // and C ended, reaching A leaves only B in the chain, and C is merely parked when its turn
    // comes.
    if (!t->indexed) continue;
    // Clean the whole list of this target once; its other ended tweens are unindexed with it.
    auto it = byTarget_.find(t->life);
    if (it == byTarget_.end()) continue;
    TargetList& list = it->second;
    TweenCore* kept = nullptr;
    list.count = 0;
    for (TweenCore* c = list.head; c;) {
      TweenCore* next = c->nextOfTarget;
      c->nextOfTarget = nullptr;
      if (Live(*c)) {
        (kept ? kept->nextOfTarget : list.head) = c;
        kept = c;
        ++list.count;
      } else {
        c->indexed = false;
      }
      c = next;
    }
    // The head is rewritten only when a tween is kept, so with none left it would still point at
    // an ended one.
    if (!kept) list.head = nullptr;
    list.tail = kept;
    if (!list.count) spareEntries_.push_back(byTarget_.extract(it));
  }
  // The list must have its final length before recycling starts, since tweens made meanwhile are
  // appended to it.
  tweens_.resize(w);
  if (parked_.empty()) return;
  // Slots no handle points at go back to the pool; letting go of their callbacks may run code
  // that makes tweens, which then only join the list.
  ++busy_;
  size_t keep = 0;
  for (size_t i = 0; i < parked_.size(); ++i) {
    TweenCore* t = parked_[i];
    // A slot with handles stays parked, so they keep seeing their own ended tween and not a new
    // one in its place; later sweeps try again.
    if (t->handles == 0) Recycle(t);
    else parked_[keep++] = t;
  }
  parked_.resize(keep);
  --busy_;
}

void TweenManager::Finish(TweenCore& t, bool callComplete) {
  if (!t.alive) return;
  // With its owner gone the tween ends silently: no value is written and no callback runs.
  if (t.target && !t.target->ptr) {
    t.alive = false;
    return;
  }
  // A tween completed before its first step still needs its start value, because Apply blends from
  // it and an even yoyo ends on it.
  if (!t.started) {
    t.started = true;
    Begin(t);
  }
  // A yoyo with an even number of plays ends where it began.
  bool endsBackward = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
  t.loopsDone = t.loops > 0 ? t.loops : t.loopsDone;
  Apply(t, t.Eased(endsBackward ? 0.f : 1.f));
  // Cleared before the callbacks, so that killing this tween from within one finds it ended and
  // does not finish it twice.
  t.alive = false;
  if (t.onUpdate) t.onUpdate();
  if (callComplete && t.onComplete) {
    auto fn = t.onComplete;  // the callback may drop the last handle to this tween
    Engine::CallbackScope scope(Engine::Current());
    fn();
  }
}

// Reads the start value when the tween starts, not when it is made, so a delayed tween leaves from
// wherever its subject is by then. Value already has its start from the factory, and Call has
// none.
void TweenManager::Begin(TweenCore& t) {
  auto* tr = static_cast<Transform*>(t.subject);
  auto keep = [&t](Vector3 v) { t.from[0] = v.x, t.from[1] = v.y, t.from[2] = v.z; };
  switch (t.kind) {
    case TweenKind::To: t.from[0] = t.getter(); break;
    case TweenKind::Move:
    case TweenKind::Jump: keep(tr->position()); break;
    case TweenKind::LocalMove: keep(tr->localPosition); break;
    case TweenKind::Scale: keep(tr->localScale); break;
    case TweenKind::Rotate: t.from[0] = tr->localRotation; break;
    case TweenKind::Alpha: t.from[0] = t.getAlpha(t.subject); break;
    case TweenKind::Tint: {
      const Color c = t.getColor(t.subject);
      t.from[0] = c.r, t.from[1] = c.g, t.from[2] = c.b, t.from[3] = c.a;
      break;
    }
    case TweenKind::Call:
    case TweenKind::Value: break;
  }
}

void TweenManager::Apply(TweenCore& t, float e) {
  // Meaningful only for the kinds that drive a Transform; Alpha and Tint hand the subject to their
  // own accessors.
  auto* tr = static_cast<Transform*>(t.subject);
  const Vector3 from{t.from[0], t.from[1], t.from[2]}, to{t.to[0], t.to[1], t.to[2]};
  switch (t.kind) {
    case TweenKind::Call: break;
    case TweenKind::Value:
    case TweenKind::To: t.setter(t.from[0] + (t.to[0] - t.from[0]) * e); break;
    case TweenKind::Move: tr->SetPosition(Vector3::Lerp(from, to, e)); break;
    case TweenKind::LocalMove: tr->localPosition = Vector3::Lerp(from, to, e); break;
    case TweenKind::Scale: tr->localScale = Vector3::Lerp(from, to, e); break;
    case TweenKind::Rotate: tr->localRotation = t.from[0] + (t.to[0] - t.from[0]) * e; break;
    case TweenKind::Jump: {
      Vector3 p = Vector3::Lerp(from, to, e);
      // Splits the progress into equal arcs, each with height 4f(1-f) times power. With 2 jumps, e
      // = 0.25 gives f = 0.5 and the full power, and e = 0.5 gives f = 0, back on the line between
      // the ends.
      float f = e * static_cast<float>(t.jumps);
      f -= std::floor(f);
      if (e >= 1.f) f = 0;  // lands exactly
      p.y += t.power * 4.f * f * (1.f - f);
      tr->SetPosition(p);
      break;
    }
    case TweenKind::Alpha: t.setAlpha(t.subject, t.from[0] + (t.to[0] - t.from[0]) * e); break;
    case TweenKind::Tint:
      t.setColor(t.subject, Color::Lerp(Color(t.from[0], t.from[1], t.from[2], t.from[3]),
                                        Color(t.to[0], t.to[1], t.to[2], t.to[3]), e));
      break;
  }
}

void TweenManager::Step(TweenCore& t, float dt) {
  if (!t.life->ptr) {
    t.alive = false;
    return;
  }
  if (t.paused) return;
  if (t.delayLeft > 0) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0) return;
    // Time left over from the delay goes into the play: with 0.05 to wait and a step of 0.08, the
    // tween starts 0.03 in.
    dt = -t.delayLeft;
    t.delayLeft = 0;
  }
  if (!t.started) {
    t.started = true;
    Begin(t);
    // The getter called by Begin may have killed this tween.
    if (!t.alive) return;
  }
  const float d = t.duration;
  // Ends here before the divisions by d below. Delayed calls have duration 0, so this is where
  // their function runs once the delay is over.
  if (d <= 0) {
    Finish(t, true);
    return;
  }
  t.elapsed += dt;
  if (t.elapsed >= d) {
    // Whole plays counted in floating point: a long step over a short tween holds more than an int.
    const double whole = std::floor(static_cast<double>(t.elapsed) / d);
    if (t.loops >= 0 && t.loopsDone + whole >= t.loops) {
      Finish(t, true);
      return;
    }
    // An endless count stops short of the int's end, keeping its parity (a yoyo's direction).
    constexpr double kCap = 1 << 30;
    const double done = t.loopsDone + whole;
    t.loopsDone = done < kCap ? static_cast<int>(done) : static_cast<int>(kCap + std::fmod(done, 2.0));
    // Carries the remainder into the next play: a duration of 0.5 and 1.2 elapsed make 2 whole
    // plays and leave 0.2, so raw is 0.4.
    t.elapsed = std::fmod(t.elapsed, d);
  }
  float raw = t.elapsed / d;
  // Plays count from 0, so the odd ones of a yoyo run from the end back to the start.
  bool backward = t.loopType == LoopType::Yoyo && (t.loopsDone % 2) == 1;
  Apply(t, t.Eased(backward ? 1.f - raw : raw));
  if (t.onUpdate) t.onUpdate();
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (tweens_.empty()) return;
  ++busy_;
  // Tweens made in this frame (before or during this pass) first move in the next one.
  const int64_t frame = Time::frameCount;
  const size_t n = tweens_.size();
  size_t ended = 0;
  for (size_t i = 0; i < n; ++i) {
    // Refers to the pooled slot, not to the vector's element, so it stays valid when a callback
    // makes a tween and tweens_ reallocates.
    TweenCore& t = *tweens_[i];
    if (t.alive && t.bornFrame < frame) Step(t, t.independent ? unscaledDt : scaledDt);
    // Also counts tweens killed since the last pass, so those are swept too.
    ended += t.alive ? 0 : 1;
  }
  --busy_;
  if (ended && !busy_) Sweep();  // most frames end nothing: no second walk
}

// Walks the owner's chain when `head` is given, otherwise the list of all tweens. A null `id`
// matches any live tween; the result is the number ended.
int TweenManager::KillWhere(const TweenCore* head, size_t count, const std::string* id, bool complete) {
  // Bounded by the sizes at the start: an OnComplete that starts a tween on the same target (a
  // chained pulse) appends to the target's list and to the list of all, and those newcomers are
  // not part of this kill. While busy nothing is swept, so the lists only grow.
  ++busy_;
  int killed = 0;
  const TweenCore* next = head;
  for (size_t i = 0; i < count; ++i) {
    TweenCore& t = head ? *const_cast<TweenCore*>(next) : *tweens_[i];
    // Read before Finish, whose callbacks may append to this chain.
    if (head) next = t.nextOfTarget;
    if (Live(t) && !(id && t.id != *id)) {
      ++killed;
      if (complete) Finish(t, true);
      else t.alive = false;
    }
    if (head && !next) break;
  }
  --busy_;
  return killed;
}

int TweenManager::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  auto it = byTarget_.find(target->Life().get());
  if (it == byTarget_.end() || !it->second.head) return 0;
  return KillWhere(it->second.head, it->second.count, nullptr, complete);
}

int TweenManager::KillId(const std::string& id, bool complete) { return KillWhere(nullptr, tweens_.size(), &id, complete); }

int TweenManager::KillAll(bool complete) {
  int n = KillWhere(nullptr, tweens_.size(), nullptr, complete);
  // Sweeps at once instead of at the next Update, so the owners' tokens and callbacks of tweens
  // without handles are let go now.
  if (!busy_) Sweep();
  return n;
}

// Counts by walking, because ended tweens stay in the list until a sweep.
size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenCore* t) { return Live(*t); }));
}

// ---- factories ----

TweenManager& Tweens::Manager() { return Engine::Current()->tweens(); }

namespace {
// A tween of `kind` driving the transform `t`, from its value when it starts to `end`.
Tween OfTransform(TweenKind kind, Transform& t, Vector3 end, float duration) {
  // The tween is indexed under the GameObject's life, so Kill finds it when given that object.
  Tween tw = Tweens::Manager().Make(kind, t.gameObject(), duration);
  if (TweenCore* c = tw.core()) {
    c->subject = &t;
    c->to[0] = end.x, c->to[1] = end.y, c->to[2] = end.z;
  }
  return tw;
}
}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                 const Object* owner) {
  // The getter is not called here but at the first step.
  Tween tw = Manager().Make(TweenKind::To, owner, duration);
  if (TweenCore* c = tw.core()) {
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->to[0] = end;
  }
  return tw;
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue, const Object* owner) {
  Tween tw = Manager().Make(TweenKind::Value, owner, duration);
  if (TweenCore* c = tw.core()) {
    c->setter = std::move(onValue);
    c->from[0] = from;
    c->to[0] = to;
  }
  return tw;
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, const Object* owner) {
  // The function is stored as the OnComplete callback, so calling OnComplete on the returned
  // handle replaces it, and a kill without `complete` means it never runs. Even with no delay it
  // waits for a later frame.
  Tween tw = Manager().Make(TweenKind::Call, owner, 0);
  if (TweenCore* c = tw.core()) {
    c->delayLeft = std::max(0.f, delay);
    c->onComplete = std::move(fn);
  }
  return tw;
}

Tween Tweens::Move(Transform& t, Vector3 end, float duration) { return OfTransform(TweenKind::Move, t, end, duration); }
Tween Tweens::LocalMove(Transform& t, Vector3 end, float duration) {
  return OfTransform(TweenKind::LocalMove, t, end, duration);
}
Tween Tweens::Scale(Transform& t, Vector3 end, float duration) { return OfTransform(TweenKind::Scale, t, end, duration); }
Tween Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }
Tween Tweens::Rotate(Transform& t, float endDegrees, float duration) {
  // Only the first component is used. The angle is blended as a plain number, so going from 350 to
  // 10 turns back through 180 rather than the short way.
  return OfTransform(TweenKind::Rotate, t, {endDegrees, 0, 0}, duration);
}

Tween Tweens::Jump(Transform& t, Vector3 end, float power, int jumps, float duration) {
  Tween tw = OfTransform(TweenKind::Jump, t, end, duration);
  if (TweenCore* c = tw.core()) {
    // Linear progress gives the arcs equal time; a later SetEase on the handle overrides it.
    c->ease = Ease::Linear;
    c->power = power;
    c->jumps = std::max(1, jumps);
  }
  return tw;
}

int Tweens::Kill(const Object* target, bool complete) { return Manager().KillTarget(target, complete); }
int Tweens::KillId(const std::string& id, bool complete) { return Manager().KillId(id, complete); }
int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }
