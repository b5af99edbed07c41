#pragma once
// One instance of a component type that survives scene loads (when it sits on a root object). A
// later instance destroys its own object. Subclasses that override Awake call Singleton<T>::Awake() first.
#include "engine/scene/GameObject.h"

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() { return instance_.get(); }

  void Awake() override {
    if (instance_ && instance_.get() != static_cast<T*>(this)) {
      Destroy(gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    // Only a root object can outlive its scene; one inside a tree (the tutorial on the HUD) lives
    // and dies with that tree.
    if (!transform().parent()) DontDestroyOnLoad(gameObject());
  }

 protected:
  /// True when this component is the instance (false for a duplicate that is being destroyed).
  bool IsInstance() const { return instance_.get() == static_cast<const T*>(this); }

 private:
  static inline Ref<T> instance_;
};
