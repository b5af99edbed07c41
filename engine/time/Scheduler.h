#pragma once
// Delayed calls and routines of all components, advanced once per frame by the engine.
//
// Routines live in one of three lists: the routines waiting for the next frame (the common case),
// the ones waiting on time or a predicate, and the ones started since the last pass, which join
// the others once their first frame is over. The next-frame list holds, per routine, the frame to
// resume and its task: a pass over it reads that list in order and the coroutine frames, and looks
// at a task only when something other than another next-frame wait happened during the resume (the
// awaiters of other waits, the end of a routine and a stop raise a flag). A routine stopped between
// passes leaves an empty place there, reclaimed after a pass; in the other lists it stays, dead,
// until their next pass drops it. Either way a task is listed once.
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

class Component;
class Scheduler;

/// One running routine. Pooled in blocks, so no allocation per frame in the steady state. The
/// fields the wait-list pass reads come first, in one cache line.
struct alignas(64) RoutineTask {
  enum Wait : uint8_t { kFrame, kSeconds, kRealtime, kUntil };
  enum State : uint8_t {
    kFree,  // in the free list
    kLive,  // started, neither ended nor stopped; listed once
    kDead,  // ended or stopped, still in the wait or started list until its next pass
  };
  enum List : uint8_t { kNone, kFrameList, kWaitList, kStartedList };
  /// Bits of `flags`.
  enum Flag : uint8_t {
    kRunning = 1,  // started another routine, whose first pass is under way: a stop waits
    kStop = 2,     // stop requested while running (or an exception escaped)
    kDone = 4,     // ran to its end
    kTimed = 8,    // its current wait is not the next frame
  };
  std::coroutine_handle<> current;  // innermost suspended frame, resumed next
  State state = kFree;
  uint8_t flags = 0;
  Wait wait = kFrame;
  List list = kNone;
  uint32_t generation = 0;
  uint32_t slot = 0;  // index in the next-frame list
  int64_t frame = 0;  // frame in which a timed wait (or the routine) began
  double wake = 0;    // time (scaled or real) at which a timed wait ends
  PredicateRef pred;
  // Cold: touched when a routine starts, stops or changes its kind of wait.
  Scheduler* scheduler = nullptr;  // the one that runs it, told by the awaiters what happened
  std::coroutine_handle<> top;     // owns the outermost frame
  Component* owner = nullptr;
  RoutineTask* ownerPrev = nullptr;  // the owner's routines form a list, so stopping them is cheap
  RoutineTask* ownerNext = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
};

/// Key of a delayed call: the member function it calls, compared by value.
struct InvokeKey {
  std::type_index type = typeid(void);
  unsigned char bytes[16] = {};
  bool operator==(const InvokeKey& o) const { return type == o.type && std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
  /// Calls the member function the key names on `c`, which must be a T.
  template <class T>
  static void Call(Component* c, const InvokeKey& k) {
    void (T::*fn)();
    std::memcpy(&fn, k.bytes, sizeof fn);
    (static_cast<T*>(c)->*fn)();
  }
  template <class T>
  static InvokeKey Of(void (T::*fn)()) {
    static_assert(sizeof(fn) <= sizeof(InvokeKey::bytes), "member function pointer too large");
    InvokeKey k;
    k.type = typeid(T);
    std::memcpy(k.bytes, &fn, sizeof fn);
    return k;
  }
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Routines
  /// Runs `r` at once up to its first wait. Refused, with an error line, without an owner or when
  /// the owner is being destroyed.
  Coroutine Start(Component* owner, Routine r);
  void Stop(const Coroutine& c);
  void StopAll(Component* owner);
  bool IsRunning(const Coroutine& c) const;
  /// Resumes every routine whose wait is over; routines started during the pass wait for the next.
  void RunRoutines();
  size_t RoutineCount() const { return liveCount_; }

  // Delayed calls
  using Thunk = void (*)(Component*, const InvokeKey&);
  /// Refused, with an error line, without an owner or when the owner is being destroyed.
  void Invoke(Component* owner, const InvokeKey& key, Thunk thunk, float delay, float rate);
  void CancelInvoke(Component* owner, const InvokeKey* key);  // null key: all of the owner's
  bool IsInvoking(const Component* owner, const InvokeKey* key) const;
  void RunInvokes();

  /// Checks the routine lists and the delayed-call table: no task listed twice, counts that agree
  /// with the owners' lists, every owner alive. False with the first fault in `why`.
  bool CheckTables(std::string& why) const;

  // Used by the awaiters.
  /// Something other than a next-frame wait happened to the running routine.
  void Notice() { noticed_ = true; }
  void OnWait(RoutineTask* t, int kind, double value, PredicateRef pred) {
    t->frame = Time::frameCount;
    t->flags |= RoutineTask::kTimed;
    noticed_ = true;
    switch (kind) {
      case 1: t->wait = RoutineTask::kSeconds; t->wake = Time::time + value; break;
      case 2: t->wait = RoutineTask::kRealtime; t->wake = Time::realtimeSinceStartup + value; break;
      default: t->wait = RoutineTask::kUntil; t->pred = pred; break;
    }
  }

 private:
  friend struct SchedulerTestAccess;  // tests break the tables on purpose
  static constexpr size_t kTaskBlock = 256;
  /// A place in the next-frame list: the frame to resume and its task; both null once it left.
  struct FrameEntry {
    void* frame;
    RoutineTask* task;
  };

  RoutineTask* Alloc();
  /// Ends the routine (frame destroyed, owner unlinked). The task is free again at once unless the
  /// wait or started list holds it; that list's next pass drops it.
  void Free(RoutineTask* t);
  void Release(RoutineTask* t);
  void Enqueue(RoutineTask* t);
  void Admit(int64_t now, bool all);  // started tasks join the lists (those of frame `now` only with `all`)
  void ResumeOne(RoutineTask* t);     // outside the next-frame pass: may run inside another routine
  void PassFrameList();
  void PassWaitList(int64_t now);
  void AfterNotice(RoutineTask* t, size_t i);
  void CompactFrameList();
  bool Ready(const RoutineTask& t) const;

  std::vector<std::unique_ptr<RoutineTask[]>> pool_;
  std::vector<RoutineTask*> free_;
  std::vector<FrameEntry> frameList_;  // waiting for the next frame
  size_t frameHoles_ = 0;              // places left empty in it
  std::vector<RoutineTask*> waitList_;     // waiting on time or a predicate
  std::vector<RoutineTask*> startedList_;  // started since the last pass
  size_t liveCount_ = 0;
  RoutineTask* running_ = nullptr;  // the routine being resumed
  bool noticed_ = false;
  bool passing_ = false;  // inside RunRoutines: the next-frame list holds still

  struct InvokeEntry {
    Component* owner;
    std::shared_ptr<LifeToken> ownerLife;
    InvokeKey key;
    Thunk thunk;
    double due;
    float rate;  // < 0: once
    bool cancelled;
  };
  std::vector<InvokeEntry> invokes_;
};

// Inline so that a routine's wait costs no call into another unit (it runs on every resume). The
// next-frame list holds only routines whose wait began in an earlier frame, and a routine that
// waits for the next frame again keeps its place, so that wait has nothing to write.
inline void Routine::promise_type::FrameAwaiter::await_suspend(Handle) noexcept {}
inline void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) noexcept {
  if (RoutineTask* t = h.promise().task) t->scheduler->OnWait(t, kind, value, pred);
}
