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
    c_->curve = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (c_) c_->curve = [curve](float t) { return curve.Evaluate(t); };
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (c_) c_->curve = std::move(curve);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (c_ && !c_->started) c_->delayLeft = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (c_) {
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

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
  if (!core) return {};
  if (!core->target || !core->target->ptr) {
    LogError("Tweens: a tween needs a live owner to end with; refused");
    return {};
  }
  if (!(core->duration >= 0)) {  // negative or NaN: a NaN would be written into the target every frame
    LogWarning("Tweens: duration " + std::to_string(core->duration) + " is not a length of time; the tween ends at once");
    core->duration = 0;
  }
  core->bornFrame = Time::frameCount;
  if (!busy_ && tweens_.size() >= sweepAt_) {
    Sweep();
    sweepAt_ = std::max<size_t>(64, 2 * tweens_.size());
  }
  byTarget_[core->target.get()].push_back(core.get());
  core->indexed = true;
  tweens_.push_back(core);
  return Tween(std::move(core));
}

void TweenManager::Sweep() {
  size_t w = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore& t = *tweens_[i];
    if (Live(t)) {
      if (w != i) tweens_[w] = std::move(tweens_[i]);
      ++w;
      continue;
    }
    t.alive = false;
    if (!t.indexed) continue;
    // Clean the whole list of this target once; its other ended tweens are unindexed with it.
    auto it = byTarget_.find(t.target.get());
    if (it == byTarget_.end()) continue;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](TweenCore* c) {
                                if (Live(*c)) return false;
                                c->indexed = false;
                                return true;
                              }),
               list.end());
    if (list.empty()) byTarget_.erase(it);
  }
  tweens_.resize(w);
}

void TweenManager::Finish(TweenCore& t, bool callComplete) {
  if (!t.alive) return;
  if (t.target && !t.target->ptr) {
    t.alive = false;
    return;
  }
  if (!t.started) {
    t.started = true;
    if (t.begin) t.begin();
  }
  // A yoyo with an even number of plays ends where it began.
  bool endsBackward = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
  t.loopsDone = t.loops > 0 ? t.loops : t.loopsDone;
  if (t.apply) t.apply(t.Eased(endsBackward ? 0.f : 1.f));
  t.alive = false;
  if (t.onUpdate) t.onUpdate();
  if (callComplete && t.onComplete) {
    auto fn = t.onComplete;  // the callback may drop the last handle to this tween
    Engine::CallbackScope scope(Engine::Current());
    fn();
  }
}

void TweenManager::Step(TweenCore& t, float dt) {
  if (!t.target->ptr) {
    t.alive = false;
    return;
  }
  if (t.paused) return;
  if (t.delayLeft > 0) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0) return;
    dt = -t.delayLeft;
    t.delayLeft = 0;
  }
  if (!t.started) {
    t.started = true;
    if (t.begin) t.begin();
    if (!t.alive) return;
  }
  const float d = t.duration;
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
    t.elapsed = std::fmod(t.elapsed, d);
  }
  float raw = t.elapsed / d;
  bool backward = t.loopType == LoopType::Yoyo && (t.loopsDone % 2) == 1;
  if (t.apply) t.apply(t.Eased(backward ? 1.f - raw : raw));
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
    TweenCore& t = *tweens_[i];
    if (t.alive && t.bornFrame < frame) Step(t, t.independent ? unscaledDt : scaledDt);
    ended += t.alive ? 0 : 1;
  }
  --busy_;
  if (ended && !busy_) Sweep();  // most frames end nothing: no second walk
}

int TweenManager::KillWhere(const std::vector<TweenCore*>* list, const std::string* id, bool complete) {
  // Bounded by the sizes at the start: an OnComplete that starts a tween on the same target (a
  // chained pulse) appends to these lists, and those newcomers are not part of this kill. While
  // busy nothing is swept, so the lists only grow and their entries stay valid.
  ++busy_;
  const size_t n = list ? list->size() : tweens_.size();
  int killed = 0;
  for (size_t i = 0; i < n; ++i) {
    TweenCore& t = list ? *(*list)[i] : *tweens_[i];
    if (!Live(t) || (id && t.id != *id)) continue;
    ++killed;
    if (complete) Finish(t, true);
    else t.alive = false;
  }
  --busy_;
  return killed;
}

int TweenManager::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  auto it = byTarget_.find(target->Life().get());
  if (it == byTarget_.end()) return 0;
  return KillWhere(&it->second, nullptr, complete);  // map nodes stay put when others are added
}

int TweenManager::KillId(const std::string& id, bool complete) { return KillWhere(nullptr, &id, complete); }

int TweenManager::KillAll(bool complete) {
  int n = KillWhere(nullptr, nullptr, complete);
  if (!busy_) Sweep();
  return n;
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return Live(*t); }));
}

// ---- factories ----

TweenManager& Tweens::Manager() { return Engine::Current()->tweens(); }

namespace {
std::shared_ptr<TweenCore> NewCore(const Object* target, float duration) {
  auto c = std::make_shared<TweenCore>();
  if (target) {  // Add refuses a tween without one
    c->target = target->Life();
    c->targetObject = target;
  }
  c->duration = duration;
  return c;
}
}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                 const Object* owner) {
  auto c = NewCore(owner, duration);
  auto from = std::make_shared<float>(0.f);
  c->begin = [getter = std::move(getter), from] { *from = getter(); };
  c->apply = [setter = std::move(setter), from, end](float e) { setter(*from + (end - *from) * e); };
  return Manager().Add(std::move(c));
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue, const Object* owner) {
  auto c = NewCore(owner, duration);
  c->apply = [fn = std::move(onValue), from, to](float e) { fn(from + (to - from) * e); };
  return Manager().Add(std::move(c));
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, const Object* owner) {
  auto c = NewCore(owner, 0);
  c->delayLeft = std::max(0.f, delay);
  c->ease = Ease::Linear;
  c->onComplete = std::move(fn);
  return Manager().Add(std::move(c));
}

Tween Tweens::Move(Transform& t, Vector3 end, float duration) {
  Transform* tr = &t;
  auto c = NewCore(t.gameObject(), duration);
  auto from = std::make_shared<Vector3>();
  c->begin = [tr, from] { *from = tr->position(); };
  c->apply = [tr, from, end](float e) { tr->SetPosition(Vector3::Lerp(*from, end, e)); };
  return Manager().Add(std::move(c));
}

Tween Tweens::LocalMove(Transform& t, Vector3 end, float duration) {
  Transform* tr = &t;
  auto c = NewCore(t.gameObject(), duration);
  auto from = std::make_shared<Vector3>();
  c->begin = [tr, from] { *from = tr->localPosition; };
  c->apply = [tr, from, end](float e) { tr->localPosition = Vector3::Lerp(*from, end, e); };
  return Manager().Add(std::move(c));
}

Tween Tweens::Scale(Transform& t, Vector3 end, float duration) {
  Transform* tr = &t;
  auto c = NewCore(t.gameObject(), duration);
  auto from = std::make_shared<Vector3>();
  c->begin = [tr, from] { *from = tr->localScale; };
  c->apply = [tr, from, end](float e) { tr->localScale = Vector3::Lerp(*from, end, e); };
  return Manager().Add(std::move(c));
}

Tween Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

Tween Tweens::Rotate(Transform& t, float endDegrees, float duration) {
  Transform* tr = &t;
  auto c = NewCore(t.gameObject(), duration);
  auto from = std::make_shared<float>(0.f);
  c->begin = [tr, from] { *from = tr->localRotation; };
  c->apply = [tr, from, endDegrees](float e) { tr->localRotation = *from + (endDegrees - *from) * e; };
  return Manager().Add(std::move(c));
}

Tween Tweens::Jump(Transform& t, Vector3 end, float power, int jumps, float duration) {
  Transform* tr = &t;
  auto c = NewCore(t.gameObject(), duration);
  c->ease = Ease::Linear;
  jumps = std::max(1, jumps);
  auto from = std::make_shared<Vector3>();
  c->begin = [tr, from] { *from = tr->position(); };
  c->apply = [tr, from, end, power, jumps](float e) {
    Vector3 p = Vector3::Lerp(*from, end, e);
    float f = e * static_cast<float>(jumps);
    f -= std::floor(f);
    if (e >= 1.f) f = 0;  // lands exactly
    p.y += power * 4.f * f * (1.f - f);
    tr->SetPosition(p);
  };
  return Manager().Add(std::move(c));
}

int Tweens::Kill(const Object* target, bool complete) { return Manager().KillTarget(target, complete); }
int Tweens::KillId(const std::string& id, bool complete) { return Manager().KillId(id, complete); }
int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }
