#pragma once
// A named node of the scene: tag, physics layer, active flag, a Transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

class Scene;

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  ///< physics layer index (see Layers in engine/physics)

  /// Creates an active object in the parent's scene, or in the active scene without a parent.
  /// Under a parent that is being destroyed the creation is refused with an error line: the
  /// object is returned already destroyed (it never wakes and goes with the parent).
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  /// The first active object with this name, in any loaded scene; null when none.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Cascades OnEnable / OnDisable through the children; deactivation stops their routines.
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    static_cast<Component*>(raw)->walks_ = Component::WalksOf<T>();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// This object first, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_.children()) ch->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform_.parent() ? g->transform_.parent()->gameObject() : nullptr)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// "Root/Child/Leaf".
  std::string Path() const;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  explicit GameObject(std::string n);
  void Attach(std::unique_ptr<Component> c);

  Transform transform_{this};
  Scene* scene_ = nullptr;
  size_t sceneIndex_ = 0;  // position in the scene's object list
  size_t rootIndex_ = 0;   // slot in the scene's root list while it is a root
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool constructing_ = false;  // built inside a ConstructionScope that has not ended
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

/// Marks an object (with its children) or a component for destruction at the end of the frame;
/// with a delay, at the end of the frame in which the delay (scaled seconds) has passed.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
/// Keeps a root object (and its children) alive across scene loads. Refused with a warning for
/// a child, which would otherwise keep its whole root and every sibling.
void DontDestroyOnLoad(GameObject* obj);
