#pragma once
// Routines: C++20 coroutines resumed by the engine once per frame, after the delayed calls.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartCoroutine(Blink());
//
// StartCoroutine runs the routine at once up to its first wait. Waits: NextFrame, WaitForSeconds
// (scaled time), WaitForSecondsRealtime, WaitUntil(pred), and another Routine (runs nested, inline).
// Every wait lasts at least until the next frame. A routine stops when its owner's object is
// deactivated or destroyed, or by StopCoroutine; a stopped routine's frame is destroyed, so locals
// are released and code after the current wait never runs.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

class Component;
struct RoutineTask;

struct NextFrame {};
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};

/// Non-owning reference to a callable bool(); the callable lives in the waiting coroutine's frame.
struct PredicateRef {
  const void* obj = nullptr;
  bool (*call)(const void*) = nullptr;
  bool operator()() const { return call(obj); }
};

template <class P>
struct WaitUntilT {
  P pred;
};
template <class P>
WaitUntilT<std::decay_t<P>> WaitUntil(P&& p) {
  return {std::forward<P>(p)};
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct FrameAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    struct WaitAwaiter {
      int kind;  // 1 scaled seconds, 2 real seconds, 3 predicate
      double value;
      PredicateRef pred;
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FrameAwaiter await_transform(NextFrame) { return {}; }
    WaitAwaiter await_transform(WaitForSeconds w) { return {1, w.seconds, {}}; }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {2, w.seconds, {}}; }
    template <class P>
    WaitAwaiter await_transform(const WaitUntilT<P>& w) {
      return {3, 0, PredicateRef{&w.pred, [](const void* o) { return static_cast<bool>((*static_cast<const P*>(o))()); }}};
    }
    struct NestedAwaiter {
      Handle child;
      bool await_ready() noexcept { return !child; }
      std::coroutine_handle<> await_suspend(Handle parent) noexcept;
      void await_resume() noexcept {}
    };
    NestedAwaiter await_transform(Routine&& r) { return {r.h_}; }
    NestedAwaiter await_transform(Routine& r) { return {r.h_}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// Handle returned by StartCoroutine; stays safe to use after the routine has ended.
struct Coroutine {
  RoutineTask* task = nullptr;
  uint32_t generation = 0;
  bool IsRunning() const;
};
