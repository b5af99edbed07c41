#pragma once
// A typed list of listeners. Listeners bound to a member function of an Object are dropped once
// that object is destroyed, and are removed by the same (object, member function) pair they were
// added with. Adding or removing while the signal is being invoked is allowed: a listener added
// during Invoke is called from the next Invoke on; a removed one is not called again.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

template <class... Args>
class Signal {
 public:
  using Id = uint32_t;

  /// Binds obj->fn. The listener goes silent when obj is destroyed.
  template <class T>
  Id Add(T* obj, void (T::*fn)(Args...)) {
    Slot s;
    s.id = ++nextId_;
    s.life = static_cast<const Object*>(obj)->Life();
    s.owner = obj;
    StoreKey(s, fn);
    s.call = [obj, fn](Args... a) { (obj->*fn)(a...); };
    const Id id = s.id;
    slots_.push_back(std::move(s));
    return id;
  }
  /// A free listener; remove it by the returned id.
  Id Add(std::function<void(Args...)> fn) {
    Slot s;
    s.id = ++nextId_;
    s.call = std::move(fn);
    const Id id = s.id;
    slots_.push_back(std::move(s));
    return id;
  }
  template <class T>
  void Remove(T* obj, void (T::*fn)(Args...)) {
    Slot probe;
    StoreKey(probe, fn);
    for (auto& s : slots_)
      if (s.call && s.owner == obj && s.keySize == probe.keySize && std::memcmp(s.key, probe.key, s.keySize) == 0) {
        s.call = nullptr;
        break;
      }
    Sweep();
  }
  void Remove(Id id) {
    for (auto& s : slots_)
      if (s.id == id) s.call = nullptr;
    Sweep();
  }
  void Clear() {
    for (auto& s : slots_) s.call = nullptr;
    Sweep();
  }
  /// Number of live listeners.
  size_t Count() const {
    size_t n = 0;
    for (auto& s : slots_)
      if (s.call && (!s.owner || (s.life && s.life->ptr))) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) {
    ++depth_;
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!slots_[i].call) continue;
      if (slots_[i].owner && !(slots_[i].life && slots_[i].life->ptr)) {
        slots_[i].call = nullptr;
        continue;
      }
      auto fn = slots_[i].call;  // the listener may remove itself while running
      fn(args...);
    }
    --depth_;
    Sweep();
  }

 private:
  struct Slot {
    Id id = 0;
    std::shared_ptr<LifeToken> life;
    const void* owner = nullptr;
    alignas(std::max_align_t) unsigned char key[2 * sizeof(void*) + sizeof(std::max_align_t)] = {};
    size_t keySize = 0;
    std::function<void(Args...)> call;
  };
  template <class F>
  static void StoreKey(Slot& s, F fn) {
    static_assert(sizeof(F) <= sizeof(s.key), "member function pointer too large");
    std::memcpy(s.key, &fn, sizeof(F));
    s.keySize = sizeof(F);
  }
  void Sweep() {
    if (depth_ > 0) return;
    std::erase_if(slots_, [](const Slot& s) { return !s.call; });
  }

  std::vector<Slot> slots_;
  Id nextId_ = 0;
  int depth_ = 0;
};
