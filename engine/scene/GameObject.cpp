/*
 * Turns calls on a game object into work for the current Engine, which carries out creation,
 * activation, attaching and destruction. Name search and path building instead walk the transform
 * tree here. Find copes with having no engine; the forwarding calls need a current one.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Engine.h"

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
  // Components go before the transform they point at.
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current()->CreateObject(std::move(name), parent);
}

namespace {
GameObject* FindIn(Scene* s, std::string_view name) {
  if (!s) return nullptr;
  // Depth-first over the roots, like a search of the hierarchy.
  std::vector<Transform*> stack(s->RootTransforms().rbegin(), s->RootTransforms().rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* g = t->gameObject();
    // Skipping here also skips the whole subtree, since children are pushed only further down.
    if (!g->activeInHierarchy() || g->IsDestroyPending()) continue;
    if (g->name == name) return g;
    // Pushed in reverse so the first child is popped first: with children A and B, A's whole
    // subtree is searched before B.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  // On a duplicate name the active scene wins over the persistent one.
  if (GameObject* g = FindIn(e->ActiveScene(), name)) return g;
  return FindIn(e->PersistentScene(), name);
}

void GameObject::SetActive(bool value) { Engine::Current()->SetActive(this, value); }

void GameObject::Attach(std::unique_ptr<Component> c) { Engine::Current()->AttachComponent(this, std::move(c)); }

std::string GameObject::Path() const {
  std::string p = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
  return p;
}

void Destroy(GameObject* obj, float delay) {
  if (obj) Engine::Current()->Destroy(obj, delay);
}
void Destroy(Component* c) {
  if (c) Engine::Current()->Destroy(c);
}
void DontDestroyOnLoad(GameObject* obj) { Engine::Current()->DontDestroyOnLoad(obj); }
