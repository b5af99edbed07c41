#include "game/core/GameManager.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/render/Screen.h"
#include "game/ads/Mng.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/services/GameNetwork.h"
#include "game/tutorial/MapTutorial.h"

void GameManager::Awake() {
  ins_ = this;
  eStateScene = EStateScene::SceneHome;
  if (Mng* mng = Mng::ins()) mng->ShowBanner();
}

void GameManager::OnDestroy() {
  if (ins_.get() == this) ins_.reset();
}

void GameManager::ChangeStatePlay(EStateGamePlay stateGamePlay) {
  eStateGamePlay = stateGamePlay;
  Log(std::string("eStateGamePlay") + EStateGamePlayName(stateGamePlay));
}

void GameManager::SpawnMap(int idMap) {
  DataMap* catalogue = dataGame ? dataGame->DataDefaultMap() : nullptr;
  if (!catalogue || !catalogue->Has(idMap)) {
    LogError("GameManager: SpawnMap: no map with id " + std::to_string(idMap) + " in the catalogue");
    return;
  }
  Template t = catalogue->GetMap(idMap);
  if (!t) {
    LogError("GameManager: SpawnMap: map " + std::to_string(idMap) + " has no template (coming soon?)");
    return;
  }
  // Two maps standing at once would share one player slot and one path grid.
  if (mapActive) DespawnMap();
  indexMap = idMap;
  GameObject* root = t.Instantiate(WorldSpace());
  mapActive = root ? root->GetComponent<MapController>() : nullptr;
  if (!mapActive) {
    LogError("GameManager: SpawnMap: the template of map " + std::to_string(idMap) + " has no MapController on its root");
    if (root) Destroy(root);
    player.reset();
    return;
  }
  player = mapActive->Player();
}

void GameManager::DespawnMap() {
  if (!mapActive) {
    Log("GameManager: DespawnMap: no map is standing");
    player.reset();
    return;
  }
  // Out of play at once: switching it off takes its colliders out of the physics world (with exit
  // events) now, so a map spawned before the deferred destruction scans a grid free of its walls.
  Ref<GameObject> old = mapActive->gameObject();
  mapActive.reset();
  player.reset();
  old->SetActive(false);
  if (old) Destroy(old.get());
}

void GameManager::LogAction(const std::string& eventName) {
  if (GameNetwork* net = GameNetwork::ins()) net->LogEvent(eventName);
  else GameNetwork::SaveEvent(eventName);
}

float GameManager::MinCamX() const { return -static_cast<float>(Screen::width); }
float GameManager::MaxCamX() const { return static_cast<float>(Screen::width); }
float GameManager::MinCamY() const { return -static_cast<float>(Screen::height); }
float GameManager::MaxCamY() const { return static_cast<float>(Screen::height); }

MapTutorial* GameManager::Maptutorial() const { return mapActive ? mapActive->MapTutorialComponent() : nullptr; }

void GameManager::DumpState(nlohmann::json& out) const {
  out["eStateScene"] = EStateSceneName(eStateScene);
  out["eStateGamePlay"] = EStateGamePlayName(eStateGamePlay);
  out["indexMap"] = indexMap;
  out["countRevive"] = countRevive;
  out["mapActive"] = static_cast<bool>(mapActive);
  out["isShield"] = isShield;
  out["isSpeed"] = isSpeed;
}

MapController* GameManager::MapControllerActive() const { return mapActive.get(); }
PlayerManager* GameManager::Player() const { return player.get(); }
