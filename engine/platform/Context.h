#pragma once
// The services that code reaches without being handed them, in one place: the current engine
// with its clock and scheduler, and one slot per service type for the rest (input, UI events, the
// audio device, the wall clock, and what the layers above keep here: the game's settings, its
// content, the screens' ads). The engine knows none of the game's types: a slot is named by its
// type alone.
//
// A service is installed with a Context::Use guard, which puts back what was there before when it
// goes, however the scope ends (a failed test assertion included):
//
//   FakeClock clock;
//   Context::Use<IClock> use(&clock);   // Clock:: reads `clock` until `use` goes
//
// Guards of one slot may go in any order: the slot holds the newest one still alive, or what was
// there before the oldest. Loaded data that lives until the program ends (or a test drops it) is
// kept by the context itself (Keep, Drop). An Engine fills in `engine`, `time` and `scheduler` as
// it becomes current (see Engine::Current). Main thread only.
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class Engine;
class Scheduler;
struct TimeState;

class Context {
 public:
  /// The program's context.
  static Context& Get() { return instance_; }

  Engine* engine = nullptr;        ///< the current engine (Engine::Current)
  TimeState* time = nullptr;       ///< its clock, what Time:: reads
  Scheduler* scheduler = nullptr;  ///< the scheduler resuming routines now, else the engine's
  std::vector<Engine*> engines;    ///< engines alive, oldest first

  /// The service installed as T, or null.
  template <class T>
  T* Find() const {
    const size_t id = IdOf<T>();
    return id < slots_.size() ? static_cast<T*>(slots_[id].service) : nullptr;
  }

  /// Holds one slot's value for its life (see the top of this file).
  class Guard {
   public:
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   protected:
    Guard(size_t id, void* service);
    ~Guard();

   private:
    friend class Context;
    size_t id_;
    void* saved_;             // the slot's value before this guard
    Guard* below_ = nullptr;  // the guard of the slot made before this one, still alive
    Guard* above_ = nullptr;  // the one made after it, still alive
  };
  /// Installs `service` as T for the guard's life (null installs none).
  template <class T>
  class Use : public Guard {
   public:
    explicit Use(T* service) : Guard(IdOf<T>(), service) {}
  };

  /// The context keeps `value` as T from now on, in place of what it kept before. Returns it.
  template <class T>
  T& Keep(T value) {
    auto owned = std::make_shared<T>(std::move(value));
    T* raw = owned.get();
    Store(IdOf<T>(), std::move(owned), raw);
    return *raw;
  }
  /// What the context keeps as T, made with T's defaults when it keeps none.
  template <class T>
  T& Kept() {
    const size_t id = IdOf<T>();
    if (id < slots_.size() && slots_[id].owned) return *static_cast<T*>(slots_[id].owned.get());
    return Keep<T>(T{});
  }
  /// Forgets what the context keeps as T.
  template <class T>
  void Drop() {
    Store(IdOf<T>(), nullptr, nullptr);
  }

 private:
  struct Slot {
    void* service = nullptr;
    Guard* top = nullptr;         // the newest guard of the slot
    std::shared_ptr<void> owned;  // what Keep holds
  };
  template <class T>
  static size_t IdOf() {
    static const size_t id = nextId_++;
    return id;
  }
  Slot& At(size_t id);
  // A kept value goes under the slot's guards: it is what the oldest of them puts back.
  void Store(size_t id, std::shared_ptr<void> owned, void* value);

  std::vector<Slot> slots_;
  static inline std::atomic<size_t> nextId_{0};
  static Context instance_;
};

// Constant-initialised: there before any other static object is made and after the last one goes.
inline constinit Context Context::instance_;
