#include "game/gameplay/MapController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/pathfinding/AstarPath.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/LightController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/RunState.h"
#include "game/gameplay/MapTutorial.h"

void MapController::Awake() {
  run_ = GetComponent<RunState>();
  if (!run_) run_ = gameObject()->AddComponent<RunState>();
  // The hub takes the map it is spawning from its root as it wakes.
  if (GameManager* gm = GameManager::ins()) gm->AdoptMap(this, gameObject(), player.get(), mapTutorial.get());
}

void MapController::OnEnable() {
  // The walls are children enabled after this root: scan once the whole map is live.
  Ref<MapController> self = this;
  Engine::Current()->AfterCallbacks([self] {
    if (self && self->isActiveAndEnabled())
      RescanPathGraphs(self->transform().position(), self->mapSize, self->cellSize);
  });
}

void RescanPathGraphs(Vector2 origin, Vector2 size, float cellSize) {
  AstarPath& path = AstarPath::Get();
  // The bosses walk around the walls, which lie on both wall layers.
  path.obstacleMask = LayerMask::GetMask("wall", "wallA*");
  path.origin = origin;
  path.nodeSize = cellSize;
  // Clamped before the cast (undefined beyond int); the grid refuses a size it cannot hold.
  auto cells = [&](float extent) { return static_cast<int>(std::clamp(std::ceil(extent / cellSize), 1.f, 1e8f)); };
  path.width = cells(size.x);
  path.depth = cells(size.y);
  path.Scan();
}

void MapController::Start() {
  for (auto& b : listBoss) {
    MapBoss* boss = b.get();
    if (boss && boss->gameObject()->activeInHierarchy()) boss->StartBoss();
  }
  if (LightController* lc = LightController::Instance()) {
    if (haveDark) lc->HaveDark();
    else lc->NoDark();
  }
}

void MapController::ActiveFireWork() {
  if (objfireWork) objfireWork->SetActive(true);
}

ItemInGame* MapController::GetItemNearest() {
  itemNearest.reset();
  float best = FLT_MAX;
  PlayerManager* p = player.get();
  if (!p) return nullptr;
  Vector2 pp = p->transform().position();
  for (auto& ref : listItemInMap) {
    ItemInGame* item = ref.get();
    if (!item || item->isSell || p->Carries(item)) continue;
    float d = (Vector2(item->transform().position()) - pp).magnitude();
    if (d < best) {
      best = d;
      itemNearest = item;
    }
  }
  return itemNearest.get();
}

void MapController::DumpState(nlohmann::json& out) const {
  out["haveDark"] = haveDark;
  out["items"] = static_cast<int>(listItemInMap.size());
  out["bosses"] = static_cast<int>(listBoss.size());
  out["fireworks"] = objfireWork && objfireWork->activeSelf();
  out["isMapTutorial"] = IsMapTutorial();
}

MapTutorial* MapController::MapTutorialComponent() const { return mapTutorial.get(); }
PlayerManager* MapController::Player() const { return player.get(); }
RunState* MapController::Run() const { return run_.get(); }
bool MapController::IsMapTutorial() const { return static_cast<bool>(mapTutorial); }
