#pragma once
// Base of everything the scene owns (objects and components) and the weak handle that refers to them.
//
// Ownership: the scene owns game objects, objects own their components; nothing else owns either.
// Everything else holds a Ref<T>, which reads as null once its target has been destroyed
// (at the end of the frame in which Destroy was called), so nothing dangles.
#include <cstddef>
#include <memory>

class Object;

/// Shared by an object and every Ref to it; `ptr` is cleared when the object is destroyed.
struct LifeToken {
  Object* ptr = nullptr;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
  virtual ~Object() { life_->ptr = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  /// False once Destroy has been called on it (it still exists until the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }

 protected:
  void ClearLife() { life_->ptr = nullptr; }
  bool destroyPending_ = false;

 private:
  std::shared_ptr<LifeToken> life_;
  friend class Engine;
};

/// Weak handle to a GameObject, a Component or any class derived from them.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : tok_(p ? static_cast<const Object*>(p)->Life() : nullptr) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  T* get() const { return tok_ && tok_->ptr ? static_cast<T*>(tok_->ptr) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT: reads like the pointer it stands for
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { tok_.reset(); }

 private:
  std::shared_ptr<LifeToken> tok_;
};
