#include "game/gameplay/MapBuilder.h"

#include <memory>

#include "game/enemies/BossBase.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/tutorial/MapTutorial.h"

namespace {

GameObject* Child(const std::string& name, GameObject* parent, Vector2 pos = {}) {
  GameObject* g = GameObject::Create(name, &parent->transform());
  g->transform().localPosition = Vector3(pos);
  return g;
}

EStateItem StateOf(ItemKind k) {
  switch (k) {
    case ItemKind::Coin: return EStateItem::itemCoin;
    case ItemKind::Melee: return EStateItem::ItemMelee;
    case ItemKind::Gun: return EStateItem::ItemGun;
    case ItemKind::Cart: return EStateItem::ItemCart;
    case ItemKind::Hide: return EStateItem::ItemHide;
  }
  return EStateItem::itemCoin;
}

BossBase::TypeBoss TypeOf(BossKind k) { return static_cast<BossBase::TypeBoss>(static_cast<int>(k)); }

}  // namespace

GameObject* MapBuilder::Build(const MapFile& m, Transform* parent) {
  GameObject* root = GameObject::Create("Map_" + m.name, parent);
  auto* mc = root->AddComponent<MapController>();
  mc->haveDark = m.dark;

  GameObject* floor = Child("Floor", root, m.size * 0.5f);
  (void)floor;

  GameObject* walls = Child("Walls", root);
  for (size_t i = 0; i < m.walls.size(); ++i) {
    const WallData& w = m.walls[i];
    GameObject* g = Child((w.border ? "Border_" : "Wall_") + std::to_string(i), walls, w.rect.Center());
    g->tag = "Wall";
  }

  GameObject* receiver = Child("Receiver", root, m.receiver.Center());
  receiver->tag = "Receiver";
  GameObject* drop = Child("DropArea", receiver, m.receiverDrop - m.receiver.Center());

  GameObject* items = Child("Items", root);
  int hideIndex = 0;
  for (size_t i = 0; i < m.items.size(); ++i) {
    const ItemData& d = m.items[i];
    std::string name = std::string("Item_") + std::to_string(i) + "_" + ItemKindName(d.kind);
    GameObject* g = Child(name, items, d.pos);
    g->tag = "Item";
    auto* item = g->AddComponent<ItemInGame>();
    item->indexItem = d.type;
    item->eStateItem = StateOf(d.kind);
    item->coinItem = d.coin;
    item->durability = d.durability;
    item->damageWeapon = d.damage;
    for (int s = 0; s < d.slots; ++s) {
      // Slots fan out a little so carried items stay visible.
      float x = (static_cast<float>(s) - (d.slots - 1) / 2.f) * 0.25f;
      item->poslistCartItem.push_back(Child("Slot_" + std::to_string(s), g, {x, 0.2f}));
    }
    if (d.kind == ItemKind::Hide) g->name = "Hide_" + std::to_string(hideIndex++);
    mc->listItemInMap.push_back(item);
  }

  GameObject* out = Child("ItemsOut", root);
  GameObject* playerObj = Child("Player", root, m.player);
  playerObj->tag = "player";
  auto* player = playerObj->AddComponent<PlayerManager>();
  player->posOutPlayer = out;
  player->posReceiver = drop;
  mc->player = player;

  GameObject* bosses = Child("Bosses", root);
  for (size_t i = 0; i < m.bosses.size(); ++i) {
    const BossData& d = m.bosses[i];
    GameObject* points = Child("PatrolPoints_" + std::to_string(i), root);
    auto* patrol = points->AddComponent<PointPatrolBoss>();
    for (size_t k = 0; k < d.patrol.size(); ++k)
      patrol->listPoint.push_back(Child("Point_" + std::to_string(k), points, d.patrol[k]));
    GameObject* g = Child(std::string("Boss_") + std::to_string(i) + "_" + BossKindName(d.kind), bosses, d.pos);
    g->tag = "boss";
    auto* boss = g->AddComponent<BossBase>();
    boss->typeBoss = TypeOf(d.kind);
    boss->speedPatrol = d.speedPatrol;
    boss->speedChase = d.speedChase;
    boss->damage = d.damage;
    boss->coinDie = d.coinDie;
    boss->timeIdle = d.timeIdle;
    boss->timeChase = d.timeChase;
    boss->timeRunAttack = d.timeRunAttack;
    boss->timeDelayChase = d.timeDelayChase;
    boss->nameEventAttack = d.nameEventAttack;
    boss->pointPatrolBoss = patrol;
    mc->listBoss.push_back(boss);
  }

  GameObject* fw = Child("Fireworks", root, m.fireworks);
  fw->SetActive(false);
  mc->objfireWork = fw;

  if (m.hasTutorial) {
    auto* tut = root->AddComponent<MapTutorial>();
    tut->arrowPosTarget = Child("TutorialArrow", root, m.tutorialArrow);
    std::vector<GameObject*> points;
    for (size_t k = 0; k < m.tutorialPoints.size(); ++k)
      points.push_back(Child("TutorialPoint_" + std::to_string(k), root, m.tutorialPoints[k]));
    auto resolve = [&](const std::string& t) -> GameObject* {
      if (t == "receiver") return receiver;
      auto n = [&](size_t len) { return static_cast<size_t>(std::stoul(t.substr(len))); };
      if (t.rfind("item ", 0) == 0) return mc->listItemInMap[n(5)]->gameObject();
      if (t.rfind("boss ", 0) == 0) return mc->listBoss[n(5)]->gameObject();
      if (t.rfind("point ", 0) == 0) return points[n(6)];
      if (t.rfind("hide ", 0) == 0) {
        size_t want = n(5), seen = 0;
        for (auto& it : mc->listItemInMap)
          if (it->eStateItem == EStateItem::ItemHide && seen++ == want) return it->gameObject();
      }
      return nullptr;
    };
    for (const TutorialTarget& tt : m.tutorialTargets) tut->objSteps.push_back({tt.step, resolve(tt.target), tt.offset});
    mc->mapTutorial = tut;
  }
  return root;
}

Template MapBuilder::MakeTemplate(const MapFile& map) {
  auto copy = std::make_shared<MapFile>(map);
  return Template(map.name, [copy](Transform* parent) { return Build(*copy, parent); });
}
