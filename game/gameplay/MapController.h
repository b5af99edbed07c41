#pragma once
// Root component of a map instance: rescans the path-finding grid for this map's walls when the map
// is enabled, starts its bosses and sets the lighting before its first frame, and finds the loot
// item nearest to the player for the guide arrow. The run played on the map (RunState) sits beside it.
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/gameplay/MapBoss.h"

class PlayerManager;
class MapTutorial;
class ItemInGame;
class RunState;

class MapController : public Component {
 public:
  Ref<PlayerManager> player;
  std::vector<Ref<MapBoss>> listBoss;  ///< the map's bosses (BossBase), started in order
  Ref<MapTutorial> mapTutorial;
  bool haveDark = false;
  Ref<GameObject> objfireWork;
  std::vector<Ref<ItemInGame>> listItemInMap;
  Vector2 mapSize{16, 10};  ///< the floor, from the map's lower-left corner at the root
  float cellSize = 0.5f;    ///< path-finding cell

  /// Takes the run beside it, or makes one.
  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void ActiveFireWork();
  ItemInGame* GetItemNearest();
  ItemInGame* ItemNearest() { return GetItemNearest(); }
  MapTutorial* MapTutorialComponent() const;
  bool IsMapTutorial() const;
  PlayerManager* Player() const;
  /// The run on this map; made with the map, it ends with it.
  RunState* Run() const;

  void DumpState(nlohmann::json& out) const override;

 private:
  Ref<ItemInGame> itemNearest;
  Ref<RunState> run_;
};

/// Lays the active path-finding grid over the map and rebuilds it from the colliders now in the scene.
void RescanPathGraphs(Vector2 origin, Vector2 size, float cellSize);
