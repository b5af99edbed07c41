// What the shipped maps promise a player, checked on the data: a start no boss can see, a
// tutorial whose route no boss can spoil, patrols that leave their room, carts apart, and
// difficulty that rises from map to map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/data/ContentLoader.h"
#include "tests/support/Paths.h"

namespace {

bool SegmentHitsRect(Vector2 a, Vector2 b, const RectData& r) {
  // Liang-Barsky clip of the segment against the rectangle.
  float t0 = 0, t1 = 1;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float p[4] = {-dx, dx, -dy, dy}, q[4] = {a.x - r.x, r.x + r.w - a.x, a.y - r.y, r.y + r.h - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    float t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

bool WallBetween(const MapFile& m, Vector2 a, Vector2 b, float reach = 0) {
  for (const WallData& w : m.walls) {
    if (w.border) continue;
    RectData r = w.rect;
    // `reach` lengthens a wall along its long side, closing the doorways beside it.
    if (r.w >= r.h) r.x -= reach, r.w += 2 * reach;
    else r.y -= reach, r.h += 2 * reach;
    if (SegmentHitsRect(a, b, r)) return true;
  }
  return false;
}

// Where a boss stands or walks straight between two of its points (a walk that a wall would
// bend goes round through a doorway, and is left out).
std::vector<Vector2> BossSpots(const MapFile& m, const BossData& b) {
  std::vector<Vector2> pts = b.patrol;
  pts.push_back(b.pos);
  std::vector<Vector2> out = pts;
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j) {
      if (WallBetween(m, pts[i], pts[j])) continue;
      const int steps = static_cast<int>(Vector2::Distance(pts[i], pts[j]) / 0.5f);
      for (int k = 1; k < steps; ++k) out.push_back(pts[i] + (pts[j] - pts[i]) * (static_cast<float>(k) / steps));
    }
  return out;
}

// A spot sees a point when it is within the boss's notice range (plus the player's body) with
// no wall in between.
bool Sees(const MapFile& m, const BossData& b, Vector2 spot, Vector2 target) {
  return Vector2::Distance(spot, target) < b.workRange + 0.3f && !WallBetween(m, spot, target);
}

class ShippedMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<ContentError> errs;
    auto c = ContentLoader::Load(DataDir(), errs);
    ASSERT_TRUE(c) << (errs.empty() ? "" : errs[0].Message());
    content = std::move(*c);
  }
  const MapFile& Map(int id) {
    for (const CatalogueEntry& e : content.catalogue)
      if (e.idMap == id) return content.maps.at(e.templ);
    throw std::out_of_range("no map");
  }
  std::vector<int> Playable() const {
    std::vector<int> ids;
    for (const CatalogueEntry& e : content.catalogue)
      if (!e.mapComingSoon) ids.push_back(e.idMap);
    return ids;
  }
  GameContent content;
};

TEST_F(ShippedMaps, NoBossSeesTheStartAndEveryPatrolLeavesItsRoom) {
  for (int id : Playable()) {
    const MapFile& m = Map(id);
    for (size_t i = 0; i < m.bosses.size(); ++i) {
      const BossData& b = m.bosses[i];
      for (Vector2 s : BossSpots(m, b))
        EXPECT_FALSE(Sees(m, b, s, m.player)) << m.name << " boss " << i << " sees the start from " << s.x << "," << s.y;
      bool crosses = false;
      for (size_t p = 0; p < b.patrol.size() && !crosses; ++p)
        for (size_t q = p + 1; q < b.patrol.size() && !crosses; ++q)
          crosses = WallBetween(m, b.patrol[p], b.patrol[q], 1);  // through a doorway or round a wall
      EXPECT_TRUE(crosses) << m.name << " boss " << i << " patrols one room only";
    }
  }
}

TEST_F(ShippedMaps, NoBossCanSpoilTheTutorialsRoute) {
  const MapFile& m = Map(0);
  ASSERT_TRUE(m.hasTutorial);
  std::vector<Vector2> route{m.player, m.receiverDrop, m.receiver.Center()};
  for (const TutorialTarget& t : m.tutorialTargets) {
    if (t.target.rfind("item ", 0) == 0) route.push_back(m.items.at(std::stoul(t.target.substr(5))).pos);
    if (t.target.rfind("hide ", 0) == 0) {
      size_t want = std::stoul(t.target.substr(5)), seen = 0;
      for (const ItemData& it : m.items)
        if (it.kind == ItemKind::Hide && seen++ == want) route.push_back(it.pos);
    }
  }
  ASSERT_GE(route.size(), 5u);
  for (const BossData& b : m.bosses)
    for (Vector2 s : BossSpots(m, b))
      for (Vector2 r : route) EXPECT_FALSE(Sees(m, b, s, r)) << "from " << s.x << "," << s.y << " to " << r.x << "," << r.y;
}

TEST_F(ShippedMaps, CartsStandApartAndDifficultyRises) {
  float lastChase = 0, lastDamage = 0;
  size_t lastBosses = 0;
  int lastTarget = 0;
  for (int id : Playable()) {
    const MapFile& m = Map(id);
    std::vector<Vector2> carts;
    for (const ItemData& it : m.items)
      if (it.kind == ItemKind::Cart) carts.push_back(it.pos);
    for (size_t i = 0; i < carts.size(); ++i)
      for (size_t j = i + 1; j < carts.size(); ++j) EXPECT_GT(Vector2::Distance(carts[i], carts[j]), 6) << m.name;
    float chase = 0, damage = 0;
    for (const BossData& b : m.bosses) {
      chase = std::max(chase, b.speedChase);
      damage = std::max(damage, b.damage);
    }
    EXPECT_GE(chase, lastChase) << m.name;
    EXPECT_GE(damage, lastDamage) << m.name;
    EXPECT_GE(m.bosses.size(), lastBosses) << m.name;
    int target = content.catalogue[static_cast<size_t>(id)].coinNeed;
    EXPECT_GT(target, lastTarget) << m.name;
    lastChase = chase, lastDamage = damage, lastBosses = m.bosses.size(), lastTarget = target;
  }
}

}  // namespace
