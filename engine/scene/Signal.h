#pragma once
// The one listener type: a typed list of listeners that its owner raises, and the subscriber's
// view of it.
//
//   class Button : public Component {
//    public:
//     Sink<> onClick{clicked_};          // others subscribe here
//    private:
//     Signal<> clicked_;                 // only the button raises: clicked_.Invoke()
//   };
//   button->onClick.Add(this, &Popup::OnClickClose);   // bound to this popup's life
//   auto id = button->onClick.Add([] { ... });         // a free listener, removed by its id
//
// Rules, for every signal:
//   - A listener bound to an Object (Add(obj, &T::Fn)) goes silent once that object is destroyed,
//     and is removed by the same (object, member function) pair it was added with.
//   - A listener removed during a dispatch does not run later in that dispatch.
//   - A listener added during a dispatch runs from the next dispatch on.
//   - Only the owner raises: a Sink can subscribe and unsubscribe, never Invoke.
//   - A listener that throws: the exception passes on to the caller of Invoke, the listeners after
//     it do not run in that dispatch, and the signal stays sound and usable.
// A listener may destroy the signal's owner outright (a rig replaced from its own event): the
// dispatch then stops at once. Raising never allocates; adding a free listener does.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"

template <class... Args>
class Signal {
 public:
  using Id = uint32_t;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    for (Frame* f = frames_; f; f = f->outer) f->dead = true;
  }

  /// Binds obj->fn. The listener goes silent when obj is destroyed.
  template <class T, class U>
    requires std::is_base_of_v<U, T> && std::is_base_of_v<Object, T>
  Id Add(T* obj, void (U::*fn)(Args...)) {
    if (!obj || !fn) return 0;
    Slot s;
    s.id = ++nextId_;
    s.life = static_cast<const Object*>(obj)->Life();
    s.owner = static_cast<const Object*>(obj);
    s.target = obj;
    StoreKey(s, fn);
    s.call = [](void* target, const unsigned char* key, Args... a) {
      void (U::*f)(Args...);
      std::memcpy(&f, key, sizeof f);
      (static_cast<T*>(target)->*f)(a...);
    };
    slots_.push_back(std::move(s));
    return slots_.back().id;
  }
  /// A free listener; remove it by the returned id.
  Id Add(std::function<void(Args...)> fn) {
    if (!fn) return 0;
    Slot s;
    s.id = ++nextId_;
    s.fn = std::make_unique<std::function<void(Args...)>>(std::move(fn));
    slots_.push_back(std::move(s));
    return slots_.back().id;
  }
  template <class T, class U>
  void Remove(T* obj, void (U::*fn)(Args...)) {
    Slot probe;
    StoreKey(probe, fn);
    const Object* owner = static_cast<const Object*>(obj);
    if (!owner) return;
    // Matched by the object's life, not only its address: a slot of a destroyed object whose
    // memory now holds a new one is not this object's.
    const std::shared_ptr<LifeToken>& life = owner->Life();
    for (auto& s : slots_)
      if (!s.removed && s.owner == owner && s.life == life && s.keySize == probe.keySize &&
          std::memcmp(s.key, probe.key, s.keySize) == 0) {
        s.removed = true;
        break;
      }
    Sweep();
  }
  void Remove(Id id) {
    for (auto& s : slots_)
      if (s.id == id) s.removed = true;
    Sweep();
  }
  void Clear() {
    for (auto& s : slots_) s.removed = true;
    Sweep();
  }
  /// Number of live listeners.
  size_t Count() const {
    size_t n = 0;
    for (auto& s : slots_) n += Live(s);
    return n;
  }
  bool Empty() const { return Count() == 0; }

  /// Calls the live listeners in the order they were added.
  void Invoke(Args... args) {
    Frame frame{false, frames_};
    frames_ = &frame;
    ++depth_;
    // Restores the dispatch bookkeeping however the dispatch ends, a throwing listener included;
    // a listener that destroyed the signal leaves nothing to restore.
    struct Restore {
      Signal* self;
      Frame& frame;
      ~Restore() {
        if (frame.dead) return;
        self->frames_ = frame.outer;
        --self->depth_;
        self->Sweep();
      }
    } restore{this, frame};
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
      Slot& s = slots_[i];
      if (s.removed) continue;
      if (s.owner) {
        if (!s.life->ptr) {
          s.removed = true;
          continue;
        }
        // Copied out: the listener may add listeners (moving the slots) while it runs.
        unsigned char key[sizeof(Slot::key)];
        std::memcpy(key, s.key, sizeof key);
        s.call(s.target, key, args...);
      } else {
        // The function object stays where it is until the outermost dispatch ends.
        std::function<void(Args...)>* fn = s.fn.get();
        (*fn)(args...);
      }
      if (frame.dead) return;  // a listener destroyed the signal: touch nothing more
    }
  }

 private:
  struct Frame {
    bool dead;
    Frame* outer;
  };
  struct Slot {
    Id id = 0;
    bool removed = false;
    std::shared_ptr<LifeToken> life;
    const Object* owner = nullptr;  // null for a free listener
    void* target = nullptr;
    alignas(std::max_align_t) unsigned char key[2 * sizeof(void*) + sizeof(std::max_align_t)] = {};
    size_t keySize = 0;
    void (*call)(void*, const unsigned char*, Args...) = nullptr;
    std::unique_ptr<std::function<void(Args...)>> fn;
  };
  template <class F>
  static void StoreKey(Slot& s, F fn) {
    static_assert(sizeof(F) <= sizeof(s.key), "member function pointer too large");
    std::memcpy(s.key, &fn, sizeof(F));
    s.keySize = sizeof(F);
  }
  static bool Live(const Slot& s) { return !s.removed && (!s.owner || (s.life && s.life->ptr)); }
  void Sweep() {
    if (depth_ > 0) return;
    std::erase_if(slots_, [](const Slot& s) { return !Live(s); });
  }

  std::vector<Slot> slots_;
  Frame* frames_ = nullptr;
  Id nextId_ = 0;
  int depth_ = 0;
};

/// The subscriber's side of a Signal: what a class exposes so that others can listen without
/// being able to raise it.
template <class... Args>
class Sink {
 public:
  using Id = typename Signal<Args...>::Id;
  explicit Sink(Signal<Args...>& signal) : signal_(&signal) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  template <class T, class U>
    requires std::is_base_of_v<U, T> && std::is_base_of_v<Object, T>
  Id Add(T* obj, void (U::*fn)(Args...)) {
    return signal_->Add(obj, fn);
  }
  Id Add(std::function<void(Args...)> fn) { return signal_->Add(std::move(fn)); }
  template <class T, class U>
  void Remove(T* obj, void (U::*fn)(Args...)) {
    signal_->Remove(obj, fn);
  }
  void Remove(Id id) { signal_->Remove(id); }
  /// Removes every listener, the owner's own included.
  void Clear() { signal_->Clear(); }
  size_t Count() const { return signal_->Count(); }
  bool Empty() const { return signal_->Empty(); }

 private:
  Signal<Args...>* signal_;
};
