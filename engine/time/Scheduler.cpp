#include "engine/time/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

Scheduler* Scheduler::current = nullptr;

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (RoutineTask* t : active_) {
    if (t->live && t->top) t->top.destroy();
  }
}

// ---- awaiters ----

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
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

RoutineTask* Scheduler::Alloc() {
  if (free_.empty()) {
    // Tasks come in blocks, so a pass over many routines walks contiguous memory.
    constexpr size_t kBlock = 256;
    pool_.push_back(std::make_unique<RoutineTask[]>(kBlock));
    RoutineTask* block = pool_.back().get();
    for (size_t i = kBlock; i-- > 0;) free_.push_back(&block[i]);
  }
  RoutineTask* t = free_.back();
  free_.pop_back();
  uint32_t gen = t->generation + 1;
  *t = RoutineTask{};
  t->generation = gen;
  t->live = true;
  return t;
}

void Scheduler::Free(RoutineTask* t) {
  if (t->top) t->top.destroy();
  if (Component* o = t->owner) {
    o->routineCount_--;
    if (t->ownerPrev) t->ownerPrev->ownerNext = t->ownerNext;
    else o->routines_ = t->ownerNext;
    if (t->ownerNext) t->ownerNext->ownerPrev = t->ownerPrev;
    t->ownerPrev = t->ownerNext = nullptr;
  }
  t->top = {};
  t->current = {};
  t->live = false;
  t->generation++;
  free_.push_back(t);
  compactNeeded_ = true;
}

void Scheduler::Resume(RoutineTask* t) {
  Scheduler* prev = current;
  current = this;
  t->running = true;
  t->current.resume();
  t->running = false;
  current = prev;
  if (t->done || t->stopRequested) Free(t);
}

Coroutine Scheduler::Start(Component* owner, Routine r) {
  auto h = r.Release();
  if (!h) return {};
  RoutineTask* t = Alloc();
  t->top = h;
  t->current = h;
  t->owner = owner;
  if (owner) {
    owner->routineCount_++;
    t->ownerNext = owner->routines_;
    if (owner->routines_) owner->routines_->ownerPrev = t;
    owner->routines_ = t;
  }
  h.promise().task = t;
  active_.push_back(t);
  Coroutine c{t, t->generation};
  Resume(t);
  return c;
}

bool Scheduler::IsRunning(const Coroutine& c) const {
  return c.task && c.task->live && c.task->generation == c.generation && !c.task->stopRequested;
}

void Scheduler::Stop(const Coroutine& c) {
  if (!IsRunning(c)) return;
  RoutineTask* t = c.task;
  if (t->running) {
    t->stopRequested = true;  // freed when it suspends
  } else {
    Free(t);
  }
}

void Scheduler::StopAll(Component* owner) {
  if (!owner || owner->routineCount_ <= 0) return;
  for (RoutineTask* t = owner->routines_; t;) {
    RoutineTask* next = t->ownerNext;  // Stop may free t, which unlinks it
    if (t->live && !t->stopRequested) Stop(Coroutine{t, t->generation});
    t = next;
  }
}

size_t Scheduler::RoutineCount() const {
  size_t n = 0;
  for (auto* t : active_) n += t->live ? 1 : 0;
  return n;
}

bool Scheduler::Ready(const RoutineTask& t) const {
  if (t.frame >= Time::frameCount) return false;
  switch (t.wait) {
    case RoutineTask::kFrame: return true;
    case RoutineTask::kSeconds: return Time::time >= t.wake;
    case RoutineTask::kRealtime: return Time::realtimeSinceStartup >= t.wake;
    case RoutineTask::kUntil: return t.pred();
    default: return true;
  }
}

void Scheduler::RunRoutines() {
  Scheduler* prev = current;
  current = this;
  const int64_t frame = Time::frameCount;
  // Index loop: routines started by a routine are appended and may run in this pass once due.
  for (size_t i = 0; i < active_.size(); ++i) {
    // Tasks and coroutine frames are scattered over the heap; fetch ahead of the walk.
    if (i + 16 < active_.size()) __builtin_prefetch(active_[i + 16]);
    if (i + 4 < active_.size()) __builtin_prefetch(active_[i + 4]->current.address());
    RoutineTask* t = active_[i];
    if (!t->live || t->running || t->stopRequested || t->frame >= frame) continue;
    if (t->wait != RoutineTask::kFrame && !Ready(*t)) continue;
    t->running = true;
    t->current.resume();
    t->running = false;
    if (t->done || t->stopRequested) Free(t);
  }
  current = prev;
  if (compactNeeded_) {
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](RoutineTask* t) { return !t->live; }),
                  active_.end());
    compactNeeded_ = false;
  }
}

// ---- delayed calls ----

void Scheduler::Invoke(Component* owner, const InvokeKey& key, Thunk thunk, float delay, float rate) {
  invokes_.push_back(InvokeEntry{owner, key, thunk, Time::time + std::max(0.f, delay), rate, false});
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
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || Time::time < invokes_[i].due) continue;
    if (invokes_[i].rate < 0) {
      invokes_[i].cancelled = true;
    } else {
      invokes_[i].due += std::max(invokes_[i].rate, 1e-4f);
    }
    // Copy out first: the call may add entries and move the vector.
    Component* owner = invokes_[i].owner;
    InvokeKey key = invokes_[i].key;
    invokes_[i].thunk(owner, key);
    any = true;
  }
  if (any || !invokes_.empty()) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
  }
}
