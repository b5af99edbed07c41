#include "engine/scene/Scene.h"

#include <algorithm>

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

// ---- roots ----

void Scene::AddRoot(Transform* t) {
  t->gameObject()->rootIndex_ = roots_.size();
  roots_.push_back(t);
}

void Scene::RemoveRoot(Transform* t) {
  GameObject* g = t->gameObject();
  if (rootSlotsStale_) SweepRoots();
  size_t i = g->rootIndex_;
  if (i >= roots_.size() || roots_[i] != t) {
    // The slot is kept exact, so this is a slip elsewhere: still never leave a freed root listed.
    auto it = std::find(roots_.begin(), roots_.end(), t);
    if (it == roots_.end()) return;
    i = static_cast<size_t>(it - roots_.begin());
  }
  if (i + 1 == roots_.size()) {
    roots_.pop_back();  // scene teardown goes from the back
  } else {
    roots_[i] = nullptr;
    ++rootHoles_;
  }
}

GameObject* Scene::LastRoot() {
  while (!roots_.empty() && !roots_.back()) {
    roots_.pop_back();
    --rootHoles_;
  }
  return roots_.empty() ? nullptr : roots_.back()->gameObject();
}

void Scene::SweepRoots() const {
  if (rootHoles_ > 0) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), nullptr), roots_.end());
    rootHoles_ = 0;
  }
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->gameObject()->rootIndex_ = i;
  rootSlotsStale_ = false;
}

const std::vector<Transform*>& Scene::RootTransforms() const {
  if (rootHoles_ > 0) SweepRoots();
  return roots_;
}

std::vector<Transform*>& Scene::RootTransformsMutable() {
  SweepRoots();
  rootSlotsStale_ = true;  // the caller may move roots to other slots
  return roots_;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : RootTransforms()) out.push_back(t->gameObject());
  return out;
}
