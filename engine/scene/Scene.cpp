#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

Scene::~Scene() {
  // Children are owned by their own entries; unlink first so nothing is freed twice.
  for (auto& o : objects_) o->transform_.children_.clear();
  objects_.clear();
}

void Scene::Add(std::unique_ptr<GameObject> go) {
  go->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Take(GameObject* go) {
  size_t i = go->sceneIndex_;
  if (i >= objects_.size() || objects_[i].get() != go) return nullptr;
  std::unique_ptr<GameObject> out = std::move(objects_[i]);
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->sceneIndex_ = i;
  }
  objects_.pop_back();
  return out;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(t->gameObject());
  return out;
}
