#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unordered_set>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

Engine::Engine() : tweens_(std::make_unique<TweenManager>()) {
  Context::Get().engines.push_back(this);
  MakeCurrent(this);
  active_ = std::make_unique<Scene>("Untitled");
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

Engine::~Engine() {
  Engine* const was = Current();
  MakeCurrent(this);  // teardown callbacks act on this engine
  Clear();
  // Owned modules go after the objects that used them, in reverse order of creation.
  modules_.clear();
  while (!ownedModules_.empty()) ownedModules_.pop_back();
  // Unlinked, whatever order engines go in: the one current before stays so, else the newest left.
  std::vector<Engine*>& live = Context::Get().engines;
  std::erase(live, this);
  MakeCurrent(was != this && std::find(live.begin(), live.end(), was) != live.end() ? was
              : live.empty()                                                       ? nullptr
                                                                                    : live.back());
}

void Engine::MakeCurrent(Engine* e) {
  Context& c = Context::Get();
  c.engine = e;
  c.scheduler = e ? &e->scheduler_ : nullptr;
  c.time = e ? &e->time_ : nullptr;
}

void Engine::AddModule(EngineModule* m) {
  if (std::find(modules_.begin(), modules_.end(), m) == modules_.end()) modules_.push_back(m);
}
void Engine::RemoveModule(EngineModule* m) { modules_.erase(std::remove(modules_.begin(), modules_.end(), m), modules_.end()); }

// ---------------------------------------------------------------- frame

void Engine::Tick(float dt) {
  Engine* prev = Current();
  MakeCurrent(this);
  inFrame_ = true;

  // A step that is not a length of time would leave the clock at NaN or infinity for good (every
  // timed wait due each frame, or never); one over the longest a frame may take is cut to it.
  if (!(dt >= 0) || !std::isfinite(dt)) {
    LogError("Engine::Tick: a step of " + std::to_string(dt) + " s is refused; this frame takes no time");
    dt = 0;
  } else if (dt > TimeState::kMaxStep) {
    LogWarning("Engine::Tick: a step of " + std::to_string(dt) + " s is cut to the longest a frame takes, " +
               std::to_string(TimeState::kMaxStep) + " s");
    dt = TimeState::kMaxStep;
  }
  if (!TimeState::AcceptTimeScale(time_.timeScale, "Engine::Tick")) time_.timeScale = 1;  // written past Time
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += dt;

  dispatcher_.Drain();                                    // 0
  // Phases walk the modules by index: a module created during a phase (a tap that builds a map
  // and its path grid) joins from the next phase on and cannot invalidate the walk.
  for (size_t i = 0, n = modules_.size(); i < n && i < modules_.size(); ++i) modules_[i]->PhysicsPhase(time_.deltaTime);  // 1
  for (size_t i = 0, n = modules_.size(); i < n && i < modules_.size(); ++i) modules_[i]->InputPhase();  // 2
  RunStarts();                                            // 3
  {                                                       // 4
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = updaters_[i];
      if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) c->Update();
    }
  }
  scheduler_.RunInvokes();                                // 5
  scheduler_.RunRoutines();
  tweens_->Update(time_.deltaTime, dt);                   // 6
  {                                                       // 7
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = lateUpdaters_[i];
      if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) c->LateUpdate();
    }
  }
  if (!delayedDestroy_.empty()) {                         // 8
    for (auto& d : delayedDestroy_) {
      if (d.obj && time_.time >= d.at) {
        MarkDestroy(d.obj.get());
        d.obj.reset();
      }
    }
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](const DelayedDestroy& d) { return !d.obj; }),
                          delayedDestroy_.end());
  }
  FlushDestroyed();
  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    SwitchScene(name);
  }
  UpdateAsyncLoads(dt);
  Compact();
  for (size_t i = 0, n = modules_.size(); i < n && i < modules_.size(); ++i) modules_[i]->RenderPhase();  // 9

  inFrame_ = false;
#ifdef LOOTRUN_CHECK_TABLES
  StopIfTablesBroken();
#endif
  MakeCurrent(prev ? prev : this);
}

void Engine::RunStarts() {
  bool any = false;
  // Index loop: components created inside a Start get their Start in this pass too. Destroyed
  // components leave a null behind (see ForgetPendingStart).
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) {
      any = true;
      continue;
    }
    if (c->started_ || c->destroyPending_ || !c->enabled_ || !c->awoken_ || !c->gameObject_->activeInHierarchy_) continue;
    c->started_ = true;
    any = true;
    c->Start();
  }
  if (any) {
    size_t w = 0;
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
      Component* c = pendingStart_[i];
      if (!c || c->started_) continue;
      c->pendingStartIndex_ = w;
      pendingStart_[w++] = c;
    }
    pendingStart_.resize(w);
  }
}

void Engine::ForgetPendingStart(Component* c) {
  size_t i = c->pendingStartIndex_;
  if (!c->started_ && i < pendingStart_.size() && pendingStart_[i] == c) pendingStart_[i] = nullptr;
}

// ---------------------------------------------------------------- objects and components

Scene* Engine::SceneFor(Transform* parent) {
  return parent ? parent->gameObject()->scene_ : active_.get();
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  // A child of a dying object would outlive the free of its parent: it is born destroyed instead,
  // stays linked so that the parent's teardown collects it, and never wakes.
  const bool stillborn = parent && parent->gameObject()->destroyPending_;
  if (stillborn)
    LogError("GameObject::Create: '" + parent->gameObject()->Path() + "' is being destroyed; '" + name +
             "' is not created under it (it goes with its parent)");
  std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  Scene* s = SceneFor(parent);
  raw->scene_ = s;
  raw->destroyPending_ = stillborn;
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  } else {
    s->AddRoot(&raw->transform_);
    raw->activeInHierarchy_ = true;
  }
  s->Add(std::move(go));
  if (constructionDepth_ > 0) {
    raw->constructing_ = true;
    constructed_.push_back(raw);
  }
  return raw;
}

void Engine::AttachComponent(GameObject* go, std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = go;
  raw->registryIndex_ = components_.size();
  components_.push_back(raw);
  if (raw->walks_ & Component::kWalkUpdate) {
    raw->updateIndex_ = updaters_.size();
    updaters_.push_back(raw);
  }
  if (raw->walks_ & Component::kWalkLateUpdate) {
    raw->lateUpdateIndex_ = lateUpdaters_.size();
    lateUpdaters_.push_back(raw);
  }
  raw->pendingStartIndex_ = pendingStart_.size();
  pendingStart_.push_back(raw);
  go->components_.push_back(std::move(c));
  raw->destroyPending_ = go->destroyPending_;  // goes with its object, without waking
  if (constructionDepth_ > 0) {
    constructedComponents_.push_back(raw);
    return;
  }
  if (go->activeInHierarchy_ && !go->destroyPending_) CallAwakeEnable(raw);
}

void Engine::CallAwakeEnable(Component* c) {
  // A component on its way out never wakes, and so gets no OnDestroy either: a duplicate that
  // destroys its object in Awake leaves the object's later components and its children untouched.
  if (c->destroyPending_) return;
  CallbackScope scope(this);
  GameObject* go = c->gameObject_;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enabled_ && !c->enableCalled_ && go->activeInHierarchy_ && !c->destroyPending_) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
}

void Engine::CallDisable(Component* c) {
  if (c->enableCalled_) {
    CallbackScope scope(this);
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void Engine::AfterCallbacks(std::function<void()> fn) {
  if (constructionDepth_ > 0 || cascadeDepth_ > 0) afterCallbacks_.push_back(std::move(fn));
  else fn();
}

void Engine::FlushAfterCallbacks() {
  if (constructionDepth_ > 0 || cascadeDepth_ > 0) return;
  while (!afterCallbacks_.empty()) {
    std::vector<std::function<void()>> run;
    run.swap(afterCallbacks_);
    for (auto& fn : run) fn();
  }
}

void Engine::EndConstruction() {
  if (constructionDepth_ > 1) {
    --constructionDepth_;
    LeaveCallbacks();
    return;
  }
  // Still "constructing" while the callbacks run, so AfterCallbacks waits for all of them.
  std::vector<GameObject*> objs;
  objs.swap(constructed_);
  ++cascadeDepth_;
  --constructionDepth_;
  std::vector<Component*> comps;
  comps.swap(constructedComponents_);
  std::unordered_set<GameObject*> built(objs.begin(), objs.end());
  for (GameObject* g : objs) g->constructing_ = false;
  // Walk each built subtree parents first; callbacks may destroy or deactivate things as we go.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* g : objs) {
    Transform* p = g->transform_.parent_;
    if (!p || !built.count(p->gameObject())) roots.emplace_back(g);
  }
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!g->activeInHierarchy_ || g->destroyPending_) return;
    for (size_t i = 0; i < g->components_.size(); ++i) CallAwakeEnable(g->components_[i].get());
    for (size_t i = 0; i < g->transform_.children_.size(); ++i) walk(g->transform_.children_[i]->gameObject());
  };
  for (auto& r : roots)
    if (r) walk(r.get());
  // Objects that a callback moved out of the walked trees before the walk reached them.
  for (GameObject* g : objs) {
    if (!g->activeInHierarchy_ || g->destroyPending_) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) CallAwakeEnable(g->components_[i].get());
  }
  // Components added inside the scope to objects that existed before it.
  for (Component* c : comps) {
    if (built.count(c->gameObject_)) continue;
    if (c->gameObject_->activeInHierarchy_ && !c->destroyPending_) CallAwakeEnable(c);
  }
  --cascadeDepth_;
  FlushAfterCallbacks();
  LeaveCallbacks();  // raised by BeginConstruction
}

void Engine::Activate(GameObject* go) {
  go->activeInHierarchy_ = true;
  if (!go->constructing_) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      if (!go->activeInHierarchy_) return;  // a callback switched it off again
      CallAwakeEnable(go->components_[i].get());
    }
  }
  for (size_t i = 0; i < go->transform_.children_.size(); ++i) {
    GameObject* ch = go->transform_.children_[i]->gameObject();
    if (ch->activeSelf_ && !ch->activeInHierarchy_ && go->activeInHierarchy_) Activate(ch);
  }
}

void Engine::Deactivate(GameObject* go) {
  go->activeInHierarchy_ = false;
  if (!go->constructing_) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      CallDisable(c);
      scheduler_.StopAll(c);
    }
  }
  for (size_t i = 0; i < go->transform_.children_.size(); ++i) {
    GameObject* ch = go->transform_.children_[i]->gameObject();
    if (ch->activeInHierarchy_) Deactivate(ch);
  }
}

void Engine::SetActive(GameObject* go, bool value) {
  if (go->activeSelf_ == value) return;
  go->activeSelf_ = value;
  Transform* p = go->transform_.parent_;
  bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
  if (!parentActive) return;
  CallbackScope scope(this);
  ++cascadeDepth_;
  if (value) {
    if (!go->destroyPending_) Activate(go);
  } else {
    Deactivate(go);
  }
  --cascadeDepth_;
  FlushAfterCallbacks();
}

void Engine::SetEnabled(Component* c, bool value) {
  if (c->enabled_ == value) return;
  c->enabled_ = value;
  if (c->gameObject_->constructing_ || !c->gameObject_->activeInHierarchy_) return;
  CallbackScope scope(this);
  if (value) CallAwakeEnable(c);
  else CallDisable(c);
}

namespace {
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (Transform* ch : g->transform().children()) CollectSubtree(ch->gameObject(), out);
}
}  // namespace

bool Engine::Reparent(GameObject* go, GameObject* newParent) {
  // Moving out of a dying tree leaves a pending object outside the teardown (its new parent
  // would hold it after the free); moving into one escapes the teardown's collection.
  if (go->destroyPending_ || (newParent && newParent->destroyPending_)) {
    const GameObject* dying = go->destroyPending_ ? go : newParent;
    const Transform* at = go->transform_.parent_;
    LogError("SetParent: '" + dying->Path() + "' is being destroyed; '" + go->Path() + "' stays under " +
             (at ? std::string("'").append(at->gameObject()->Path()).append("'") : std::string("its scene")));
    return false;
  }
  CallbackScope scope(this);  // the move may disable or enable the subtree
  Transform& t = go->transform_;
  if (t.parent_) {
    auto& oldList = t.parent_->children_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), &t), oldList.end());
  } else {
    go->scene_->RemoveRoot(&t);
  }
  Scene* dest = newParent ? newParent->scene_ : go->scene_;
  if (dest != go->scene_) {
    std::vector<GameObject*> sub;
    CollectSubtree(go, sub);
    Scene* src = go->scene_;
    for (GameObject* g : sub) {
      if (auto owned = src->Take(g)) dest->Add(std::move(owned));
      g->scene_ = dest;
    }
  }
  if (newParent) {
    t.parent_ = &newParent->transform_;
    newParent->transform_.children_.push_back(&t);
  } else {
    t.parent_ = nullptr;
    dest->AddRoot(&t);
  }
  bool was = go->activeInHierarchy_;
  bool now = go->activeSelf_ && (newParent ? newParent->activeInHierarchy_ : true);
  if (was && !now) Deactivate(go);
  else if (!was && now) Activate(go);
  return true;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (obj->transform_.parent_) {
    // Keeping the root would keep every sibling and the whole tree above with it.
    LogWarning("DontDestroyOnLoad: '" + obj->Path() + "' is not a root object; only root objects are kept");
    return;
  }
  Scene* src = obj->scene_;
  if (src == persistent_.get()) return;
  std::vector<GameObject*> sub;
  CollectSubtree(obj, sub);
  for (GameObject* g : sub) {
    if (auto owned = src->Take(g)) persistent_->Add(std::move(owned));
    g->scene_ = persistent_.get();
  }
  src->RemoveRoot(&obj->transform_);
  persistent_->AddRoot(&obj->transform_);
}

// ---------------------------------------------------------------- destruction

void Engine::MarkDestroy(GameObject* go) {
  if (!go || go->destroyPending_) return;
  std::vector<GameObject*> sub;
  CollectSubtree(go, sub);
  for (GameObject* g : sub) {
    g->destroyPending_ = true;
    for (auto& c : g->components_) c->destroyPending_ = true;
  }
  destroyQueue_.push_back(go);
}

void Engine::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (delay > 0) {
    delayedDestroy_.push_back({Ref<GameObject>(obj), time_.time + delay});
    return;
  }
  MarkDestroy(obj);
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyPending_) return;
  c->destroyPending_ = true;
  destroyComponentQueue_.push_back(c);
}

void Engine::DestroyComponentNow(Component* c) {
  CallDisable(c);
  if (c->awoken_) c->OnDestroy();
  scheduler_.StopAll(c);
  scheduler_.CancelInvoke(c, nullptr);
  Unregister(c);
  ForgetPendingStart(c);
  auto& list = c->gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; });
  if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(GameObject* go) {
  std::vector<GameObject*> sub;
  CollectSubtree(go, sub);
  for (GameObject* g : sub) {
    g->destroyPending_ = true;
    for (auto& c : g->components_) c->destroyPending_ = true;
  }
  // OnDisable for the whole tree first, then OnDestroy.
  for (GameObject* g : sub) {
    if (!g->activeInHierarchy_) continue;
    g->activeInHierarchy_ = false;
    for (size_t i = 0; i < g->components_.size(); ++i) CallDisable(g->components_[i].get());
  }
  for (GameObject* g : sub) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) c->OnDestroy();
    }
  }
  // The callbacks may have created objects under the tree (born destroyed, see CreateObject);
  // they go with it. Nothing can have left it: re-parenting a dying object is refused.
  sub.clear();
  CollectSubtree(go, sub);
  // Routines and delayed calls last, so that none started by a teardown callback survives.
  for (GameObject* g : sub) {
    for (auto& c : g->components_) {
      scheduler_.StopAll(c.get());
      scheduler_.CancelInvoke(c.get(), nullptr);
    }
  }
  // Unlink and free.
  Transform& t = go->transform_;
  Scene* s = go->scene_;
  if (t.parent_) {
    auto& sib = t.parent_->children_;
    if (!sib.empty() && sib.back() == &t) sib.pop_back();  // teardown goes from the back
    else sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
  } else {
    s->RemoveRoot(&t);
  }
  t.parent_ = nullptr;
  // Tweens of these objects see their cleared life tokens and die on their next step.
  for (GameObject* g : sub) {
    for (auto& c : g->components_) {
      Unregister(c.get());
      ForgetPendingStart(c.get());
      c->ClearLife();
    }
    g->ClearLife();
  }
  componentsDirty_ = true;
  // Every object of the tree is its own scene entry: unlink the children first, then free each.
  for (GameObject* g : sub) g->transform_.children_.clear();
  std::vector<std::unique_ptr<GameObject>> freed;
  freed.reserve(sub.size());
  for (GameObject* g : sub)
    if (auto owned = s->Take(g)) freed.push_back(std::move(owned));
  freed.clear();
}

void Engine::FlushDestroyed() {
  CallbackScope scope(this);
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(destroyComponentQueue_);
    for (Component* c : comps) {
      if (c->gameObject_->destroyPending_) continue;  // goes with its object
      DestroyComponentNow(c);
    }
    std::vector<Ref<GameObject>> batch;
    for (GameObject* g : destroyQueue_) batch.emplace_back(g);
    destroyQueue_.clear();
    for (auto& r : batch)
      if (r) DestroyNow(r.get());
  }
}

void Engine::Unregister(Component* c) {
  components_[c->registryIndex_] = nullptr;
  if (c->walks_ & Component::kWalkUpdate) updaters_[c->updateIndex_] = nullptr;
  if (c->walks_ & Component::kWalkLateUpdate) lateUpdaters_[c->lateUpdateIndex_] = nullptr;
  componentsDirty_ = true;
}

void Engine::Compact() {
  if (!componentsDirty_) return;
  componentsDirty_ = false;
  auto compact = [](std::vector<Component*>& list, size_t Component::*index) {
    size_t w = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[i]->*index = w;
      list[w++] = list[i];
    }
    list.resize(w);
  };
  compact(components_, &Component::registryIndex_);
  compact(updaters_, &Component::updateIndex_);
  compact(lateUpdaters_, &Component::lateUpdateIndex_);
}

void Engine::DestroyRoots(Scene* s) {
  while (GameObject* g = s->LastRoot()) {
    MarkDestroy(g);
    FlushDestroyed();
    // MarkDestroy skips objects already pending; make sure this root goes.
    if (s->LastRoot() == g) DestroyNow(g);
  }
}

void Engine::Clear() {
  bool wasInFrame = inFrame_;
  inFrame_ = false;
  ++holdSceneLoads_;  // a scene load asked for by a teardown callback waits for the next frame
  {
    CallbackScope scope(this);
    // A teardown callback may make objects in a scene already emptied (a kept manager's OnDestroy
    // spawning into the active scene): go round until both stay empty. A tree that makes a new
    // one in every teardown would never end; after many rounds what is left stays, with a line.
    constexpr int kRounds = 64;
    int round = 0;
    for (; round < kRounds && (active_->LastRoot() || persistent_->LastRoot()); ++round) {
      for (Scene* s : {active_.get(), persistent_.get()}) DestroyRoots(s);
      FlushDestroyed();
    }
    if (round == kRounds && (active_->LastRoot() || persistent_->LastRoot()))
      LogError("Engine::Clear: teardown callbacks keep making objects; " +
               std::to_string(active_->ObjectCount() + persistent_->ObjectCount()) + " are left");
  }
  --holdSceneLoads_;
  Compact();
  tweens_->KillAll(false);
  inFrame_ = wasInFrame;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    LogError("LoadScene: no scene named '" + name + "'");
    return;
  }
  // Replacing the scene under a running dispatch would free the objects its caller is walking:
  // inside a frame the switch waits for the frame's end, inside a callback for it to return.
  if (inFrame_ || callbackDepth_ > 0) pendingScene_ = name;
  else SwitchScene(name);
}

void Engine::LeaveCallbacks() {
  if (--callbackDepth_ > 0 || inFrame_ || holdSceneLoads_ > 0 || pendingScene_.empty()) return;
  if (std::uncaught_exceptions() > 0) return;  // unwinding: the load waits for the frame's end
  std::string name;
  name.swap(pendingScene_);
  SwitchScene(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  if (!HasScene(name)) {
    LogError("LoadSceneAsync: no scene named '" + name + "'");
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  asyncLoads_.push_back(op);
  return op;
}

void Engine::UpdateAsyncLoads(float dt) {
  if (asyncLoads_.empty()) return;
  auto op = asyncLoads_.front();
  float step = asyncLoadSeconds > 0 ? dt / asyncLoadSeconds * 0.9f : 0.9f;
  op->progress = std::min(0.9f, op->progress + step);
  if (op->progress >= 0.9f && op->allowSceneActivation) {
    asyncLoads_.erase(asyncLoads_.begin());
    SwitchScene(op->sceneName);
    op->progress = 1;
    op->isDone = true;
  }
}

void Engine::SwitchScene(const std::string& name) {
  // The old scene goes first, so a new scene's singletons never meet the old ones. A load asked
  // for by the teardown or by the builder waits for the end of the next frame.
  ++holdSceneLoads_;
  {
    CallbackScope scope(this);
    DestroyRoots(active_.get());
  }
  Compact();
  active_ = std::make_unique<Scene>(name);
  auto it = builders_.find(name);
  if (it != builders_.end()) {
    ConstructionScope scope;
    it->second();
  }
  --holdSceneLoads_;
}

// ---------------------------------------------------------------- broadcasts

void Engine::BroadcastPause(bool paused) {
  CallbackScope scope(this);
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && !c->destroyPending_ && c->gameObject_->activeInHierarchy_) c->OnApplicationPause(paused);
  }
}

void Engine::BroadcastFocus(bool focused) {
  CallbackScope scope(this);
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && !c->destroyPending_ && c->gameObject_->activeInHierarchy_) c->OnApplicationFocus(focused);
  }
}

// ---------------------------------------------------------------- table checks

namespace {
std::string Describe(const GameObject* g) { return std::string("'").append(g->Path()).append("'"); }
}  // namespace

bool Engine::CheckObjectTables(std::string& why) const {
  // Scenes: every object listed once at its index, every root a parentless object of the scene,
  // every tree's links pointing both ways, and nothing owned that no root reaches.
  size_t ownedComponents = 0;
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    for (size_t i = 0; i < s->objects_.size(); ++i) {
      const GameObject* g = s->objects_[i].get();
      if (!g || g->sceneIndex_ != i || g->scene_ != s) {
        why = "scene '" + s->name() + "': object slot " + std::to_string(i) + " does not point back at it";
        return false;
      }
      ownedComponents += g->components_.size();
    }
    size_t reached = 0;
    std::vector<const Transform*> stack;
    const std::vector<Transform*>& roots = s->RootTransforms();
    for (size_t i = 0; i < roots.size(); ++i) {
      const Transform* r = roots[i];
      const GameObject* g = r->gameObject();
      if (r->parent_ || g->scene_ != s || g->sceneIndex_ >= s->objects_.size() ||
          s->objects_[g->sceneIndex_].get() != g) {
        why = "scene '" + s->name() + "': root " + Describe(g) + " has a parent or belongs to another scene";
        return false;
      }
      if (!s->rootSlotsStale_ && g->rootIndex_ != i) {
        why = "scene '" + s->name() + "': root " + Describe(g) + " sits in slot " + std::to_string(i) +
              " but remembers slot " + std::to_string(g->rootIndex_);
        return false;
      }
      stack.push_back(r);
    }
    while (!stack.empty()) {
      const Transform* t = stack.back();
      stack.pop_back();
      if (++reached > s->objects_.size()) {
        why = "scene '" + s->name() + "': the trees reach more objects than the scene owns (a cycle or a shared child)";
        return false;
      }
      for (const Transform* ch : t->children_) {
        if (ch->parent_ != t || ch->gameObject()->scene_ != s) {
          why = "scene '" + s->name() + "': child " + Describe(ch->gameObject()) + " of " + Describe(t->gameObject()) +
                " has another parent or scene";
          return false;
        }
        stack.push_back(ch);
      }
    }
    if (reached != s->objects_.size()) {
      why = "scene '" + s->name() + "': " + std::to_string(s->objects_.size() - reached) +
            " owned objects are reached from no root";
      return false;
    }
  }
  // Registry: every slot points back, every component of every object is listed.
  size_t listed = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    const Component* c = components_[i];
    if (!c) continue;
    ++listed;
    const GameObject* g = c->gameObject_;
    bool onObject = g && std::any_of(g->components_.begin(), g->components_.end(),
                                     [c](const std::unique_ptr<Component>& u) { return u.get() == c; });
    if (!onObject) {
      why = "component registry: slot " + std::to_string(i) + " holds a component that no object holds";
      return false;
    }
    if (c->registryIndex_ != i) {
      why = "component registry: slot " + std::to_string(i) + " holds " + c->TypeName() + " on " + Describe(g) +
            ", whose index is " + std::to_string(c->registryIndex_);
      return false;
    }
    // A component is in each walk its class needs, at its index.
    if (((c->walks_ & Component::kWalkUpdate) && (c->updateIndex_ >= updaters_.size() || updaters_[c->updateIndex_] != c)) ||
        ((c->walks_ & Component::kWalkLateUpdate) &&
         (c->lateUpdateIndex_ >= lateUpdaters_.size() || lateUpdaters_[c->lateUpdateIndex_] != c))) {
      why = "update walks: " + c->TypeName() + " on " + Describe(g) + " is not listed at its index";
      return false;
    }
    // Unstarted components wait in the pending-start list at their index.
    if (!c->started_) {
      size_t k = c->pendingStartIndex_;
      if (k >= pendingStart_.size() || pendingStart_[k] != c) {
        why = "pending starts: unstarted " + c->TypeName() + " on " + Describe(g) + " is not listed at its index";
        return false;
      }
    }
  }
  if (listed != ownedComponents) {
    why = "component registry: lists " + std::to_string(listed) + " components, the objects hold " +
          std::to_string(ownedComponents);
    return false;
  }
  for (size_t k = 0; k < pendingStart_.size(); ++k) {
    const Component* c = pendingStart_[k];
    if (c && (c->pendingStartIndex_ != k || c->started_ || c->registryIndex_ >= components_.size() ||
              components_[c->registryIndex_] != c)) {
      why = "pending starts: slot " + std::to_string(k) + " holds a started or unregistered component";
      return false;
    }
  }
  // Destroy queues: a pending object is queued or under a pending parent; a pending component is
  // queued or on a pending object. Anything else would never be freed.
  std::unordered_set<const GameObject*> queued(destroyQueue_.begin(), destroyQueue_.end());
  std::unordered_set<const Component*> queuedComponents(destroyComponentQueue_.begin(), destroyComponentQueue_.end());
  for (const GameObject* g : destroyQueue_) {
    if (!g->destroyPending_) {
      why = "destroy queue: " + Describe(g) + " is queued but not marked";
      return false;
    }
  }
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    for (const auto& o : s->objects_) {
      const GameObject* g = o.get();
      const Transform* p = g->transform_.parent_;
      if (g->destroyPending_ && !queued.count(g) && !(p && p->gameObject()->destroyPending_)) {
        why = "destroy queue: " + Describe(g) + " is marked for destruction but never freed (not queued, live parent)";
        return false;
      }
      for (const auto& c : g->components_) {
        if (c->destroyPending_ && !g->destroyPending_ && !queuedComponents.count(c.get())) {
          why = "destroy queue: " + c->TypeName() + " on " + Describe(g) + " is marked for destruction but not queued";
          return false;
        }
      }
    }
  }
  return true;
}

bool Engine::CheckTables(std::string& why) const {
  // Mid-frame and mid-dispatch the tables are rightly between two states (a component marked
  // started before its Start returns, a tree half torn down): only a settled engine is judged.
  if (inFrame_ || callbackDepth_ > 0) {
    why = "not checked: called inside a frame or a callback";
    return true;
  }
  if (!CheckObjectTables(why)) return false;
  if (!scheduler_.CheckTables(why)) {
    why = "scheduler: " + why;
    return false;
  }
  for (const EngineModule* m : modules_) {
    if (!m->CheckTables(why)) {
      why = "module: " + why;
      return false;
    }
  }
  return true;
}

void Engine::StopIfTablesBroken() const {
  std::string why;
  if (CheckTables(why)) return;
  std::string line = "engine tables inconsistent after frame " + std::to_string(time_.frameCount) + ": " + why;
  LogError(line);
  std::fprintf(stderr, "%s\n", line.c_str());  // also when the log is quiet (tests)
  std::abort();
}
