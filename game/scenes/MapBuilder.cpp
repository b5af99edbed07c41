/*
 * Turns map data into a tree of game objects under one root that carries a MapController, and
 * connects their components through plain fields. Build lays the floor, then adds walls, receiver,
 * items, player, bosses and fireworks; the tutorial comes last because its targets are looked up
 * among the objects made before it. BuildItem also serves BossBuilder, which makes a boss's gift
 * with it. MakeTemplate wraps Build together with a copy of the map data, so a level can be built
 * from it repeatedly.
 */
#include "game/scenes/MapBuilder.h"

#include <algorithm>
#include <memory>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "game/art/PlayerRig.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/HealthManager.h"
#include "game/enemies/BossBase.h"
#include "game/scenes/BossBuilder.h"
#include "game/gameplay/DropItem.h"
#include "game/gameplay/Fireworks.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerArrow.h"
#include "game/gameplay/PlayerCarry.h"
#include "game/gameplay/PlayerCombat.h"
#include "game/gameplay/PlayerHide.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/PlayerWeapon.h"
#include "game/gameplay/SortLayoutController.h"
#include "game/gameplay/WorldText.h"
#include "game/gameplay/MapTutorial.h"

namespace {

// `pos` is relative to the parent. Wall and item positions can be given in map coordinates because
// their group objects sit at the map root's origin.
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
  // Reached for a value outside the enum, which is treated as a coin.
  return EStateItem::itemCoin;
}

// Top-down depth: lower on screen draws in front. Clamped before the cast, which is undefined
// for a value beyond int (the loader keeps maps far smaller).
int DepthOrder(float y) { return static_cast<int>(std::clamp(-y * 100.f, -1e9f, 1e9f)); }

constexpr int kFloorLayer = -10;
constexpr int kOutlineLayer = -1;  // on the floor, under everything standing on the map
constexpr int kLabelLayer = 5;     // over everything on the map

// The player's tuning (the HUD's health display assumes a full health of 100).
constexpr float kPlayerHealth = 100;
constexpr float kPlayerSpeed = 3;
constexpr int kPlayerDamage = 1;

// The renderer is returned so that a caller can still move the picture to another sorting layer.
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

// A sprite named in the data wins over the defaults; Coin and Gun fall through to the gold bar.
// The pointer may refer to the string inside `d`, so it must not be kept longer than `d` lives.
const char* ItemSprite(const ItemData& d) {
  if (!d.sprite.empty()) return d.sprite.c_str();
  switch (d.kind) {
    case ItemKind::Melee: return d.type == 23 ? "chicken" : "pan";
    case ItemKind::Cart: return "cart";
    case ItemKind::Hide: return "box";
    default: return "gold_bar";
  }
}

}  // namespace

ItemInGame* MapBuilder::BuildItem(const ItemData& d, const std::string& name, Transform* parent) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = Vector3(d.pos);
  g->tag = "Item";
  g->layer = LayerMask::NameToLayer("Item");
  // One flag picks the trigger radius, picture size, outline scale and label height, which keeps
  // the four in proportion.
  bool big = d.kind == ItemKind::Cart || d.kind == ItemKind::Hide;
  auto* c = g->AddComponent<CircleCollider2D>();
  c->radius = big ? 0.5f : 0.35f;
  c->isTrigger = true;
  Vector2 size = big ? Vector2{1.2f, 1.1f} : Vector2{0.7f, 0.6f};
  auto* item = g->AddComponent<ItemInGame>();
  item->indexItem = d.type;
  item->eStateItem = StateOf(d.kind);
  item->coinItem = d.coin;
  item->durability = d.durability;
  item->damageWeapon = d.damage;
  item->collider2d = c;

  // The outline lies on the floor under the item, drawn below everything standing on the map.
  GameObject* border = Child("Border", g, {0, -0.05f});
  // The outline picture is one unit square, so this scale is its final size: 1.5 by 1.2 for a big
  // item.
  border->transform().localScale = big ? Vector3{1.5f, 1.2f, 1} : Vector3{1.0f, 0.8f, 1};
  auto* borderSprite = Picture(border, "item_border", {1, 1}, 0);
  borderSprite->sortingLayer = kOutlineLayer;
  item->itemBorder = border;

  auto* sort = g->AddComponent<SortLayoutController>();
  sort->isItem = true;
  sort->dynamicOrder = true;
  sort->spriteBorder = borderSprite;
  item->sort = sort;

  if (d.kind == ItemKind::Hide) {
    // A hiding spot's two looks: the empty box, and the box with eyes peeking out while occupied.
    GameObject* empty = Child("Empty", g);
    // Both looks get the same order, so swapping one for the other does not change the depth. At y
    // 2.5 that order is -250, in front of something at y 4 with -400.
    item->sprite = Picture(empty, ItemSprite(d), size, DepthOrder(d.pos.y));
    GameObject* busy = Child("Occupied", g);
    Picture(busy, "hide_occupied", size, DepthOrder(d.pos.y));
    busy->SetActive(false);
    item->objImage = empty;
    item->objAnim = busy;
  } else {
    // The other kinds have a single look, so the picture sits on the item object itself and needs
    // no child to switch.
    item->sprite = Picture(g, ItemSprite(d), size, DepthOrder(d.pos.y));
  }
  // Set here because the branches above decide which renderer the item shows.
  sort->sprite = item->sprite;

  GameObject* label = Child("Label", g, {0, big ? 0.85f : 0.6f});
  auto* txt = label->AddComponent<WorldText>();
  txt->fontSize = 0.32f;
  txt->color = Color::Hex(0xffe45c);
  txt->sortingLayer = kLabelLayer;
  item->txtCoin = txt;

  // The slots are centred on the item, 0.25 apart: three stand at x -0.25, 0 and 0.25, two at
  // -0.125 and 0.125. An item with no slots gets none.
  for (int s = 0; s < d.slots; ++s) {
    // Slots fan out a little so carried items stay visible.
    float x = (static_cast<float>(s) - (d.slots - 1) / 2.f) * 0.25f;
    item->poslistCartItem.push_back(Child("Slot_" + std::to_string(s), g, {x, 0.2f}));
  }
  return item;
}

namespace {

// Leaves the carry component's `posOutPlayer` and `posReceiver` unset, since those objects belong
// to the map; Build fills them in afterwards.
PlayerManager* BuildPlayer(Vector2 pos, GameObject* parent) {
  GameObject* p = Child("Player", parent, pos);
  p->tag = "player";
  p->layer = LayerMask::NameToLayer("Player");
  auto* body = p->AddComponent<Rigidbody2D>();
  body->bodyType = RigidbodyType2D::Dynamic;
  // This circle is the player's solid body. The hitbox and the pick-up range are triggers on child
  // objects, so they detect without blocking.
  p->AddComponent<CircleCollider2D>()->radius = 0.3f;
  auto* health = p->AddComponent<HealthManager>(kPlayerHealth);
  auto* group = p->AddComponent<SortingGroup>();
  group->sortingOrder = DepthOrder(pos.y);
  auto* sort = p->AddComponent<SortLayoutController>();
  sort->dynamicOrder = true;
  sort->sortingGroup = group;
  auto* drop = p->AddComponent<DropItem>();
  // Matches the layer Build gives the wall objects themselves, not the one on their "ForBosses"
  // children.
  drop->wallLayer = LayerMask::GetMask("wall");
  drop->checkRadius = 1.6f;
  drop->arcHeight = 0.8f;
  auto* pm = p->AddComponent<PlayerManager>();
  pm->healthManager = health;
  pm->playerSpeedBase = kPlayerSpeed;
  auto* carry = p->AddComponent<PlayerCarry>();
  carry->dropItem = drop;
  auto* combat = p->AddComponent<PlayerCombat>();
  auto* hiding = p->AddComponent<PlayerHide>();
  auto* guide = p->AddComponent<PlayerArrow>();
  pm->carry = carry;
  pm->combat = combat;
  pm->hiding = hiding;
  pm->guide = guide;

  // The visual root faces left; it is mirrored to face right, and with it what the hands hold.
  GameObject* visual = Child("Visual", p);
  auto* rig = visual->AddComponent<SkeletonAnimation>();
  rig->skeletonDataAsset = PlayerRig();
  rig->initialSkinName = "Skin4";
  rig->startingAnimation = "Idle1";
  visual->AddComponent<SkeletonRenderer>();
  pm->skeleton = rig;
  // Mirroring this object also moves the weapons, the hitbox, the carry points and the beams to
  // the other side. The range, shield, arrow and name tag hang under the player instead, so the
  // name is not reversed.
  pm->playerLocalScale = visual;
  carry->posInPlayer = Child("PosInPlayer", visual, {0, 1.08f});
  carry->posCart = Child("PosCart", visual, {-0.78f, 0.05f});

  GameObject* pan = Child("Pan", visual, {-0.34f, 0.42f});
  // Orders rise through the player's parts, a higher one drawing in front: weapons 10, carrying
  // effects 21, shield 25, hurt effect 26, guide arrow 30, name tag 40.
  Picture(pan, "pan", {0.62f, 0.53f}, 10);
  pan->SetActive(false);
  combat->pan = pan;
  GameObject* chicken = Child("Chicken", visual, {-0.34f, 0.42f});
  Picture(chicken, "chicken", {0.62f, 0.53f}, 10);
  chicken->SetActive(false);
  combat->chicken = chicken;

  GameObject* hit = Child("Hitbox", visual, {-0.6f, 0.3f});
  {
    auto* c = hit->AddComponent<CircleCollider2D>();
    c->radius = 0.6f;
    c->isTrigger = true;
    auto* relay = hit->AddComponent<ActionTriggerCollider>();
    auto* weapon = hit->AddComponent<PlayerWeapon>();
    weapon->actionTrigger = relay;
    weapon->SetDamagePlayer(kPlayerDamage);
  }
  // Starts closed. Combat receives the whole object, so activating it opens the hitbox.
  hit->SetActive(false);
  combat->objPlayerAttack = hit;

  // What shows while carrying: sparks at both hands, beams up to what the hands hold, or a beam to the cart.
  auto laser = [&](const char* name, Vector2 at, const char* sprite, Vector2 size, float rot) {
    GameObject* g = Child(name, visual, at);
    g->transform().localRotation = rot;
    Picture(g, sprite, size, 21);
    g->SetActive(false);
    // The list follows the order of the calls below: 0 and 1 are the sparks, 2 and 3 the hand
    // beams, 4 the beam to the cart. The numbers in the names match these indexes, so add new
    // effects at the end.
    pm->listLaser.push_back(g);
  };
  laser("Spark0", {-0.22f, 0.95f}, "spark", {0.22f, 0.22f}, 0);
  laser("Spark1", {0.22f, 0.95f}, "spark", {0.22f, 0.22f}, 0);
  laser("Beam2", {-0.2f, 0.9f}, "carry_beam", {0.08f, 0.36f}, -12);
  laser("Beam3", {0.2f, 0.9f}, "carry_beam", {0.08f, 0.36f}, 12);
  // Turned by 90 degrees, the 0.5 long beam lies flat from x -0.75 to -0.25, reaching almost to
  // the cart point at -0.78.
  laser("Beam4", {-0.5f, 0.4f}, "carry_beam", {0.08f, 0.5f}, 90);

  GameObject* range = Child("Range", p);
  range->layer = p->layer;
  {
    auto* c = range->AddComponent<CircleCollider2D>();
    c->radius = MapBuilder::kPickUpRadius;
    c->isTrigger = true;
    carry->actionTrigger = range->AddComponent<ActionTriggerCollider>();
  }

  GameObject* shield = Child("Shield", p, {0, 0.5f});
  Picture(shield, "shield_bubble", {1.45f, 1.45f}, 25);
  shield->SetActive(false);
  combat->shield = shield;
  GameObject* vfx = Child("VfxHealth", p, {0, 0.5f});
  Picture(vfx, "vfx_hurt", {1.5f, 1.5f}, 26);
  vfx->SetActive(false);
  combat->vfxHealth = vfx;

  // The guide arrow circles the player: the object turns, its picture stands out from the centre.
  GameObject* arrow = Child("ArrowTarget", p, {0, 0.45f});
  Picture(Child("Arrow", arrow, {0, 1.0f}), "guide_arrow", {0.55f, 0.55f}, 30);
  guide->arrowTarget = arrow;

  GameObject* name = Child("Name", p, {0, 1.78f});
  auto* tag = name->AddComponent<WorldText>();
  tag->fontSize = 0.3f;
  tag->sortingOrder = 40;
  tag->richText = false;  // the player's own text, shown as typed
  pm->txtName = tag;
  return pm;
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
      // The last column and row are cut to end at the map's edge. A map 5 units wide gets tiles of
      // width 2, 2 and 1, centred at x 1, 3 and 4.5.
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
    // An object has a single layer, so the second collider needs a child; it has the same centre
    // and size as the wall.
    Solid(Child("ForBosses", g), size, "wallA1");
    // Depth is taken from the lower edge. A wall from y 4 to 6 gets -400, so a player at y 3.5
    // (-350) draws in front of it and one at y 6.5 (-650) behind it.
    Picture(g, w.sprite, size, DepthOrder(w.rect.y));
  }

  GameObject* receiver = Child("Receiver", root, m.receiver.Center());
  receiver->tag = "Receiver";
  {
    auto* c = receiver->AddComponent<BoxCollider2D>();
    c->size = {m.receiver.w, m.receiver.h};
    c->isTrigger = true;
    // Sorted by the upper edge, unlike a wall, because it can be stood on: one from y 2 to 4 gets
    // -400, and a player at y 3 (-300) draws over it.
    Picture(receiver, "receiver", {m.receiver.w, m.receiver.h}, DepthOrder(m.receiver.y + m.receiver.h));
  }
  // The drop point is given in map coordinates, and subtracting the centre makes it local to the
  // receiver: a drop at (4, 5) with the centre at (4, 6) becomes (0, -1).
  GameObject* drop = Child("DropArea", receiver, m.receiverDrop - m.receiver.Center());
  {
    // The tray sold items land on: they draw one step above it.
    GameObject* tray = Child("Tray", drop);
    Picture(tray, "receiver_tray", {1.7f, 1.0f}, DepthOrder(m.receiver.y + m.receiver.h) + 1);
  }

  GameObject* items = Child("Items", root);
  int hideIndex = 0;
  for (size_t i = 0; i < m.items.size(); ++i) {
    const ItemData& d = m.items[i];
    std::string name = std::string("Item_") + std::to_string(i) + "_" + ItemKindName(d.kind);
    // Hiding spots have their own count, while other items use their place in the data. Coin,
    // hide, coin, hide gives numbers 0, 0, 2, 1.
    if (d.kind == ItemKind::Hide) name = "Hide_" + std::to_string(hideIndex++);
    // This list and `listBoss` keep the order of the map data, because tutorial targets refer to
    // their entries by index.
    mc->listItemInMap.push_back(BuildItem(d, name, &items->transform()));
  }

  GameObject* out = Child("ItemsOut", root);
  PlayerManager* player = BuildPlayer(m.player, root);
  player->carry->posOutPlayer = out;
  player->carry->posReceiver = drop;
  mc->player = player;

  GameObject* bosses = Child("Bosses", root);
  for (size_t i = 0; i < m.bosses.size(); ++i)
    mc->listBoss.push_back(BossBuilder::Build(m.bosses[i], i, &bosses->transform(), &root->transform()));

  GameObject* fw = Child("Fireworks", root, m.fireworks);
  // Switched off before the component is added, so Fireworks joins an inactive object.
  fw->SetActive(false);
  fw->AddComponent<Fireworks>();
  mc->objfireWork = fw;

  if (m.hasTutorial) {
    auto* tut = root->AddComponent<MapTutorial>();
    // Stands over a move step's target; its picture bobs above it, pointing down. Shown by the steps.
    GameObject* mark = Child("TutorialArrow", root, m.tutorialArrow);
    GameObject* pic = Child("Picture", mark, {0, 1.1f});
    Picture(pic, "tutorial_arrow", {0.7f, 0.88f}, 0)->sortingLayer = kLabelLayer;
    // The picture swings between local y 1.1 and 1.4 without end. The tween moves the child, which
    // leaves `mark` free to be placed on a target.
    Tweens::LocalMove(pic->transform(), {0, 1.4f, 0}, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    mark->SetActive(false);
    tut->arrowPosTarget = mark;
    std::vector<GameObject*> points;
    for (size_t k = 0; k < m.tutorialPoints.size(); ++k)
      points.push_back(Child("TutorialPoint_" + std::to_string(k), root, m.tutorialPoints[k]));
    // The loader has read each target and checked its number against this map.
    auto resolve = [&](const TutorialTarget& t) -> GameObject* {
      // The generic parameter lets one lambda serve the item and boss lists, whose element types
      // differ. An index past the end or an empty entry gives null.
      auto objectOf = [&](const auto& list) -> GameObject* {
        return t.index < list.size() && list[t.index] ? list[t.index]->gameObject() : nullptr;
      };
      switch (t.kind) {
        case TargetKind::Receiver: return receiver;
        case TargetKind::Item: return objectOf(mc->listItemInMap);
        case TargetKind::Boss: return objectOf(mc->listBoss);
        case TargetKind::Point: return t.index < points.size() ? points[t.index] : nullptr;
        case TargetKind::Hide: {
          // Counts hiding spots alone, in step with the "Hide_" names: index 1 finds Hide_1
          // wherever it stands in the list. The count advances for hiding spots only, since the
          // tests before it stop the expression for other entries.
          size_t seen = 0;
          for (auto& it : mc->listItemInMap)
            if (it && it->eStateItem == EStateItem::ItemHide && seen++ == t.index) return it->gameObject();
          return nullptr;
        }
      }
      return nullptr;
    };
    // A target that resolves to null is stored all the same, so the entries here match those in
    // the map data one for one.
    for (const TutorialTarget& tt : m.tutorialTargets) tut->objSteps.push_back({tt.step, resolve(tt), tt.offset});
    mc->mapTutorial = tut;
  }
  return root;
}

Template MapBuilder::MakeTemplate(const MapFile& map) {
  // The template may be used after the caller's MapFile is gone, so it keeps its own copy. Holding
  // it through a shared pointer lets copies of the lambda share that one instead of duplicating
  // the whole map.
  auto copy = std::make_shared<MapFile>(map);
  return Template(map.name, [copy](Transform* parent) { return Build(*copy, parent); });
}
