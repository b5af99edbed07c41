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
  const std::vector<Transform*>& RootTransforms() const { return roots_; }
  std::vector<Transform*>& RootTransformsMutable() { return roots_; }
  size_t ObjectCount() const { return objects_.size(); }

  /// Takes ownership of an object (its index is kept on the object for constant-time removal).
  void Add(std::unique_ptr<GameObject> go);
  /// Gives up ownership of an object of this scene; order of the rest is not kept.
  std::unique_ptr<GameObject> Take(GameObject* go);

 private:
  friend class Engine;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, any depth
  std::vector<Transform*> roots_;                     // root objects in sibling order
};
