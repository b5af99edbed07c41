#pragma once
// Delayed calls and routines of all components, advanced once per frame by the engine.
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/time/Routine.h"
#include "engine/time/Time.h"

class Component;

/// One running routine. Pooled: tasks are reused, so no allocation per frame in the steady state.
struct RoutineTask {
  enum Wait : uint8_t { kNone, kFrame, kSeconds, kRealtime, kUntil };
  std::coroutine_handle<> top;      // owns the outermost frame
  std::coroutine_handle<> current;  // innermost suspended frame, resumed next
  Component* owner = nullptr;
  RoutineTask* ownerPrev = nullptr;  // the owner's routines form a list, so stopping them is cheap
  RoutineTask* ownerNext = nullptr;
  int64_t frame = 0;                // frame in which the current wait began
  double wake = 0;                  // time (scaled or real) at which a timed wait ends
  PredicateRef pred;
  uint32_t generation = 0;
  Wait wait = kNone;
  bool live = false;
  bool running = false;
  bool stopRequested = false;
  bool done = false;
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

  // Routines
  Coroutine Start(Component* owner, Routine r);
  void Stop(const Coroutine& c);
  void StopAll(Component* owner);
  bool IsRunning(const Coroutine& c) const;
  void RunRoutines();
  size_t RoutineCount() const;

  // Delayed calls
  using Thunk = void (*)(Component*, const InvokeKey&);
  void Invoke(Component* owner, const InvokeKey& key, Thunk thunk, float delay, float rate);
  void CancelInvoke(Component* owner, const InvokeKey* key);  // null key: all of the owner's
  bool IsInvoking(const Component* owner, const InvokeKey* key) const;
  void RunInvokes();

  /// The scheduler the currently running engine uses (for the awaiters).
  static Scheduler* current;

  // Used by the awaiters (inline: it runs on every resume).
  void OnWait(RoutineTask* t, int kind, double value, PredicateRef pred) {
    t->frame = Time::frameCount;
    switch (kind) {
      case 0: t->wait = RoutineTask::kFrame; break;
      case 1: t->wait = RoutineTask::kSeconds; t->wake = Time::time + value; break;
      case 2: t->wait = RoutineTask::kRealtime; t->wake = Time::realtimeSinceStartup + value; break;
      default: t->wait = RoutineTask::kUntil; t->pred = pred; break;
    }
  }

 private:
  RoutineTask* Alloc();
  void Free(RoutineTask* t);
  void Resume(RoutineTask* t);
  bool Ready(const RoutineTask& t) const;

  std::vector<std::unique_ptr<RoutineTask[]>> pool_;
  std::vector<RoutineTask*> free_;
  std::vector<RoutineTask*> active_;
  bool compactNeeded_ = false;

  struct InvokeEntry {
    Component* owner;
    InvokeKey key;
    Thunk thunk;
    double due;
    float rate;  // < 0: once
    bool cancelled;
  };
  std::vector<InvokeEntry> invokes_;
  bool runningInvokes_ = false;
};

// Inline so that a routine's wait costs no call into another unit (it runs on every resume).
inline void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) noexcept {
  RoutineTask* t = h.promise().task;
  if (!t) return;
  t->current = h;
  Scheduler::current->OnWait(t, kind, value, pred);
}
