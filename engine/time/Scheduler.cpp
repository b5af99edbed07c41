#include "engine/time/Scheduler.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

Scheduler* Scheduler::current = nullptr;

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (auto* q : {&frameQueue_, &waitQueue_})
    for (RoutineTask* t : *q)
      if (t->state == RoutineTask::kLive && t->top) t->top.destroy();
}

// ---- awaiters ----

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // A nested routine hands back to its caller, unless the routine was stopped inside it (an
  // exception): then nothing after the nested call runs.
  if (p.continuation && !(p.task && p.task->stopRequested)) {
    if (p.task) p.task->current = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    LogError("routine stopped by an unknown exception");
  }
  if (task) task->stopRequested = true;
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle parent) noexcept {
  auto& cp = child.promise();
  cp.task = parent.promise().task;
  cp.continuation = parent;
  if (cp.task) cp.task->current = child;
  return child;
}

bool Coroutine::IsRunning() const { return Scheduler::current && Scheduler::current->IsRunning(*this); }

// ---- routines ----

namespace {
bool RefuseOwner(const Component* owner, const char* what) {
  if (!owner) {
    LogError(std::string(what) + ": no owner; refused");
    return true;
  }
  if (owner->IsDestroyPending()) {
    const GameObject* go = owner->gameObject();
    LogError(std::string(what) + ": '" + (go ? go->name : std::string("?")) + "' (" + owner->TypeName() +
             ") is being destroyed; refused");
    return true;
  }
  return false;
}
}  // namespace

RoutineTask* Scheduler::Alloc() {
  if (free_.empty()) {
    // Tasks come in blocks, so a pass over many routines walks contiguous memory.
    pool_.push_back(std::make_unique<RoutineTask[]>(kTaskBlock));
    RoutineTask* block = pool_.back().get();
    for (size_t i = kTaskBlock; i-- > 0;) free_.push_back(&block[i]);
  }
  RoutineTask* t = free_.back();
  free_.pop_back();
  const uint32_t gen = t->generation + 1;
  *t = RoutineTask{};
  t->generation = gen;
  t->state = RoutineTask::kLive;
  return t;
}

void Scheduler::Free(RoutineTask* t) {
  if (t->state != RoutineTask::kLive) return;
  t->state = RoutineTask::kDead;
  t->generation++;
  --liveCount_;
  if (Component* o = t->owner) {
    o->routineCount_--;
    if (t->ownerPrev) t->ownerPrev->ownerNext = t->ownerNext;
    else o->routines_ = t->ownerNext;
    if (t->ownerNext) t->ownerNext->ownerPrev = t->ownerPrev;
  }
  t->ownerPrev = t->ownerNext = nullptr;
  t->owner = nullptr;
  t->ownerLife.reset();
  // Last: destroying the frame runs the routine's destructors, which may start or stop routines.
  std::coroutine_handle<> top = std::exchange(t->top, {});
  t->current = {};
  if (top) top.destroy();
}

void Scheduler::Release(RoutineTask* t) {
  t->state = RoutineTask::kFree;
  free_.push_back(t);
}

void Scheduler::Enqueue(RoutineTask* t) {
  if (t->wait == RoutineTask::kFrame) frameQueue_.push_back(t);
  else waitQueue_.push_back(t);
}

Coroutine Scheduler::Start(Component* owner, Routine r) {
  if (RefuseOwner(owner, "StartCoroutine")) return {};
  auto h = r.Release();
  if (!h) return {};
  RoutineTask* t = Alloc();
  ++liveCount_;
  t->top = h;
  t->current = h;
  t->owner = owner;
  t->ownerLife = owner->Life();
  owner->routineCount_++;
  t->ownerNext = owner->routines_;
  if (owner->routines_) owner->routines_->ownerPrev = t;
  owner->routines_ = t;
  h.promise().task = t;
  Coroutine c{t, t->generation};

  Scheduler* prev = current;
  current = this;
  t->frame = Time::frameCount;
  t->running = true;
  t->current.resume();
  t->running = false;
  current = prev;
  if (t->done || t->stopRequested) {
    Free(t);
    Release(t);  // never listed
  } else {
    Enqueue(t);
  }
  return c;
}

bool Scheduler::IsRunning(const Coroutine& c) const {
  return c.task && c.task->state == RoutineTask::kLive && c.task->generation == c.generation &&
         !c.task->stopRequested;
}

void Scheduler::Stop(const Coroutine& c) {
  if (!IsRunning(c)) return;
  RoutineTask* t = c.task;
  if (t->running) t->stopRequested = true;  // ended when it suspends
  else Free(t);                              // its queue drops it on the next pass
}

void Scheduler::StopAll(Component* owner) {
  if (!owner || owner->routineCount_ <= 0) return;
  for (RoutineTask* t = owner->routines_; t;) {
    RoutineTask* next = t->ownerNext;  // Stop may free t, which unlinks it
    if (!t->stopRequested) Stop(Coroutine{t, t->generation});
    t = next;
  }
}

bool Scheduler::Ready(const RoutineTask& t) const {
  switch (t.wait) {
    case RoutineTask::kSeconds: return Time::time >= t.wake;
    case RoutineTask::kRealtime: return Time::realtimeSinceStartup >= t.wake;
    case RoutineTask::kUntil: return t.pred();
    default: return true;
  }
}

void Scheduler::PassFrameQueue(int64_t now) {
  // Index loop, compacting in place: tasks started during the pass are appended and wait.
  auto& q = frameQueue_;
  const size_t n = q.size();
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    // Tasks and coroutine frames are apart in memory; fetch ahead of the walk.
    if (i + 16 < n) __builtin_prefetch(q[i + 16]);
    if (i + 4 < n) __builtin_prefetch(q[i + 4]->current.address());
    RoutineTask* t = q[i];
    if (t->state != RoutineTask::kLive) {
      Release(t);  // stopped since the last pass
      continue;
    }
    if (t->frame >= now) {
      q[w++] = t;
      continue;
    }
    t->running = true;
    t->current.resume();
    t->running = false;
    if (t->done | t->stopRequested) {
      Free(t);
      Release(t);
    } else if (t->wait == RoutineTask::kFrame) {
      q[w++] = t;
    } else {
      waitQueue_.push_back(t);
    }
  }
  q.erase(q.begin() + static_cast<ptrdiff_t>(w), q.begin() + static_cast<ptrdiff_t>(n));
}

void Scheduler::PassWaitQueue(int64_t now) {
  auto& q = waitQueue_;
  const size_t n = q.size();
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    RoutineTask* t = q[i];
    if (t->state != RoutineTask::kLive) {
      Release(t);
      continue;
    }
    // A predicate is game code: it may stop this very routine.
    if (t->frame >= now || !Ready(*t) || t->state != RoutineTask::kLive) {
      if (t->state == RoutineTask::kLive) q[w++] = t;
      else Release(t);
      continue;
    }
    t->wait = RoutineTask::kFrame;
    t->running = true;
    t->current.resume();
    t->running = false;
    if (t->done | t->stopRequested) {
      Free(t);
      Release(t);
    } else if (t->wait == RoutineTask::kFrame) {
      frameQueue_.push_back(t);
    } else {
      q[w++] = t;
    }
  }
  q.erase(q.begin() + static_cast<ptrdiff_t>(w), q.begin() + static_cast<ptrdiff_t>(n));
}

void Scheduler::RunRoutines() {
  Scheduler* prev = current;
  current = this;
  const int64_t now = Time::frameCount;
  PassWaitQueue(now);
  PassFrameQueue(now);
  current = prev;
}

// ---- delayed calls ----

void Scheduler::Invoke(Component* owner, const InvokeKey& key, Thunk thunk, float delay, float rate) {
  if (RefuseOwner(owner, "Invoke")) return;
  invokes_.push_back(InvokeEntry{owner, owner->Life(), key, thunk, Time::time + std::max(0.f, delay), rate, false});
}

void Scheduler::CancelInvoke(Component* owner, const InvokeKey* key) {
  for (auto& e : invokes_) {
    if (e.owner == owner && (!key || e.key == *key)) e.cancelled = true;
  }
}

bool Scheduler::IsInvoking(const Component* owner, const InvokeKey* key) const {
  for (const auto& e : invokes_) {
    if (!e.cancelled && e.owner == owner && (!key || e.key == *key)) return true;
  }
  return false;
}

void Scheduler::RunInvokes() {
  // Calls added while running wait for the next frame.
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeEntry& e = invokes_[i];
    if (e.cancelled || Time::time < e.due) continue;
    if (!e.ownerLife->ptr) {  // cannot happen while destruction cancels the owner's calls; never call freed memory
      e.cancelled = true;
      continue;
    }
    if (e.rate < 0) e.cancelled = true;
    else e.due += std::max(e.rate, 1e-4f);
    // Copy out first: the call may add entries and move the vector.
    Component* owner = e.owner;
    InvokeKey key = e.key;
    Thunk thunk = e.thunk;
    thunk(owner, key);
  }
  if (!invokes_.empty()) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
  }
}

// ---- validation ----

bool Scheduler::CheckTables(std::string& why) const {
  auto fail = [&why](std::string s) {
    why = "Scheduler: " + std::move(s);
    return false;
  };
  std::unordered_set<const RoutineTask*> seen;
  size_t live = 0;
  struct QueueCheck {
    const std::vector<RoutineTask*>* q;
    const char* name;
    bool frameWaits;
  };
  for (const QueueCheck& qc : {QueueCheck{&frameQueue_, "next-frame queue", true},
                               QueueCheck{&waitQueue_, "wait queue", false}}) {
    for (const RoutineTask* t : *qc.q) {
      if (!t) return fail(std::string("a null task in the ") + qc.name);
      if (!seen.insert(t).second) return fail(std::string("a task is listed twice (") + qc.name + ")");
      if (t->state == RoutineTask::kFree) return fail(std::string("a free task is listed in the ") + qc.name);
      if (t->state != RoutineTask::kLive) continue;
      ++live;
      if ((t->wait == RoutineTask::kFrame) != qc.frameWaits)
        return fail(std::string("a task in the ") + qc.name + " waits for something else");
      if (!t->top || !t->current) return fail("a live task without a coroutine frame");
      if (!t->owner || !t->ownerLife || !t->ownerLife->ptr) return fail("a live task whose owner is gone");
    }
  }
  if (live != liveCount_)
    return fail(std::to_string(live) + " live tasks listed, " + std::to_string(liveCount_) + " counted");
  for (const RoutineTask* t : free_) {
    if (t->state != RoutineTask::kFree) return fail("a task in the free list is in use");
    if (seen.count(t)) return fail("a task is both listed and free");
  }
  if (seen.size() + free_.size() != pool_.size() * kTaskBlock)
    return fail("tasks lost: " + std::to_string(pool_.size() * kTaskBlock - seen.size() - free_.size()) +
                " neither listed nor free");
  // Each live task's owner lists it, and the owner's count agrees with its list.
  std::unordered_set<const Component*> owners;
  for (const RoutineTask* t : seen)
    if (t->state == RoutineTask::kLive) owners.insert(t->owner);
  for (const Component* o : owners) {
    int n = 0;
    for (const RoutineTask* t = o->routines_; t; t = t->ownerNext) {
      if (t->owner != o || t->state != RoutineTask::kLive) return fail("an owner lists a task that is not its own");
      if (++n > o->routineCount_) break;
    }
    if (n != o->routineCount_) return fail("an owner counts " + std::to_string(o->routineCount_) + " routines, lists " +
                                            std::to_string(n));
  }
  for (const InvokeEntry& e : invokes_) {
    if (e.cancelled) continue;
    if (!e.owner || !e.thunk) return fail("a delayed call without an owner");
    if (!e.ownerLife || !e.ownerLife->ptr) return fail("a delayed call whose owner is gone");
  }
  return true;
}
