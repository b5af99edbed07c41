#pragma once
// The one listener type: a typed list of listeners that its owner raises, the subscriber's view of
// it, and the connections that end a listener.
//
//   class Button : public Component {
//    public:
//     Sink<> onClick{clicked_};          // others subscribe here
//    private:
//     Signal<> clicked_;                 // only the button raises: clicked_.Invoke()
//   };
//   button->onClick.Add(this, &Popup::OnClickClose);   // bound to this popup's life
//   subs_ += button->onClick.Add([] { ... });          // Connections subs_: Clear() ends them all
//   ScopedConnection c = sink.Add(...);                 // ends when c goes
//
// Rules, for every signal:
//   - Add returns a Connection; Disconnect() on it ends that listener. A component keeps the
//     connections it must end early (in OnDisable) in a Connections list and clears it in one line.
//   - A listener bound to an Object (Add(obj, &T::Fn)) goes silent once that object is destroyed.
//   - A listener removed during a dispatch does not run later in that dispatch.
//   - A listener added during a dispatch runs from the next dispatch on.
//   - Only the owner raises: a Sink can subscribe and unsubscribe, never Invoke.
//   - A listener that throws: the exception passes on to the caller of Invoke, the listeners after
//     it do not run in that dispatch, and the signal stays sound and usable.
// A listener may destroy the signal's owner outright (a rig replaced from its own event): the
// dispatch then stops at once. A connection outlives its signal safely (it then does nothing).
// Raising never allocates; adding does. Ending a listener costs a search by its id, and ended
// listeners are swept once many have gathered, so ending thousands one by one stays linear.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace signal_detail {
/// What a connection reaches its signal through. The signal owns it; connections share it, so it
/// outlives the signal, which clears `signal` when it goes.
struct Hub {
  void* signal = nullptr;
  void (*disconnect)(void* signal, uint64_t id) = nullptr;
  bool (*connected)(const void* signal, uint64_t id) = nullptr;
};
}  // namespace signal_detail

/// One listener's handle, as Add returns it. Copyable and not owning: the listener lives on until
/// Disconnect() (or the end of its bound object, or of the signal). Safe to use after either.
class Connection {
 public:
  Connection() = default;
  /// Ends the listener: it does not run again, not even later in a dispatch under way.
  void Disconnect() {
    if (hub_ && hub_->signal) hub_->disconnect(hub_->signal, id_);
    hub_.reset();
  }
  /// The listener can still run: not disconnected, its signal alive, its bound object alive.
  bool Connected() const { return hub_ && hub_->signal && hub_->connected(hub_->signal, id_); }
  explicit operator bool() const { return Connected(); }

 private:
  template <class... Args>
  friend class Signal;
  Connection(std::shared_ptr<signal_detail::Hub> hub, uint64_t id) : hub_(std::move(hub)), id_(id) {}
  std::shared_ptr<signal_detail::Hub> hub_;
  uint64_t id_ = 0;
};

/// Owns one connection and ends it when it goes or is given another.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: takes what Add returns
  ~ScopedConnection() { c_.Disconnect(); }
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.Disconnect();
      c_ = std::exchange(o.c_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;

  void Disconnect() { c_.Disconnect(); }
  bool Connected() const { return c_.Connected(); }
  /// Hands the connection back without ending it.
  Connection Release() { return std::exchange(c_, {}); }

 private:
  Connection c_;
};

/// The connections a component ends together: `subs_ += sink.Add(this, &T::Fn);` where it
/// subscribes, `subs_.Clear();` where it stops listening (and when the list goes).
class Connections {
 public:
  Connections() = default;
  ~Connections() { Clear(); }
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  Connections& operator+=(Connection c) {
    list_.push_back(std::move(c));
    return *this;
  }
  /// Ends every listener of the list.
  void Clear() {
    std::vector<Connection> list;
    list.swap(list_);  // a listener ended here may, through its owner, add to this list
    for (Connection& c : list) c.Disconnect();
  }
  /// Connections added and not cleared (some may have ended otherwise).
  size_t size() const { return list_.size(); }

 private:
  std::vector<Connection> list_;
};

template <class... Args>
class Signal {
 public:
  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    for (Frame* f = frames_; f; f = f->outer) f->dead = true;
    if (hub_) hub_->signal = nullptr;
  }

  /// Binds obj->fn. The listener goes silent when obj is destroyed. A null object or function
  /// adds nothing (the connection is not connected).
  template <class T, class U>
    requires std::is_base_of_v<U, T> && std::is_base_of_v<Object, T>
  Connection Add(T* obj, void (U::*fn)(Args...)) {
    if (!obj || !fn) return {};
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
    return ConnectionTo(slots_.back().id);
  }
  /// A free listener; ends by its connection (or with the signal).
  Connection Add(std::function<void(Args...)> fn) {
    if (!fn) return {};
    Slot s;
    s.id = ++nextId_;
    s.fn = std::make_unique<std::function<void(Args...)>>(std::move(fn));
    slots_.push_back(std::move(s));
    return ConnectionTo(slots_.back().id);
  }
  /// Ends the live listener bound as (obj, fn). Keeping the connection Add returned is the
  /// better way; this one searches the whole list.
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
        MarkRemoved(s);
        break;
      }
    SweepIfWorth();
  }
  void Clear() {
    for (auto& s : slots_)
      if (!s.removed) MarkRemoved(s);
    SweepIfWorth();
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
        self->SweepIfWorth();
      }
    } restore{this, frame};
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
      Slot& s = slots_[i];
      if (s.removed) continue;
      if (s.owner) {
        if (!s.life->ptr) {
          MarkRemoved(s);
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
    uint64_t id = 0;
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

  Connection ConnectionTo(uint64_t id) {
    if (!hub_) {
      hub_ = std::make_shared<signal_detail::Hub>();
      hub_->signal = this;
      hub_->disconnect = [](void* sig, uint64_t i) { static_cast<Signal*>(sig)->Disconnect(i); };
      hub_->connected = [](const void* sig, uint64_t i) {
        const Slot* s = static_cast<const Signal*>(sig)->Find(i);
        return s && Live(*s);
      };
    }
    return Connection(hub_, id);
  }
  /// The slot of a listener by id: slots stay in the order of their ids, which only grow.
  Slot* Find(uint64_t id) {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id, [](const Slot& s, uint64_t v) { return s.id < v; });
    return it != slots_.end() && it->id == id ? &*it : nullptr;
  }
  const Slot* Find(uint64_t id) const { return const_cast<Signal*>(this)->Find(id); }
  void Disconnect(uint64_t id) {
    if (Slot* s = Find(id); s && !s->removed) MarkRemoved(*s);
    SweepIfWorth();
  }
  void MarkRemoved(Slot& s) {
    s.removed = true;
    ++removed_;
  }
  // Ended slots stay (marked) until they are many, and never go during a dispatch.
  void SweepIfWorth() {
    if (depth_ > 0 || removed_ == 0 || removed_ * 2 < slots_.size()) return;
    std::erase_if(slots_, [](const Slot& s) { return !Live(s); });
    removed_ = 0;
  }

  std::vector<Slot> slots_;
  std::shared_ptr<signal_detail::Hub> hub_;
  Frame* frames_ = nullptr;
  uint64_t nextId_ = 0;
  size_t removed_ = 0;  // slots marked removed and not yet swept
  int depth_ = 0;
};

/// The subscriber's side of a Signal: what a class exposes so that others can listen without
/// being able to raise it.
template <class... Args>
class Sink {
 public:
  explicit Sink(Signal<Args...>& signal) : signal_(&signal) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  template <class T, class U>
    requires std::is_base_of_v<U, T> && std::is_base_of_v<Object, T>
  Connection Add(T* obj, void (U::*fn)(Args...)) {
    return signal_->Add(obj, fn);
  }
  Connection Add(std::function<void(Args...)> fn) { return signal_->Add(std::move(fn)); }
  template <class T, class U>
  void Remove(T* obj, void (U::*fn)(Args...)) {
    signal_->Remove(obj, fn);
  }
  /// Removes every listener, the owner's own included.
  void Clear() { signal_->Clear(); }
  size_t Count() const { return signal_->Count(); }
  bool Empty() const { return Count() == 0; }

 private:
  Signal<Args...>* signal_;
};
