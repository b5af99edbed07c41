#pragma once
// The hub of the game scene: screen and play states, the progress store, the active map and its
// player, and the forwarding of named game events to the event server.
//
// The hub sits low (game/core) and holds the scene's parts that the folders above build: the UI
// hub, the camera follower, the active map with its player and tutorial targets. It keeps them as
// handles and never calls into them. The map is told apart by its root component, which hands
// itself over as it wakes inside SpawnMap (AdoptMap). The scene that builds the hub asks for the
// banner once the hub exists and sets where the named events go (forwardEvent).
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/core/DataGame.h"
#include "game/core/GameStates.h"

class MapController;     // game/gameplay: the root component of a map instance
class PlayerManager;     // game/gameplay: its player
class MapTutorial;       // game/gameplay: its tutorial targets, on the tutorial map
class UiManager;         // game/ui
class CameraController;  // game/gameplay

/// A weak handle to a component of a class that a folder above defines: made there, where the
/// class is known, and read here without knowing it. Null once the component is gone.
template <class T>
class SceneRef {
 public:
  SceneRef() = default;
  SceneRef(std::nullptr_t) {}  // NOLINT
  template <class U>
  SceneRef(U* p) : ptr_(p), life_(p ? static_cast<const Object*>(p)->Life() : nullptr) {}  // NOLINT
  T* get() const { return life_ && life_->ptr ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

class GameManager : public Component {
 public:
  static GameManager* ins() { return ins_.get(); }

  Ref<UiManager> ui;          ///< the UI hub
  Ref<CameraController> cam;  ///< the camera follower
  Ref<DataGame> dataGame;
  EStateScene eStateScene = EStateScene::SceneHome;
  EStateGamePlay eStateGamePlay = EStateGamePlay::Ready;
  int indexMap = 0;
  int countRevive = 1;
  bool isShield = false;
  bool isSpeed = false;

  /// Where LogAction sends a named event: the event server, which keeps it while it does not
  /// exist yet. Set by the scene; without it an event is only logged.
  std::function<void(const std::string&)> forwardEvent;

  void Awake() override;
  void OnDestroy() override;

  void ChangeStateScene(EStateScene stateScene) { eStateScene = stateScene; }
  void ChangeStatePlay(EStateGamePlay stateGamePlay);
  /// Creates the catalogue map `idMap` under the world space. An unknown id or an empty template
  /// is logged and changes nothing; a map still standing is removed first.
  void SpawnMap(int idMap);
  /// The root of a map instance hands itself over as it wakes: while SpawnMap builds a map, the
  /// first root to wake becomes the active map with its player and tutorial targets.
  void AdoptMap(SceneRef<MapController> map, GameObject* root, SceneRef<PlayerManager> player, SceneRef<MapTutorial> tutorial);
  /// Destroys the active map; with none standing it only logs.
  void DespawnMap();
  void LogAction(const std::string& eventName);

  float MinCamX() const;
  float MaxCamX() const;
  float MinCamY() const;
  float MaxCamY() const;

  int CountRevive() const { return countRevive; }
  MapController* MapControllerActive() const { return mapActive.get(); }
  MapTutorial* Maptutorial() const { return mapTutorial_.get(); }
  PlayerManager* Player() const { return player.get(); }
  DataGame::DataPlayer& DataPlayer() { return dataGame->dataPlayer; }
  void SetWorldSpace(Transform* t) { worldSpace = t ? t->gameObject() : nullptr; }
  Transform* WorldSpace() const { return worldSpace ? &worldSpace->transform() : nullptr; }

  void DumpState(nlohmann::json& out) const override;

 private:
  void ForgetMap();
  static inline Ref<GameManager> ins_;
  SceneRef<PlayerManager> player;
  Ref<GameObject> worldSpace;
  SceneRef<MapController> mapActive;
  SceneRef<MapTutorial> mapTutorial_;
  Ref<GameObject> mapRoot_;
  bool spawning_ = false;
};
