/*
 * Holds the scene's shared state and runs the life of the active map. SpawnMap checks the
 * catalogue, clears a standing map and instantiates the template. While that runs, the new root
 * calls back into AdoptMap, which fills the map, player and tutorial handles together. ForgetMap
 * empties the same handles together, so they describe one map or none.
 */
#include "game/core/GameManager.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/render/Screen.h"

void GameManager::Awake() {
  ins_ = this;
  eStateScene = EStateScene::SceneHome;
}

void GameManager::OnDestroy() {
  // A hub that is no longer the registered one must not clear the handle of the one that replaced
  // it.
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
  if (mapActive || mapRoot_) DespawnMap();
  indexMap = idMap;
  // AdoptMap is called from inside Instantiate and takes a map only while this flag is up, so a
  // root waking at another time is ignored.
  spawning_ = true;
  GameObject* root = t.Instantiate(WorldSpace());
  spawning_ = false;
  // Without an adoption by this very root the map is unusable, so the handles are emptied before
  // the object goes.
  if (!mapActive || mapRoot_.get() != root) {
    LogError("GameManager: SpawnMap: the template of map " + std::to_string(idMap) + " has no MapController on its root");
    ForgetMap();
    if (root) Destroy(root);
  }
}

void GameManager::AdoptMap(SceneRef<MapController> map, GameObject* root, SceneRef<PlayerManager> p,
                           SceneRef<MapTutorial> tutorial) {
  if (!spawning_ || mapActive) return;
  mapActive = map;
  mapRoot_ = root;
  player = p;
  mapTutorial_ = tutorial;
}

void GameManager::ForgetMap() {
  mapActive.reset();
  mapRoot_.reset();
  player.reset();
  mapTutorial_.reset();
}

void GameManager::DespawnMap() {
  if (!mapRoot_) {
    Log("GameManager: DespawnMap: no map is standing");
    ForgetMap();
    return;
  }
  // Out of play at once: switching it off takes its colliders out of the physics world (with exit
  // events) now, so a map spawned before the deferred destruction scans a grid free of its walls.
  Ref<GameObject> old = mapRoot_;
  // The handles are emptied before the switch-off, so code run by the exit events already finds no
  // active map.
  ForgetMap();
  old->SetActive(false);
  // Tested again because the switch-off runs other code, which may have destroyed the object.
  if (old) Destroy(old.get());
}

void GameManager::LogAction(const std::string& eventName) {
  if (forwardEvent) forwardEvent(eventName);
  else Log("GameManager: LogAction: no event server in this scene; '" + eventName + "' is not kept");
}

// The limits span one full screen size to each side of zero: a width of 1080 gives -1080 to 1080.
float GameManager::MinCamX() const { return -static_cast<float>(Screen::width); }
float GameManager::MaxCamX() const { return static_cast<float>(Screen::width); }
float GameManager::MinCamY() const { return -static_cast<float>(Screen::height); }
float GameManager::MaxCamY() const { return static_cast<float>(Screen::height); }

void GameManager::DumpState(nlohmann::json& out) const {
  out["eStateScene"] = EStateSceneName(eStateScene);
  out["eStateGamePlay"] = EStateGamePlayName(eStateGamePlay);
  out["indexMap"] = indexMap;
  out["countRevive"] = countRevive;
  out["mapActive"] = static_cast<bool>(mapActive);
  out["isShield"] = isShield;
  out["isSpeed"] = isSpeed;
}

