#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

Scene::~Scene() {
  // Children are owned by their own entries; unlink first so nothing is freed twice.
  for (auto& o : objects_) o->transform_.children_.clear();
  objects_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(t->gameObject());
  return out;
}
