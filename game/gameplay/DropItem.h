#pragma once
// Items leave the player along half-second arcs, never by teleporting: a dropped item is thrown a
// short way in a direction free of walls, a sold item flies into the receiver's area, and a
// released cart hops in place. Each arc runs as a routine on this (the player's) object.
//
// When every direction is blocked the item lands at the player's feet. Arcs still flying when this
// object is switched off (the player hides) land at once, so no item stays marked as flying.
#include <array>
#include <vector>

#include "engine/scene/GameObject.h"

class ItemInGame;

class DropItem : public Component {
 public:
  int wallLayer = 0;        ///< layers that block a throw direction (mask)
  float checkRadius = 0.1f;  ///< length of the ray testing a direction, and the throw's scale
  float arcHeight = 1;       ///< peak height of an arc, world units
  std::array<Vector2, 8> directions{Vector2{-1, 0}, Vector2{1, 0}, Vector2{0, 1},  Vector2{0, -1},
                                    Vector2{1, 1},  Vector2{1, -1}, Vector2{-1, 1}, Vector2{-1, -1}};

  /// Throws a dropped item (already under the ground parent and marked flying) near the player.
  void DropItems(ItemInGame* itemInGame);
  /// Throws a sale into the receiver's area: marks each item sold, hands it to the HUD, then
  /// asks the HUD to count (and, outside the tutorial, to test the win).
  void DropItemReceviver(const std::vector<ItemInGame*>& itemInGame);
  /// A released cart hops in place.
  void DropCart(ItemInGame* itemInGame);

  /// The directions free of walls from the origin, in table order.
  std::vector<Vector2> FreeDirections(Vector2 origin) const;
  /// Where a throw along free direction number k lands, relative to the origin.
  static Vector2 ThrowOffset(Vector2 freeDirection, int k, float checkRadius);
  /// Height of an arc above its straight line at progress t (0..1).
  static float ArcLift(float t, float height);

  /// Flies an item along an arc (local or world positions) and lands it.
  void Throw(ItemInGame* item, Vector3 start, Vector3 end, bool local) { StartArc(item, start, end, local); }

  int ActiveArcs() const { return static_cast<int>(arcs_.size()); }
  float DropDuration() const { return dropDuration; }
  void OnDisable() override;

 private:
  struct Arc {
    Ref<ItemInGame> item;
    Vector3 end;
    bool local;
    uint32_t id;
  };
  void StartArc(ItemInGame* item, Vector3 start, Vector3 end, bool local);
  Routine RunArc(Ref<ItemInGame> item, Vector3 start, Vector3 end, bool local, uint32_t id);
  static void Place(ItemInGame* item, Vector3 p, bool local);
  static void Land(ItemInGame* item);
  void Forget(uint32_t id);

  int itemCount = 1;
  float dropDuration = 0.5f;
  std::vector<Arc> arcs_;
  uint32_t nextArc_ = 0;
};
