#pragma once
// A scene owns its objects. Scenes are built by named builder functions (see SceneManager).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"  // owned by unique_ptr: complete here

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  /// Root objects in sibling order. Valid until the next change of the scene's roots.
  const std::vector<Transform*>& RootTransforms() const;
  /// For reordering siblings only: add and remove roots through the engine.
  std::vector<Transform*>& RootTransformsMutable();
  size_t ObjectCount() const { return objects_.size(); }

  /// Takes ownership of an object (its index is kept on the object for constant-time removal).
  void Add(std::unique_ptr<GameObject> go);
  /// Gives up ownership of an object of this scene; order of the rest is not kept.
  std::unique_ptr<GameObject> Take(GameObject* go);

 private:
  friend class Engine;
  /// Appends a root. Its slot is kept on the object, so removing it costs no search.
  void AddRoot(Transform* t);
  /// Removes a root in constant time, keeping the order of the rest: the slot is left empty and
  /// the empty slots are swept on the next read of the list.
  void RemoveRoot(Transform* t);
  /// The last root (null when none), dropping the empty slots at the back.
  GameObject* LastRoot();
  void SweepRoots() const;

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, any depth
  mutable std::vector<Transform*> roots_;             // root objects in sibling order; null: removed
  mutable size_t rootHoles_ = 0;                      // null slots in roots_
  mutable bool rootSlotsStale_ = false;               // siblings reordered since the last sweep
};
