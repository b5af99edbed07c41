#include "game/scenes/BossBuilder.h"

#include <string>

#include "engine/pathfinding/AIDestinationSetter.h"
#include "engine/pathfinding/AILerp.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rig/SkeletonAnimation.h"
#include "game/art/BossArt.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/HealthManager.h"
#include "game/enemies/AnimBase.h"
#include "game/enemies/BossDuck.h"
#include "game/enemies/BossNormal.h"
#include "game/enemies/PointPatrolBoss.h"
#include "game/gameplay/ItemInGame.h"
#include "game/scenes/MapBuilder.h"
#include "game/gameplay/SortLayoutController.h"

namespace {
using Anim = Enum::AnimationState;

GameObject* Child(const std::string& name, Transform* parent, Vector2 pos = {}) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = Vector3(pos);
  return g;
}

// Top-down depth: lower on screen draws in front (the map's own rule).
int DepthOrder(float y) { return static_cast<int>(-y * 100.f); }
// Bars and effects over every character and wall.
constexpr int kOverlayLayer = 5;

ActionTriggerCollider* Range(GameObject* owner, const char* name, float radius, const std::string& timer,
                             float countdown) {
  GameObject* g = Child(name, &owner->transform());
  g->layer = LayerMask::NameToLayer("Boss");
  auto* c = g->AddComponent<CircleCollider2D>();
  c->radius = radius;
  c->isTrigger = true;
  return g->AddComponent<ActionTriggerCollider>(timer, countdown);
}

SpriteRenderer* Picture(GameObject* g, const char* recipe, Vector2 size, int layer, int order) {
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->SetSprite(recipe);
  sr->size = size;
  sr->sortingLayer = layer;
  sr->sortingOrder = order;
  return sr;
}

// The gift is an item as the maps hold them (picture, trigger, outline, label, draw order); its
// coins are set by the boss that leaves it.
GameObject* BuildGift(Transform* parent) {
  ItemData d;
  d.kind = ItemKind::Coin;
  d.type = 50;
  d.sprite = "boss_gift";
  ItemInGame* item = MapBuilder::BuildItem(d, "Gift", parent);
  return item ? item->gameObject() : nullptr;
}
}  // namespace

Template BossBuilder::GiftTemplate() { return Template("GiftBoss", BuildGift); }

BossBase* BossBuilder::Build(const BossData& d, size_t index, Transform* bosses, Transform* mapRoot) {
  const std::string n = std::to_string(index);
  const bool duck = d.kind == TypeBoss::DUCK;

  GameObject* points = Child("PatrolPoints_" + n, mapRoot);
  auto* patrol = points->AddComponent<PointPatrolBoss>();
  for (size_t k = 0; k < d.patrol.size(); ++k)
    patrol->listPoint.push_back(Child("Point_" + std::to_string(k), &points->transform(), d.patrol[k]));

  GameObject* g = Child("Boss_" + n + "_" + TypeBossName(d.kind), bosses, d.pos);
  g->tag = "boss";  // the player's weapon hits this collider's health
  g->layer = LayerMask::NameToLayer("Boss");
  g->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  {
    auto* c = g->AddComponent<CircleCollider2D>();
    c->radius = 0.4f;
    c->offset = {0, 0.4f};
    c->isTrigger = true;
  }
  auto* health = g->AddComponent<HealthManager>(d.health);
  auto* agent = g->AddComponent<AILerp>();
  agent->speed = d.speedPatrol;
  agent->canSearch = false;  // the boss asks for every path itself
  auto* setter = g->AddComponent<AIDestinationSetter>();

  BossBase* boss = nullptr;
  BossDuck* duckBoss = nullptr;
  if (duck) boss = duckBoss = g->AddComponent<BossDuck>();
  else boss = g->AddComponent<BossNormal>();
  boss->typeBoss = d.kind;
  static_cast<BossTuning&>(*boss) = d;
  boss->pointPatrolBoss = patrol;
  boss->aIDestinational = setter;
  boss->aILerp = agent;
  boss->healthManager = health;
  auto* sight = g->AddComponent<BossSight>();
  auto* combat = g->AddComponent<BossCombat>();
  auto* bar = g->AddComponent<BossHealthBar>();
  auto* gift = g->AddComponent<BossGift>();
  boss->sight = sight;
  boss->combat = combat;
  boss->bar = bar;
  boss->gift = gift;
  gift->preGiftDie = GiftTemplate();

  GameObject* body = Child("Body", &g->transform());
  auto* rig = body->AddComponent<SkeletonAnimation>();
  rig->skeletonDataAsset = BossRig(d.kind);
  body->AddComponent<SkeletonRenderer>();
  // Drawn in front of what stands higher on the map, kept current as the boss walks.
  auto* group = body->AddComponent<SortingGroup>();
  group->sortingOrder = DepthOrder(d.pos.y);
  auto* sort = g->AddComponent<SortLayoutController>();
  sort->dynamicOrder = true;
  sort->sortingGroup = group;
  auto* anim = body->AddComponent<AnimBase>();
  anim->skeleton = rig;
  anim->AddAnim(Anim::Idle, BossRigNames::kIdle);
  anim->AddAnim(Anim::Attack, BossRigNames::kAttack);
  anim->AddAnim(Anim::Move, BossRigNames::kMove);
  if (duck) anim->AddAnim(Anim::Move2, BossRigNames::kMove2);
  boss->animBase = anim;

  sight->actionRangerWork = Range(g, "WorkRange", d.workRange, d.workTimer, d.workCountdown);
  sight->actionRangerAttack = Range(g, "AttackRange", d.attackRange, d.attackTimer, d.attackCountdown);
  // The hitbox reaches past the attack range in front, so a player who stands where the attack
  // began is hit, and one who steps away in time is not.
  ActionTriggerCollider* hit = Range(g, "Hitbox", d.attackRange * 1.2f, "", 0);
  hit->transform().localPosition = {0.25f, 0.2f, 0};
  hit->gameObject()->SetActive(false);  // open only in an attack's hit window
  combat->actionTakeDame = hit;
  combat->objTakeDame = hit->gameObject();

  GameObject* frame = Child("HealthBar", &g->transform(), {0, 1.5f});
  bar->parentBar = Picture(frame, "boss_bar_frame", {1.1f, 0.24f}, kOverlayLayer, 0);
  GameObject* fill = Child("Fill", &frame->transform(), {-0.48f, 0});
  fill->transform().localScale = {0.96f, 0.14f, 1};
  bar->chillBar = Picture(fill, "boss_bar_fill", {1, 1}, kOverlayLayer, 1);

  GameObject* hurt = Child("HealthEffect", &g->transform(), {0, 0.55f});
  Picture(hurt, "boss_hit_flash", {1.0f, 1.0f}, kOverlayLayer, -1);
  hurt->SetActive(false);
  bar->healthEffect = hurt;
  GameObject* strike = Child("CombatEffect", &g->transform(), {0.55f, 0.5f});
  Picture(strike, "boss_strike", {0.8f, 0.8f}, kOverlayLayer, -1);
  strike->SetActive(false);
  combat->combatEffect = strike;

  if (duckBoss) {
    duckBoss->distanceWait = d.distanceWait;
    duckBoss->skeletonDataAssetDefault = rig->skeletonDataAsset;
    duckBoss->skeletonDataAsset = BossRig(TypeBoss::DUCK, true);
    duckBoss->target = Child("DuckTarget_" + n, mapRoot, d.pos);
    // A calm duck shows no bar and does not attack: being hit is what makes it an attacker.
    frame->SetActive(false);
    sight->actionRangerAttack->gameObject()->SetActive(false);
  }
  return boss;
}
