#pragma once
// The stand-in's tasks: a Future is the result of an asynchronous call, pending until the SDK
// completes it. Completion callbacks run on the main thread (as the vendor's "continue on the main
// thread" does) and never inside the call that started the task: the stand-in completes its tasks
// in a later frame, and a callback added to a task that has already completed runs in the next
// frame. Each callback runs once. Callbacks that capture a component should hold a Ref to it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/scene/Engine.h"

namespace firebase {

enum class FutureStatus { Complete, Pending, Invalid };

template <class T>
class FutureSource;

template <class T>
class Future {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  Future() = default;  ///< Invalid: no task behind it
  FutureStatus status() const { return state_ ? state_->status : FutureStatus::Invalid; }
  /// The result once complete without an error (void tasks: non-null once complete); else null.
  const Stored* result() const { return state_ && state_->result ? &*state_->result : nullptr; }
  /// 0 when the task succeeded.
  int error() const { return state_ ? state_->error : -1; }
  std::string error_message() const { return state_ ? state_->message : std::string("no task"); }

  /// Runs `fn` with this future once the task completes (see the timing rules above).
  void OnCompletion(std::function<void(const Future<T>&)> fn) const {
    if (!state_ || !fn) return;
    if (state_->status == FutureStatus::Pending) {
      state_->callbacks.push_back(std::move(fn));
      return;
    }
    Future<T> self = *this;
    if (Engine* e = Engine::Current()) e->dispatcher().Post([self, fn = std::move(fn)] { fn(self); });
    else fn(self);
  }

 private:
  struct State {
    FutureStatus status = FutureStatus::Pending;
    std::optional<Stored> result;
    int error = 0;
    std::string message;
    std::vector<std::function<void(const Future<T>&)>> callbacks;
  };
  std::shared_ptr<State> state_;
  friend class FutureSource<T>;
};

/// The side that completes a task (the stand-in; the game chains its own tasks with it too).
template <class T>
class FutureSource {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  FutureSource() { future_.state_ = std::make_shared<typename Future<T>::State>(); }
  Future<T> future() const { return future_; }
  bool pending() const { return future_.state_->status == FutureStatus::Pending; }

  /// Completes the task with a result and runs its callbacks now; later calls do nothing.
  void Complete(Stored value = Stored{}) { Finish(std::move(value), 0, {}); }
  /// Completes the task with an error (no result).
  void Fail(int error, std::string message) { Finish(std::nullopt, error, std::move(message)); }

 private:
  void Finish(std::optional<Stored> value, int error, std::string message) {
    auto& s = *future_.state_;
    if (s.status != FutureStatus::Pending) return;
    s.status = FutureStatus::Complete;
    s.result = std::move(value);
    s.error = error;
    s.message = std::move(message);
    auto callbacks = std::move(s.callbacks);
    s.callbacks.clear();
    for (auto& fn : callbacks) fn(future_);
  }
  Future<T> future_;
};

}  // namespace firebase
