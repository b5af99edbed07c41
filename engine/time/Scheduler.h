#pragma once
// Delayed calls and routines of all components, advanced once per frame by the engine.
//
// Routines live in one of two queues: the tasks waiting for the next frame (the common case, walked
// without looking at a clock) and the tasks waiting on time or a predicate. A task stopped between
// passes keeps its place in its queue until the next pass drops it, so a slot is never listed twice.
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

/// One running routine. Pooled in blocks, so no allocation per frame in the steady state. The fields
/// a pass reads and writes on every resume come first and share one cache line.
struct alignas(64) RoutineTask {
  enum Wait : uint8_t { kFrame, kSeconds, kRealtime, kUntil };
  enum State : uint8_t {
    kFree,  // in the free list
    kLive,  // started, neither ended nor stopped; in exactly one queue
    kDead,  // ended or stopped, still in a queue until the next pass drops it
  };
  std::coroutine_handle<> current;  // innermost suspended frame, resumed next
  int64_t frame = 0;                // frame in which the current wait began
  Wait wait = kFrame;
  State state = kFree;
  bool running = false;
  bool stopRequested = false;
  bool done = false;
  uint32_t generation = 0;
  double wake = 0;  // time (scaled or real) at which a timed wait ends
  PredicateRef pred;
  std::coroutine_handle<> top;  // owns the outermost frame
  // Cold: touched when a routine starts or stops.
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

  /// Checks the routine queues and the delayed-call table: no task listed twice, counts that agree
  /// with the owners' lists, every owner alive. False with the first fault in `why`.
  bool CheckTables(std::string& why) const;

  /// The scheduler the currently running engine uses (for the awaiters).
  static Scheduler* current;

  // Used by the timed awaiters (inline: it runs on every resume).
  void OnWait(RoutineTask* t, int kind, double value, PredicateRef pred) {
    t->frame = Time::frameCount;
    switch (kind) {
      case 1: t->wait = RoutineTask::kSeconds; t->wake = Time::time + value; break;
      case 2: t->wait = RoutineTask::kRealtime; t->wake = Time::realtimeSinceStartup + value; break;
      default: t->wait = RoutineTask::kUntil; t->pred = pred; break;
    }
  }

 private:
  friend struct SchedulerTestAccess;  // tests break the tables on purpose
  static constexpr size_t kTaskBlock = 256;
  RoutineTask* Alloc();
  void Free(RoutineTask* t);     // ends the routine: frame destroyed, owner unlinked
  void Release(RoutineTask* t);  // back to the free list, once no queue lists it
  void Enqueue(RoutineTask* t);
  void PassFrameQueue(int64_t now);
  void PassWaitQueue(int64_t now);
  bool Ready(const RoutineTask& t) const;

  std::vector<std::unique_ptr<RoutineTask[]>> pool_;
  std::vector<RoutineTask*> free_;
  std::vector<RoutineTask*> frameQueue_;  // waiting for the next frame
  std::vector<RoutineTask*> waitQueue_;   // waiting on time or a predicate
  size_t liveCount_ = 0;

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
// pass resets a task's wait to kFrame before resuming it, so a next-frame wait writes the frame only.
inline void Routine::promise_type::FrameAwaiter::await_suspend(Handle h) noexcept {
  if (RoutineTask* t = h.promise().task) t->frame = Time::frameCount;
}
inline void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) noexcept {
  if (RoutineTask* t = h.promise().task) Scheduler::current->OnWait(t, kind, value, pred);
}
