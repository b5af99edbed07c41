#pragma once
// The content of one map template file (data/maps/<template>.json) and of the catalogue, as read
// and checked by the content loader. docs/DATA.md describes the formats.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "game/core/SkinConfig.h"
#include "game/data/TypeBoss.h"
#include "game/data/TutorialStep.h"

struct RectData {
  float x = 0, y = 0, w = 0, h = 0;  ///< lower-left corner and size, world units
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vector2 Center() const { return {x + w / 2, y + h / 2}; }
};

struct WallData {
  RectData rect;
  std::string sprite = "wall";
  bool border = false;  ///< made by the loader around the map's edge
};

enum class ItemKind { Coin = 0, Melee = 1, Gun = 2, Cart = 3, Hide = 4 };

struct ItemData {
  ItemKind kind = ItemKind::Coin;
  int type = 0;          ///< indexItem: 22 pan, 23 chicken
  Vector2 pos;
  int coin = 0;
  int durability = 0;
  int damage = 0;
  int slots = 0;         ///< carts: 3; hiding spots: at least 4
  std::string sprite;
};

/// One boss of a map: its kind, place and patrol, its tuning (BossTuning's defaults) and its ranges.
struct BossData : BossTuning {
  TypeBoss kind = TypeBoss::FROG;
  Vector2 pos;
  std::vector<Vector2> patrol;
  float health = 3;         ///< full health of its health component
  float workRange = 3;      ///< radius of the area in which it notices the player
  float attackRange = 1;    ///< radius of the area in which a chase turns into an attack
  std::string workTimer;    ///< named countdown limiting stay contacts of the work range
  float workCountdown = 0.2f;
  std::string attackTimer;
  float attackCountdown = 0.2f;
  float distanceWait = 2;   ///< the duck's: how far from the player it keeps while calm
};

enum class TargetKind { Receiver, Item, Hide, Boss, Point };

struct TutorialTarget {
  int step = 0;
  std::string target;  ///< "item N", "hide N", "receiver", "boss N" or "point N", as written
  TargetKind kind = TargetKind::Receiver;  ///< the target read by the loader...
  size_t index = 0;                        ///< ...and its N, checked against the map
  float offset = 1;
};

struct MapFile {
  /// Radius of the player's pick-up range, world units: how close loot, carts and the receiver
  /// come. The tutorial's checks measure the sale's reach with it.
  static constexpr float kPickUpRadius = 0.85f;

  std::string file;      ///< where it was read from (for messages)
  std::string name;
  Vector2 size{16, 10};
  float cellSize = 0.5f;
  bool dark = false;
  std::string floor = "floor";
  std::string border = "wall";  ///< sprite of the walls the loader puts round the edge
  Vector2 player{1, 1};
  std::vector<WallData> walls;
  RectData receiver;
  Vector2 receiverDrop;
  std::vector<ItemData> items;
  std::vector<BossData> bosses;
  Vector2 fireworks;
  bool hasTutorial = false;
  Vector2 tutorialArrow;
  std::vector<Vector2> tutorialPoints;
  std::vector<TutorialTarget> tutorialTargets;
};

struct CatalogueEntry {
  int idMap = 0;
  std::string nameMap;
  std::string img;
  std::string templ;
  int coinNeed = 0;
  bool mapComingSoon = false;
};

struct LightSettings {
  float minRadiusLightIn = 1.2f;
  float minRadiusLightOut = 3.6f;
  float minintensity = 0.95f;
};

/// Prices of the boosters offered before a run, in coins.
struct BoosterPrices {
  int priceSpeed = 100;
  int priceShield = 150;
};

struct GameContent {
  std::vector<CatalogueEntry> catalogue;
  std::map<std::string, MapFile> maps;  ///< by template name
  int countRevive = 1;
  LightSettings light;
  TutorialStep tutorial;  ///< the steps of map 0's tutorial (data/tutorial.json); empty without one
  BoosterPrices boosters;
  SkinPoolSO skins;  ///< the skin shop's catalogue (data/skins.json, read with the player's rig)
};

const char* ItemKindName(ItemKind k);
