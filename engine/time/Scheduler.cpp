#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

#include "engine/platform/Context.h"
#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (const FrameEntry& e : frameList_)
    if (e.task && e.task->top) e.task->top.destroy();
  for (auto* list : {&waitList_, &startedList_})
    for (RoutineTask* t : *list)
      if (t->state == RoutineTask::kLive && t->top) t->top.destroy();
}

// ---- awaiters ----

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.task) p.task->scheduler->Notice();
  // A nested routine hands back to its caller, unless the routine was stopped inside it (an
  // exception): then nothing after the nested call runs.
  if (p.continuation && !(p.task && (p.task->flags & RoutineTask::kStop))) {
    if (p.task) p.task->current = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->flags |= RoutineTask::kDone;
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
  if (task) {
    task->flags |= RoutineTask::kStop;
    task->scheduler->Notice();
  }
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle parent) noexcept {
  auto& cp = child.promise();
  cp.task = parent.promise().task;
  cp.continuation = parent;
  if (cp.task) {
    cp.task->current = child;
    cp.task->scheduler->Notice();
  }
  return child;
}

bool Coroutine::IsRunning() const {
  Scheduler* s = Context::Get().scheduler;
  return s && s->IsRunning(*this);
}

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
    // Tasks come in blocks, so the wait-list pass walks contiguous memory.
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
  if (t->list == RoutineTask::kFrameList) {
    frameList_[t->slot] = FrameEntry{nullptr, nullptr};
    ++frameHoles_;
    t->list = RoutineTask::kNone;
  }
  // Destroying the frame runs the routine's destructors, which may start or stop routines; the
  // task goes back to the pool only after that.
  std::coroutine_handle<> top = std::exchange(t->top, {});
  t->current = {};
  if (top) top.destroy();
  if (t->list == RoutineTask::kNone) Release(t);
}

void Scheduler::Release(RoutineTask* t) {
  t->state = RoutineTask::kFree;
  t->list = RoutineTask::kNone;
  free_.push_back(t);
}

void Scheduler::Enqueue(RoutineTask* t) {
  if (t->flags & RoutineTask::kTimed) {
    t->list = RoutineTask::kWaitList;
    waitList_.push_back(t);
  } else {
    t->list = RoutineTask::kFrameList;
    t->slot = static_cast<uint32_t>(frameList_.size());
    frameList_.push_back(FrameEntry{t->current.address(), t});
  }
}

void Scheduler::ResumeOne(RoutineTask* t) {
  // A routine may start another, whose first pass then runs inside it: mark the outer one so that
  // a stop of it from in there waits until it suspends.
  RoutineTask* outer = running_;
  if (outer) outer->flags |= RoutineTask::kRunning;
  running_ = t;
  t->current.resume();
  running_ = outer;
  if (outer) outer->flags &= static_cast<uint8_t>(~RoutineTask::kRunning);
}

Coroutine Scheduler::Start(Component* owner, Routine r) {
  if (RefuseOwner(owner, "StartCoroutine")) return {};
  auto h = r.Release();
  if (!h) return {};
  RoutineTask* t = Alloc();
  ++liveCount_;
  t->scheduler = this;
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

  Scheduler*& current = Context::Get().scheduler;
  Scheduler* prev = current;
  current = this;
  t->frame = Time::frameCount;
  ResumeOne(t);
  current = prev;
  if (t->flags & (RoutineTask::kStop | RoutineTask::kDone)) {
    Free(t);  // never listed: free at once
  } else {
    t->list = RoutineTask::kStartedList;
    startedList_.push_back(t);
  }
  return c;
}

bool Scheduler::IsRunning(const Coroutine& c) const {
  return c.task && c.task->state == RoutineTask::kLive && c.task->generation == c.generation &&
         !(c.task->flags & RoutineTask::kStop);
}

void Scheduler::Stop(const Coroutine& c) {
  if (!IsRunning(c)) return;
  RoutineTask* t = c.task;
  if (t == running_ || (t->flags & RoutineTask::kRunning)) {
    t->flags |= RoutineTask::kStop;  // ended when it suspends
    noticed_ = true;
  } else {
    Free(t);
  }
}

void Scheduler::StopAll(Component* owner) {
  if (!owner || owner->routineCount_ <= 0) return;
  for (RoutineTask* t = owner->routines_; t;) {
    RoutineTask* next = t->ownerNext;  // Stop may free t, which unlinks it
    if (!(t->flags & RoutineTask::kStop)) Stop(Coroutine{t, t->generation});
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

void Scheduler::Admit(int64_t now, bool all) {
  size_t w = 0;
  for (RoutineTask* t : startedList_) {
    if (t->state != RoutineTask::kLive) Release(t);
    else if (all || t->frame < now) Enqueue(t);
    else startedList_[w++] = t;  // started in this frame, before the pass: its first wait is not over
  }
  startedList_.resize(w);
}

void Scheduler::PassFrameList() {
  // Nothing adds to this list during the pass (started routines go to the started list, routines
  // whose wait changes move to the wait list), so its storage holds still across the resumes and
  // a stopped routine's place can be emptied in it.
  FrameEntry* q = frameList_.data();
  const size_t n = frameList_.size();
  noticed_ = false;
  for (size_t i = 0; i < n; ++i) {
    // Coroutine frames are scattered over the heap; fetch ahead of the walk.
    if (i + 4 < n) __builtin_prefetch(q[i + 4].frame);
    void* frame = q[i].frame;
    if (!frame) continue;  // the place of a routine that left
    RoutineTask* t = q[i].task;
    running_ = t;
    std::coroutine_handle<>::from_address(frame).resume();
    if (noticed_) AfterNotice(t, i);
  }
  running_ = nullptr;
}

void Scheduler::AfterNotice(RoutineTask* t, size_t i) {
  noticed_ = false;
  if (t->flags & (RoutineTask::kStop | RoutineTask::kDone)) {
    Free(t);  // empties its place
  } else if (t->flags & RoutineTask::kTimed) {
    frameList_[i] = FrameEntry{nullptr, nullptr};
    ++frameHoles_;
    t->list = RoutineTask::kWaitList;
    waitList_.push_back(t);
  } else {
    frameList_[i].frame = t->current.address();  // a nested routine took over or handed back
  }
}

void Scheduler::CompactFrameList() {
  size_t w = 0;
  for (size_t i = 0; i < frameList_.size(); ++i) {
    FrameEntry e = frameList_[i];
    if (!e.frame) continue;
    if (w != i) e.task->slot = static_cast<uint32_t>(w);
    frameList_[w++] = e;
  }
  frameList_.resize(w);
  frameHoles_ = 0;
}

void Scheduler::PassWaitList(int64_t now) {
  auto& q = waitList_;
  const size_t n = q.size();
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    RoutineTask* t = q[i];
    // A predicate is game code: it may stop this very routine.
    bool due = t->state == RoutineTask::kLive && t->frame < now && Ready(*t);
    if (t->state != RoutineTask::kLive) {
      Release(t);
      continue;
    }
    if (!due) {
      q[w++] = t;
      continue;
    }
    t->wait = RoutineTask::kFrame;
    t->flags = 0;
    ResumeOne(t);
    if (t->flags & (RoutineTask::kStop | RoutineTask::kDone)) {
      t->list = RoutineTask::kNone;
      Free(t);
    } else if (!(t->flags & RoutineTask::kTimed)) {
      Enqueue(t);  // after this frame's pass over the next-frame list: it waits a frame
    } else {
      q[w++] = t;
    }
  }
  q.erase(q.begin() + static_cast<ptrdiff_t>(w), q.begin() + static_cast<ptrdiff_t>(n));
}

void Scheduler::RunRoutines() {
  if (passing_) {
    LogError("RunRoutines: called from inside a routine; ignored");
    return;
  }
  passing_ = true;
  Scheduler*& current = Context::Get().scheduler;
  Scheduler* prev = current;
  current = this;
  const int64_t now = Time::frameCount;
  Admit(now, false);  // started in an earlier frame, after its pass
  PassFrameList();
  PassWaitList(now);  // routines that began a timed wait in the pass above carry this frame and wait
  Admit(now, true);   // started in this frame: they wait for the next
  if (frameHoles_ * 4 > frameList_.size()) CompactFrameList();
  current = prev;
  passing_ = false;
}

// ---- delayed calls ----

void Scheduler::Invoke(Component* owner, const InvokeKey& key, Thunk thunk, float delay, float rate) {
  if (RefuseOwner(owner, "Invoke")) return;
  if (std::isnan(delay) || std::isnan(rate)) {  // a NaN due time would fire on every frame
    LogError("Invoke: a delay or rate that is not a number; refused");
    return;
  }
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
  size_t live = 0, holes = 0;
  auto common = [&](const RoutineTask* t, const char* list) -> std::string {
    if (!seen.insert(t).second) return std::string("a task is listed twice (") + list + ")";
    if (t->state == RoutineTask::kFree) return std::string("a free task is in the ") + list;
    if (t->state != RoutineTask::kLive) return {};
    ++live;
    if (!t->top || !t->current) return "a live task without a coroutine frame";
    if (!t->owner || !t->ownerLife || !t->ownerLife->ptr) return "a live task whose owner is gone";
    return {};
  };
  for (size_t i = 0; i < frameList_.size(); ++i) {
    const FrameEntry& e = frameList_[i];
    if (!e.frame && !e.task) {
      ++holes;
      continue;
    }
    if (!e.frame || !e.task) return fail("a half-empty place in the next-frame list");
    std::string bad = common(e.task, "next-frame list");
    if (!bad.empty()) return fail(bad);
    if (e.task->state != RoutineTask::kLive) return fail("a dead task keeps its place in the next-frame list");
    if (e.task->list != RoutineTask::kFrameList || e.task->slot != i)
      return fail("a task in the next-frame list does not know its place");
    if (e.task->flags & RoutineTask::kTimed) return fail("a task in the next-frame list waits for something else");
    if (e.frame != e.task->current.address()) return fail("a next-frame place resumes a frame its task is not in");
  }
  if (holes != frameHoles_)
    return fail(std::to_string(holes) + " empty places in the next-frame list, " + std::to_string(frameHoles_) +
                " counted");
  struct ListCheck {
    const std::vector<RoutineTask*>* list;
    RoutineTask::List id;
    const char* name;
  };
  for (const ListCheck& lc : {ListCheck{&waitList_, RoutineTask::kWaitList, "wait list"},
                              ListCheck{&startedList_, RoutineTask::kStartedList, "started list"}}) {
    for (const RoutineTask* t : *lc.list) {
      if (!t) return fail(std::string("a null task in the ") + lc.name);
      std::string bad = common(t, lc.name);
      if (!bad.empty()) return fail(bad);
      if (t->list != lc.id) return fail(std::string("a task in the ") + lc.name + " does not know its list");
      if (lc.id == RoutineTask::kWaitList && t->state == RoutineTask::kLive && !(t->flags & RoutineTask::kTimed))
        return fail("a task in the wait list waits for the next frame");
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
    if (n != o->routineCount_)
      return fail("an owner counts " + std::to_string(o->routineCount_) + " routines, lists " + std::to_string(n));
  }
  for (const InvokeEntry& e : invokes_) {
    if (e.cancelled) continue;
    if (!e.owner || !e.thunk) return fail("a delayed call without an owner");
    if (!e.ownerLife || !e.ownerLife->ptr) return fail("a delayed call whose owner is gone");
  }
  return true;
}
