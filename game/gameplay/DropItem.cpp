/*
 * Sends items along arcs. The public calls choose a start and a landing point and pass them to
 * StartArc, which records the flight in arcs_ and runs it as a routine on this object. Each frame
 * the routine places the item on a straight line plus a sine lift, and at the end it removes the
 * record and lands the item. OnDisable uses the same records to finish flights whose routines have
 * stopped. The local flag travels with each flight, because its points are either local or world
 * positions and must be written back the same way.
 */
#include "game/gameplay/DropItem.h"

#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/core/Format.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/PlayerCarry.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/RunState.h"
#include "game/gameplay/SortLayoutController.h"

namespace {
// Appended piece by piece: GCC 12 at -O3 misreads "literal" + std::string as an overlapping copy.
std::string Point(Vector2 p) { return std::string("(").append(FormatNumber(p.x)).append(", ").append(FormatNumber(p.y)).append(")"); }
}  // namespace

// Rays are cast along the normalized direction, so diagonals are tested over the same length as
// straight ones. The table entries are returned unnormalized, which is why ThrowOffset normalizes
// again.
std::vector<Vector2> DropItem::FreeDirections(Vector2 origin) const {
  std::vector<Vector2> free;
  for (Vector2 d : directions)
    if (!Physics2D::Raycast(origin, d.normalized(), checkRadius, wallLayer)) free.push_back(d);
  return free;
}

// k is the position in the list of free directions; with nothing blocked it matches the table,
// where 3, 5 and 7 are the three that point down. Those throws are shorter: with radius 0.1, k = 2
// lands 0.05 away and k = 3 about 0.036.
Vector2 DropItem::ThrowOffset(Vector2 freeDirection, int k, float radius) {
  Vector2 d = freeDirection.normalized();
  d = (k == 3 || k == 5 || k == 7) ? d / 2.75f : d * 0.5f;
  return d * radius;
}

float DropItem::ArcLift(float t, float height) { return std::sin(Mathf::PI * t) * height; }

void DropItem::DropItems(ItemInGame* item) {
  if (!item) return;
  Vector2 origin = transform().position();
  Log("dropPosition" + Point(origin));
  std::vector<Vector2> free = FreeDirections(origin);
  for (int n = 0; n < itemCount; ++n) {
    Vector2 landing = origin;
    if (!free.empty()) {
      int k = Random::Range(0, static_cast<int>(free.size()));
      landing = origin + ThrowOffset(free[static_cast<size_t>(k)], k, checkRadius);
    }
    // Walls on every side: the item lands at the player's feet rather than staying in the air.
    StartArc(item, item->transform().position(), {landing.x, landing.y, 0}, false);
  }
}

void DropItem::DropItemReceviver(const std::vector<ItemInGame*>& items) {
  PlayerManager* player = GetComponent<PlayerManager>();
  RunState* run = player ? player->Run() : nullptr;
  GameObject* area = player && player->carry ? player->carry->posReceiver.get() : nullptr;
  SpriteRenderer* under = nullptr;
  if (area && area->transform().childCount() > 0) under = area->transform().GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
  for (ItemInGame* item : items) {
    if (!item) continue;
    if (item->sort) item->sort->dynamicOrder = false;
    // One above the picture of the area's first child, so the sold item draws over it.
    if (under && item->sprite) item->sprite->sortingOrder = under->sortingOrder + 1;
    item->isSell = true;
    // A local position, relative to the item's parent, as is the start passed to StartArc below.
    Vector2 landing{Random::Range(-0.8f, 0.8f), Random::Range(-0.7f, 0.15f)};
    Log("Thả item tại vị trí: " + Point(landing));
    if (run) run->itemSell.push_back(item);
    StartArc(item, item->transform().localPosition, {landing.x, landing.y, 0}, true);
  }
  // Called once, after the loop, so the whole sale is already in itemSell although the items may
  // still be in the air.
  if (run) run->CheckWin(!run->tutorial);
}

void DropItem::DropCart(ItemInGame* item) {
  if (!item) return;
  Vector3 here = item->transform().localPosition;
  // Start and end are the same point, so only the lift moves the cart.
  StartArc(item, here, here, true);
}

void DropItem::StartArc(ItemInGame* item, Vector3 start, Vector3 end, bool local) {
  if (!gameObject()->activeInHierarchy()) {
    // No routine can run here: land at once.
    Place(item, end, local);
    Land(item);
    return;
  }
  // Records shift when others are erased, so a flight is found by its id and not by its position
  // in arcs_.
  uint32_t id = ++nextArc_;
  arcs_.push_back({item, end, local, id});
  StartCoroutine(RunArc(item, start, end, local, id));
}

Routine DropItem::RunArc(Ref<ItemInGame> item, Vector3 start, Vector3 end, bool local, uint32_t id) {
  float e = 0;
  const float h = arcHeight;
  while (e < dropDuration) {
    // The item can be destroyed between two frames, so the reference is tested again after each
    // wait.
    if (!item) {
      Forget(id);
      co_return;
    }
    float t = e / dropDuration;
    Vector3 p = start + (end - start) * Mathf::Clamp01(t);
    p.y += ArcLift(t, h);
    Place(item, {p.x, p.y, 0}, local);
    e += Time::deltaTime;
    co_await NextFrame();
  }
  // The record goes before landing, and also when the item is gone, so OnDisable cannot land this
  // flight a second time.
  Forget(id);
  if (!item) co_return;
  // The loop ends without drawing t = 1, so the exact end point is set here.
  Place(item, {end.x, end.y, 0}, local);
  Land(item);
}

void DropItem::Place(ItemInGame* item, Vector3 p, bool local) {
  if (local) item->transform().localPosition = p;
  else item->transform().SetPosition(p);
}

void DropItem::Land(ItemInGame* item) {
  if (item->sort) {
    item->sort->isPick = false;
    item->sort->SetEnabled(true);
  }
  item->isPickAnim = false;
  if (auto* group = item->GetComponent<SortingGroup>()) group->SetEnabled(true);
}

void DropItem::Forget(uint32_t id) {
  std::erase_if(arcs_, [id](const Arc& a) { return a.id == id; });
}

void DropItem::OnDisable() {
  // The routines stop with this object; their items land now instead of staying in the air.
  std::vector<Arc> flying;
  // Emptying arcs_ first keeps the loop on its own list, whatever landing an item sets off.
  flying.swap(arcs_);
  for (Arc& a : flying) {
    if (!a.item) continue;
    Place(a.item, {a.end.x, a.end.y, 0}, a.local);
    Land(a.item);
  }
}
