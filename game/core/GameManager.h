#pragma once
// The hub of the game scene: screen and play states, the progress store, the active map and its
// player, and the forwarding of named game events to the event server.
#include "engine/scene/GameObject.h"
#include "game/core/DataGame.h"
#include "game/core/GameStates.h"

class MapController;
class PlayerManager;
class MapTutorial;
class UiManager;
class CameraController;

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

  void Awake() override;
  void OnDestroy() override;

  void ChangeStateScene(EStateScene stateScene) { eStateScene = stateScene; }
  void ChangeStatePlay(EStateGamePlay stateGamePlay);
  /// Creates the catalogue map `idMap` under the world space. An unknown id or an empty template
  /// is logged and changes nothing; a map still standing is removed first.
  void SpawnMap(int idMap);
  /// Destroys the active map; with none standing it only logs.
  void DespawnMap();
  void LogAction(const std::string& eventName);

  float MinCamX() const;
  float MaxCamX() const;
  float MinCamY() const;
  float MaxCamY() const;

  int CountRevive() const { return countRevive; }
  MapController* MapControllerActive() const;
  MapTutorial* Maptutorial() const;
  PlayerManager* Player() const;
  DataGame::DataPlayer& DataPlayer() { return dataGame->dataPlayer; }
  void SetWorldSpace(Transform* t) { worldSpace = t ? t->gameObject() : nullptr; }
  Transform* WorldSpace() const { return worldSpace ? &worldSpace->transform() : nullptr; }

  void DumpState(nlohmann::json& out) const override;

 private:
  static inline Ref<GameManager> ins_;
  Ref<PlayerManager> player;
  Ref<GameObject> worldSpace;
  Ref<MapController> mapActive;
};
