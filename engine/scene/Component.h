#pragma once
// Base of everything that lives on a GameObject. The engine calls the virtual callbacks:
//
//   Awake, OnEnable   at creation (or at the first activation of an inactive object), parents first
//   Start             once, before the component's first Update
//   Update            every frame while enabled on an active object
//   LateUpdate        after the frame's delayed calls, routines and tweens
//   OnDisable         when disabled or its object is deactivated or destroyed
//   OnDestroy         at the end of the frame in which Destroy was called; only after Awake (a
//                     component that never woke, or whose object was destroyed first, gets none)
//   OnTrigger*2D      after the physics step (enter once, stay every step, exit); the collider
//                     passed is valid during the call only: do not store it (keep a Ref). See
//                     the private section below for how they are declared.
//   OnApplication*    pause and focus broadcasts
//
// Delayed calls are keyed by the member function they call (Invoke(&Hud::Blink, 2)); routines are
// coroutines (StartCoroutine). Both belong to the component and die with it.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/time/Scheduler.h"

class GameObject;
class Transform;
class Collider2D;

class Component : public Object {
 public:
  Component() { ++setChanges_; }
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  /// Adds what this component wants a state dump to show (fields of its own choosing).
  virtual void DumpState(nlohmann::json& /*out*/) const {}
  /// Readable class name for dumps and logs.
  std::string TypeName() const;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // ---- delayed calls (scaled time) ----
  // Refused, with an error line, once the object is being destroyed (also from OnDisable and OnDestroy).
  template <class T>
  void Invoke(void (T::*fn)(), float delay) {
    Sched().Invoke(this, InvokeKey::Of(fn), &InvokeKey::Call<T>, delay, -1.f);
  }
  template <class T>
  void InvokeRepeating(void (T::*fn)(), float delay, float rate) {
    Sched().Invoke(this, InvokeKey::Of(fn), &InvokeKey::Call<T>, delay, rate);
  }
  template <class T>
  void CancelInvoke(void (T::*fn)()) {
    InvokeKey k = InvokeKey::Of(fn);
    Sched().CancelInvoke(this, &k);
  }
  void CancelInvoke() { Sched().CancelInvoke(this, nullptr); }
  template <class T>
  bool IsInvoking(void (T::*fn)()) const {
    InvokeKey k = InvokeKey::Of(fn);
    return Sched().IsInvoking(this, &k);
  }
  bool IsInvoking() const { return Sched().IsInvoking(this, nullptr); }

  // ---- routines ----
  /// Runs the routine at once up to its first wait. On an inactive object nothing runs (as a
  /// routine cannot live there) and an empty handle is returned; on one being destroyed likewise,
  /// with an error line.
  Coroutine StartCoroutine(Routine r);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

 private:
  friend class Engine;
  friend class GameObject;
  friend class Scheduler;
  static Scheduler& Sched();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
  int routineCount_ = 0;
  RoutineTask* routines_ = nullptr;  // head of this component's running routines
  size_t registryIndex_ = 0;
  size_t pendingStartIndex_ = 0;
  // The frame walks only components whose class has an Update or a LateUpdate of its own: which
  // it has is known where the component is added (WalksOf), and its slot in each walk kept here.
  enum Walks : uint8_t { kWalkUpdate = 1, kWalkLateUpdate = 2 };
  uint8_t walks_ = kWalkUpdate | kWalkLateUpdate;
  size_t updateIndex_ = 0;
  size_t lateUpdateIndex_ = 0;
  /// The walks a class T needs: each of Update and LateUpdate that T (or a base between it and
  /// Component) declares. One it declares but hides from us counts as its own.
  template <class T>
  static constexpr uint8_t WalksOf() {
    uint8_t w = 0;
    if constexpr (requires { &T::Update; }) {
      if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) w |= kWalkUpdate;
    } else {
      w |= kWalkUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) w |= kWalkLateUpdate;
    } else {
      w |= kWalkLateUpdate;
    }
    return w;
  }

  // Trigger callbacks, called by the physics world only; override them (public or not) to listen.
  // A class that does not override one runs its default once, which marks it unheard, and the
  // world skips it from then on: a busy step makes no empty calls. Being private here, the
  // defaults cannot be called from an override, which would silence it.
  friend class PhysicsWorld;
  enum Unheard : uint8_t { kUnheardEnter = 1, kUnheardStay = 2, kUnheardExit = 4 };
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) { unheard_ |= kUnheardEnter; }
  virtual void OnTriggerStay2D(Collider2D* /*other*/) { unheard_ |= kUnheardStay; }
  virtual void OnTriggerExit2D(Collider2D* /*other*/) { unheard_ |= kUnheardExit; }
  uint8_t unheard_ = 0;
  // Counts components made and destroyed, anywhere: the physics world's notes of who listens on
  // each side of its contacts hold until it moves.
  static inline uint64_t setChanges_ = 0;
};
