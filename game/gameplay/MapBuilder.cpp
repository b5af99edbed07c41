/*
 * Turns a parsed map description into a tree of game objects under one root. The root's
 * MapController is created first and collects the items, player, bosses and fireworks object as
 * they are built. Order matters: the tutorial comes last because its targets point at objects made
 * before it, by their index in the file. MakeTemplate wraps the same build so that a map can be
 * created repeatedly from one stored description.
 */
#include "game/gameplay/MapBuilder.h"

#include <memory>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/HealthManager.h"
#include "game/enemies/BossBase.h"
#include "game/enemies/BossBuilder.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/tutorial/MapTutorial.h"

namespace {

// The position is local to the parent, so a point given in map coordinates fits directly only
// under a parent that sits at the map's origin.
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

// Top-down depth: lower on screen draws in front.
int DepthOrder(float y) { return static_cast<int>(-y * 100.f); }

// Floor tiles have order 0, while DepthOrder is negative higher up the map (y = 5 gives -500). A
// lower sorting layer keeps the floor behind everything anyway.
constexpr int kFloorLayer = -10;

SpriteRenderer* Picture(GameObject* g, const std::string& recipe, Vector2 size, int order) {
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->SetSprite(recipe);
  sr->size = size;
  sr->sortingOrder = order;
  return sr;
}

void Solid(GameObject* g, Vector2 size, const char* layer) {
  g->layer = LayerMask::NameToLayer(layer);
  g->AddComponent<BoxCollider2D>()->size = size;
}

const char* ItemSprite(const ItemData& d) {
  // A sprite named in the map data wins; the kind and type only choose a default. Coins and guns
  // share the last one.
  if (!d.sprite.empty()) return d.sprite.c_str();
  switch (d.kind) {
    case ItemKind::Melee: return d.type == 23 ? "chicken" : "pan";
    case ItemKind::Cart: return "cart";
    case ItemKind::Hide: return "box";
    default: return "gold_bar";
  }
}

}  // namespace

GameObject* MapBuilder::Build(const MapFile& m, Transform* parent) {
  GameObject* root = GameObject::Create("Map_" + m.name, parent);
  auto* mc = root->AddComponent<MapController>();
  mc->haveDark = m.dark;
  mc->mapSize = m.size;
  mc->cellSize = m.cellSize;

  // The floor is laid in tiles of two units so its pattern keeps its scale on any map size.
  GameObject* floor = Child("Floor", root);
  const float tile = 2;
  for (float y = 0; y < m.size.y; y += tile) {
    for (float x = 0; x < m.size.x; x += tile) {
      // The last tile in a row or column is cut to fit: a map 5 wide gets tiles of 2, 2 and 1, the
      // last centred at x = 4.5.
      Vector2 sz{std::min(tile, m.size.x - x), std::min(tile, m.size.y - y)};
      GameObject* t = Child("Tile", floor, {x + sz.x / 2, y + sz.y / 2});
      Picture(t, m.floor, sz, 0)->sortingLayer = kFloorLayer;
    }
  }

  GameObject* walls = Child("Walls", root);
  for (size_t i = 0; i < m.walls.size(); ++i) {
    const WallData& w = m.walls[i];
    GameObject* g = Child((w.border ? "Border_" : "Wall_") + std::to_string(i), walls, w.rect.Center());
    g->tag = "Wall";
    Vector2 size{w.rect.w, w.rect.h};
    // One collider on "wall" for the player's sight lines and one on "wallA1" for the bosses'.
    Solid(g, size, "wall");
    // An object has a single layer, so the second collider needs a child of its own.
    Solid(Child("ForBosses", g), size, "wallA1");
    // Sorted by the wall's bottom edge. For a wall starting at y = 3 the order is -300, so an item
    // at y = 2.5 (-250) draws in front of it and one at y = 5 (-500) behind.
    Picture(g, w.sprite, size, DepthOrder(w.rect.y));
  }

  GameObject* receiver = Child("Receiver", root, m.receiver.Center());
  receiver->tag = "Receiver";
  {
    auto* c = receiver->AddComponent<BoxCollider2D>();
    c->size = {m.receiver.w, m.receiver.h};
    c->isTrigger = true;
    // Sorted by the top edge, unlike the walls, so things lying inside the area draw over it: a
    // receiver from y = 2 to 5 gets -500, an item at y = 4 gets -400.
    Picture(receiver, "receiver", {m.receiver.w, m.receiver.h}, DepthOrder(m.receiver.y + m.receiver.h));
  }
  // The drop point is given in map coordinates; taking off the centre makes it local to the
  // receiver.
  GameObject* drop = Child("DropArea", receiver, m.receiverDrop - m.receiver.Center());

  GameObject* items = Child("Items", root);
  int hideIndex = 0;
  for (size_t i = 0; i < m.items.size(); ++i) {
    const ItemData& d = m.items[i];
    std::string name = std::string("Item_") + std::to_string(i) + "_" + ItemKindName(d.kind);
    GameObject* g = Child(name, items, d.pos);
    g->tag = "Item";
    g->layer = LayerMask::NameToLayer("Item");
    {
      bool big = d.kind == ItemKind::Cart || d.kind == ItemKind::Hide;
      auto* c = g->AddComponent<CircleCollider2D>();
      c->radius = big ? 0.5f : 0.35f;
      c->isTrigger = true;
      Picture(g, ItemSprite(d), big ? Vector2{1.2f, 1.1f} : Vector2{0.7f, 0.6f}, DepthOrder(d.pos.y));
    }
    auto* item = g->AddComponent<ItemInGame>();
    item->indexItem = d.type;
    item->eStateItem = StateOf(d.kind);
    item->coinItem = d.coin;
    item->durability = d.durability;
    item->damageWeapon = d.damage;
    // Slots are centred on the item and 0.25 apart: three sit at x = -0.25, 0 and 0.25, a single
    // one at 0. With no slots the list stays empty.
    for (int s = 0; s < d.slots; ++s) {
      // Slots fan out a little so carried items stay visible.
      float x = (static_cast<float>(s) - (d.slots - 1) / 2.f) * 0.25f;
      item->poslistCartItem.push_back(Child("Slot_" + std::to_string(s), g, {x, 0.2f}));
    }
    // Hiding spots are renamed with their own count, the same numbering that "hide n" tutorial
    // targets use.
    if (d.kind == ItemKind::Hide) g->name = "Hide_" + std::to_string(hideIndex++);
    // Items are added in file order without gaps, which lets "item n" serve as a direct index into
    // this list.
    mc->listItemInMap.push_back(item);
  }

  GameObject* out = Child("ItemsOut", root);
  GameObject* playerObj = Child("Player", root, m.player);
  playerObj->tag = "player";
  playerObj->layer = LayerMask::NameToLayer("Player");
  {
    auto* body = playerObj->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Dynamic;
    playerObj->AddComponent<CircleCollider2D>()->radius = 0.3f;
    Picture(playerObj, "player", {1, 1}, DepthOrder(m.player.y));
  }
  auto* player = playerObj->AddComponent<PlayerManager>();
  player->posOutPlayer = out;
  player->posReceiver = drop;
  mc->player = player;

  GameObject* bosses = Child("Bosses", root);
  for (size_t i = 0; i < m.bosses.size(); ++i)
    mc->listBoss.push_back(BossBuilder::Build(m.bosses[i], i, &bosses->transform(), &root->transform()));

  GameObject* fw = Child("Fireworks", root, m.fireworks);
  fw->SetActive(false);
  mc->objfireWork = fw;

  if (m.hasTutorial) {
    auto* tut = root->AddComponent<MapTutorial>();
    tut->arrowPosTarget = Child("TutorialArrow", root, m.tutorialArrow);
    std::vector<GameObject*> points;
    for (size_t k = 0; k < m.tutorialPoints.size(); ++k)
      points.push_back(Child("TutorialPoint_" + std::to_string(k), root, m.tutorialPoints[k]));
    // Turns a target's text into an object: "receiver", or a word and a number counted from zero,
    // so "item 3" is the fourth item. Item, boss and point numbers must exist in the map, since
    // they index the lists directly. Text with another beginning gives null.
    auto resolve = [&](const std::string& t) -> GameObject* {
      if (t == "receiver") return receiver;
      auto n = [&](size_t len) { return static_cast<size_t>(std::stoul(t.substr(len))); };
      if (t.rfind("item ", 0) == 0) return mc->listItemInMap[n(5)]->gameObject();
      if (t.rfind("boss ", 0) == 0) return mc->listBoss[n(5)]->gameObject();
      if (t.rfind("point ", 0) == 0) return points[n(6)];
      if (t.rfind("hide ", 0) == 0) {
        size_t want = n(5), seen = 0;
        // The count goes up only on hiding spots, because the kind is tested first: "hide 1"
        // passes over the first spot and returns the second. If there are too few, the result is
        // null.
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
  // The template may be used long after the caller's map is gone, so it shares ownership of a
  // copy. Each use builds a new object tree, and later changes to the original do not reach it.
  auto copy = std::make_shared<MapFile>(map);
  return Template(map.name, [copy](Transform* parent) { return Build(*copy, parent); });
}
