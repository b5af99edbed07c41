#pragma once
// The engine: owns the scenes, the component registry, the clock, delayed calls, routines and
// tweens, and runs one frame in a fixed order (Tick). Exactly one engine is current at a time; the
// free functions (Destroy, GameObject::Create, SceneManager::LoadScene, Time) act on it.
//
// One frame, Tick(dt):
//   0. callbacks posted from other threads are delivered (Dispatcher)
//   1. physics step, then trigger callbacks               (modules: PhysicsPhase)
//   2. input sampled, UI pointer events dispatched         (modules: InputPhase)
//   3. Start of components that have not started
//   4. Update
//   5. delayed calls that are due, then routines that are due
//   6. tweens advance
//   7. LateUpdate
//   8. deferred destruction; a pending scene switch
//   9. rendering                                           (modules: RenderPhase)
//
// Sanitizer builds (LOOTRUN_CHECK_TABLES) then check the engine's index tables and every
// module's (CheckTables) and stop the run with the reason when one is inconsistent.
//
// Objects that are being destroyed (Destroy called, gone at the frame's end) take no new
// children, cannot be re-parented and take no object moved under them; such calls are refused
// with an error line, so that no callback can leave a live object hanging from a freed one.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Context.h"
#include "engine/platform/Dispatcher.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

class Component;
class GameObject;
class Transform;
class TweenManager;

/// A subsystem plugged into the frame (physics, input and UI events, rendering). Hooks do nothing
/// by default; they run in registration order within their phase.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void PhysicsPhase(float /*dt*/) {}
  virtual void InputPhase() {}
  virtual void RenderPhase() {}
  /// Sanitizer builds call this after every frame; false (with a reason in `why`) stops the run.
  virtual bool CheckTables(std::string& /*why*/) const { return true; }
};

/// Progress of an asynchronous scene load. Progress runs to 0.9 while loading and stays there
/// until allowSceneActivation is set; the switch then happens at the end of a frame.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string sceneName;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine the free functions act on: the newest one, or the one ticking; when it is
  /// destroyed, the one current before it, else the newest left (null when none is).
  static Engine* Current() { return Context::Get().engine; }

  /// Runs one frame of dt unscaled seconds (see the order above).
  void Tick(float dt);
  bool InFrame() const { return inFrame_; }

  void AddModule(EngineModule* m);
  void RemoveModule(EngineModule* m);
  /// The engine's own module of type T, created and registered on first use. It lives as long as
  /// the engine and outlives its objects (they are destroyed first), so components may reach it
  /// from OnDisable and OnDestroy. Services that no object asks for are never created.
  template <class T>
  T& GetOrCreateModule();
  /// The owned module of type T when it exists, else null.
  template <class T>
  T* FindModule() const;

  Scheduler& scheduler() { return scheduler_; }
  /// This engine's clock (what Time reads while this engine is current).
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  TweenManager& tweens() { return *tweens_; }
  Dispatcher& dispatcher() { return dispatcher_; }

  // ---- scenes ----
  using SceneBuilder = std::function<void()>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  /// Replaces the active scene. Asked for inside a frame, the switch happens at the frame's end;
  /// inside a callback between frames (see CallbackScope), when the outermost callback returns;
  /// inside a scene switch or Clear (a teardown or a scene's builder), at the end of the next frame.
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  Scene* ActiveScene() const { return active_.get(); }
  Scene* PersistentScene() const { return persistent_.get(); }
  /// Seconds (unscaled) an asynchronous load takes to reach 0.9.
  float asyncLoadSeconds = 0.25f;

  // ---- objects ----
  GameObject* CreateObject(std::string name, Transform* parent);
  void Destroy(GameObject* obj, float delay = 0);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* obj);
  /// Destroys everything now (used at shutdown and between tests).
  void Clear();

  /// Every component of every loaded scene, in creation order (may hold nulls during a frame).
  const std::vector<Component*>& AllComponents() const { return components_; }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  /// Checks the engine's own index tables (registry, pending starts, scene roots and trees,
  /// destroy queues) and each module's; false with the first inconsistency in `why`. Sanitizer
  /// builds run it after every frame. It judges only a settled engine: called inside a frame or a
  /// callback it checks nothing and answers true, saying so in `why`.
  bool CheckTables(std::string& why) const;

  /// Calls OnApplicationPause / OnApplicationFocus on every component of an active object.
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);

  // ---- used by GameObject, Component and Transform ----
  void AttachComponent(GameObject* go, std::unique_ptr<Component> c);
  void SetActive(GameObject* go, bool value);
  void SetEnabled(Component* c, bool value);
  /// False (with an error line) when `go` or `newParent` is being destroyed; nothing moves then.
  bool Reparent(GameObject* go, GameObject* newParent);
  void BeginConstruction() {
    ++constructionDepth_;
    ++callbackDepth_;
  }
  void EndConstruction();

  /// Held around every dispatch of callbacks into components: lifecycle calls, trigger callbacks,
  /// a routine's first pass, a tween's completion, broadcasts. The engine and its modules raise it;
  /// nestable. While one is held a scene load waits (see LoadScene), so no callback's caller walks
  /// objects that a switch has freed.
  class CallbackScope {
   public:
    explicit CallbackScope(Engine* e) : e_(e) {
      if (e_) ++e_->callbackDepth_;
    }
    ~CallbackScope() {
      if (e_) e_->LeaveCallbacks();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

   private:
    Engine* e_;
  };
  /// True while a callback dispatch is under way (between frames as well as inside one).
  bool InCallbacks() const { return callbackDepth_ > 0; }
  /// Runs `fn` once the creation or activation cascade now under way has finished (so every
  /// OnEnable of the tree has run), or at once outside one. For work that needs a whole tree live,
  /// such as scanning a freshly enabled map's colliders.
  void AfterCallbacks(std::function<void()> fn);

 private:
  void Activate(GameObject* go);    // subtree became active in hierarchy
  void Deactivate(GameObject* go);  // subtree became inactive in hierarchy
  void CallAwakeEnable(Component* c);
  void CallDisable(Component* c);
  void RunStarts();
  void ForgetPendingStart(Component* c);
  void Unregister(Component* c);  // out of the registry and the walks (compacted at the frame's end)
  void DestroyNow(GameObject* go);
  void DestroyRoots(Scene* s);
  void DestroyComponentNow(Component* c);
  void FlushDestroyed();
  void SwitchScene(const std::string& name);
  void UpdateAsyncLoads(float dt);
  void MarkDestroy(GameObject* go);
  void Compact();
  Scene* SceneFor(Transform* parent);

  static void MakeCurrent(Engine* e);
  bool CheckObjectTables(std::string& why) const;
  void StopIfTablesBroken() const;

  TimeState time_;
  Scheduler scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  Dispatcher dispatcher_;
  std::vector<EngineModule*> modules_;
  std::vector<std::unique_ptr<EngineModule>> ownedModules_;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::map<std::string, SceneBuilder> builders_;
  std::string pendingScene_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

  std::vector<Component*> components_;
  // The components with an Update, and those with a LateUpdate, in creation order (nulls where
  // some were destroyed, until the frame's end): what the frame walks.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  struct DelayedDestroy {
    Ref<GameObject> obj;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  bool componentsDirty_ = false;

  void LeaveCallbacks();
  int constructionDepth_ = 0;
  int cascadeDepth_ = 0;
  int callbackDepth_ = 0;      // CallbackScopes held, constructions under way included
  int holdSceneLoads_ = 0;     // inside Clear or a scene switch: loads wait for the frame's end
  std::vector<std::function<void()>> afterCallbacks_;
  void FlushAfterCallbacks();
  std::vector<GameObject*> constructed_;
  std::vector<Component*> constructedComponents_;
  bool inFrame_ = false;
};

/// Holds back Awake/OnEnable while a tree is being built; they run for the whole tree, parents
/// first, when the outermost scope ends. Templates and scene builders build inside one.
class ConstructionScope {
 public:
  ConstructionScope() { Engine::Current()->BeginConstruction(); }
  ~ConstructionScope() { Engine::Current()->EndConstruction(); }
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;
};

/// Scene loading as the game calls it.
namespace SceneManager {
inline void LoadScene(const std::string& name) { Engine::Current()->LoadScene(name); }
inline std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
  return Engine::Current()->LoadSceneAsync(name);
}
inline Scene* GetActiveScene() { return Engine::Current()->ActiveScene(); }
}  // namespace SceneManager

#include "engine/scene/GameObject.h"

template <class T>
T& Engine::GetOrCreateModule() {
  if (T* m = FindModule<T>()) return *m;
  auto owned = std::make_unique<T>();
  T* raw = owned.get();
  ownedModules_.push_back(std::move(owned));
  AddModule(raw);
  return *raw;
}
template <class T>
T* Engine::FindModule() const {
  for (auto& m : ownedModules_)
    if (auto* t = dynamic_cast<T*>(m.get())) return t;
  return nullptr;
}
template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (Component* c : components_) {
    if (!c || c->IsDestroyPending()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}
template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (!c || c->IsDestroyPending()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current()->FindObjectOfType<T>(includeInactive);
}
