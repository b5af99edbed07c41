// The graph scanned from wall colliders, and agents walking it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "engine/pathfinding/AIDestinationSetter.h"
#include "engine/pathfinding/AILerp.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"

namespace {

void Wall(Vector2 center, Vector2 size, const char* layer = "wallA1") {
  auto* w = GameObject::Create("wall");
  w->layer = LayerMask::NameToLayer(layer);
  w->transform().localPosition = center;
  w->AddComponent<BoxCollider2D>()->size = size;
}

// A 10x10 map of unit cells from (0,0); a wall along x = 5 from y = 0 to y = 8 leaves a gap on top.
AstarPath* Map() {
  Wall({5.5f, 4}, {1, 8});
  auto* trigger = GameObject::Create("zone");  // triggers never block
  trigger->layer = LayerMask::NameToLayer("wallA1");
  trigger->transform().localPosition = {2.5f, 2.5f};
  auto* tc = trigger->AddComponent<CircleCollider2D>();
  tc->isTrigger = true;
  AstarPath& a = AstarPath::Get();
  a.width = 10;
  a.depth = 10;
  a.Scan();
  return &a;
}

TEST(PathAgent, ScanMarksWallCellsAndNearestReportsThem) {
  Engine e;
  AstarPath* a = Map();
  ASSERT_EQ(AstarPath::Find(), a);
  EXPECT_EQ(a->scanCount(), 1);
  auto wall = a->GetNearest({5.4f, 3.2f, 0});
  ASSERT_TRUE(wall);
  EXPECT_FALSE(wall->walkable);
  EXPECT_EQ(wall->x, 5);
  EXPECT_FLOAT_EQ(wall->position.x, 5.5f);
  auto open = a->GetNearest({2.5f, 2.5f, 0});
  ASSERT_TRUE(open);
  EXPECT_TRUE(open->walkable);
  EXPECT_TRUE(a->GetNearest({5.5f, 8.5f, 0})->walkable);  // the gap
  EXPECT_FALSE(a->GetNearest({-0.1f, 3, 0}));
  EXPECT_FALSE(a->GetNearest({3, 10.01f, 0}));
  {
    Engine other;  // each engine has its own grid, made when first asked for
    EXPECT_EQ(AstarPath::Find(), nullptr);
    EXPECT_NE(&AstarPath::Get(), a);
  }
  EXPECT_EQ(AstarPath::Find(), a);
}

TEST(PathAgent, ScanRefusesABadGridAndKeepsTheLastOne) {
  Engine e;
  AstarPath* a = Map();
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  struct Bad {
    int width, depth;
    float nodeSize;
    Vector2 origin;
  } cases[] = {{-1, 10, 1, {}},   {10, 10, 0, {}},   {10, 10, nan, {}},  {10, 10, inf, {}},
               {1 << 13, 1 << 13, 1, {}}, {10, 10, 1, {nan, 0}}, {10, 10, 1, {0, -inf}}};
  for (const Bad& b : cases) {
    LogCapture log;
    a->width = b.width, a->depth = b.depth, a->nodeSize = b.nodeSize, a->origin = b.origin;
    a->Scan();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scan skipped")) << b.width << "x" << b.depth << " of " << b.nodeSize;
    EXPECT_EQ(a->scanCount(), 1);
    EXPECT_EQ(a->graph().width(), 10);
    EXPECT_FALSE(a->GetNearest({5.4f, 3.2f, 0})->walkable);  // the wall scanned before
  }
}

struct Walker {
  GameObject* go;
  AILerp* ai;
  int reached = 0;
};

Walker MakeWalker(Vector2 at, Transform* target) {
  auto* go = GameObject::Create("boss");
  go->transform().localPosition = {at.x, at.y, 3};
  auto* ai = go->AddComponent<AILerp>();
  ai->speed = 4;
  go->AddComponent<AIDestinationSetter>()->SetTarget(target);
  return {go, ai};
}

TEST(PathAgent, WalksAroundTheWallAndReportsArrivalOnce) {
  Engine e;
  AstarPath* a = Map();
  auto* target = GameObject::Create("target");
  target->transform().localPosition = {8.2f, 1.3f};
  Walker w = MakeWalker({2.5f, 1.5f}, &target->transform());
  int reached = 0;
  w.ai->onTargetReached.Add([&] { ++reached; });
  for (int i = 0; i < 400; ++i) {
    const bool arrivedBefore = reached > 0;
    e.Tick(1 / 30.f);
    Vector3 p = w.go->transform().position();
    auto n = a->GetNearest(p);
    ASSERT_TRUE(n && n->walkable) << "frame " << i << " at " << p.x << "," << p.y;
    if (arrivedBefore) {
      EXPECT_EQ(w.ai->velocity().magnitude(), 0.f);
    } else if (!reached) {
      // Net displacement per second: the speed on straight runs, less across a turn.
      EXPECT_GT(w.ai->velocity().magnitude(), 1.f) << "frame " << i;
      EXPECT_LE(w.ai->velocity().magnitude(), 4.f + 1e-3f) << "frame " << i;
    }
  }
  EXPECT_EQ(reached, 1);
  EXPECT_NEAR(w.go->transform().position().x, 8.2f, 1e-4f);
  EXPECT_NEAR(w.go->transform().position().y, 1.3f, 1e-4f);
  EXPECT_FLOAT_EQ(w.go->transform().position().z, 3.f);
  // Arrival again needs a new destination.
  target->transform().localPosition = {1.5f, 8.5f};
  for (int i = 0; i < 400; ++i) e.Tick(1 / 30.f);
  EXPECT_EQ(reached, 2);
}

TEST(PathAgent, UnreachableDestinationLeadsToTheNearestReachableCell) {
  Engine e;
  Wall({5.5f, 9}, {1, 2});  // close the gap: the right half is cut off
  AstarPath* a = Map();
  (void)a;
  auto* target = GameObject::Create("target");
  target->transform().localPosition = {8.5f, 4.5f};
  Walker w = MakeWalker({1.5f, 4.5f}, &target->transform());
  for (int i = 0; i < 200; ++i) e.Tick(1 / 30.f);
  EXPECT_FLOAT_EQ(w.go->transform().position().x, 4.5f);
  EXPECT_FLOAT_EQ(w.go->transform().position().y, 4.5f);
  EXPECT_TRUE(w.ai->reachedEndOfPath());
  // A destination inside the wall: the nearest open cell beside it.
  w.ai->destination = {5.5f, 2.5f, 0};
  w.go->GetComponent<AIDestinationSetter>()->SetTarget(nullptr);
  for (int i = 0; i < 200; ++i) e.Tick(1 / 30.f);
  EXPECT_FLOAT_EQ(w.go->transform().position().x, 4.5f);
  EXPECT_FLOAT_EQ(w.go->transform().position().y, 2.5f);
}

TEST(PathAgent, StopsAndResumes) {
  Engine e;
  Map();
  auto* target = GameObject::Create("target");
  target->transform().localPosition = {1.5f, 9.5f};
  Walker w = MakeWalker({1.5f, 0.5f}, &target->transform());
  int reached = 0;
  w.ai->onTargetReached.Add([&] { ++reached; });
  for (int i = 0; i < 30; ++i) e.Tick(1 / 30.f);  // 1 s at 4 u/s
  float y = w.go->transform().position().y;
  EXPECT_NEAR(y, 0.5f + 4 * 29 / 30.f, 0.2f);
  w.ai->canMove = false;
  for (int i = 0; i < 30; ++i) e.Tick(1 / 30.f);
  EXPECT_FLOAT_EQ(w.go->transform().position().y, y);
  EXPECT_EQ(w.ai->velocity().magnitude(), 0.f);
  w.ai->canMove = true;
  for (int i = 0; i < 60; ++i) e.Tick(1 / 30.f);
  EXPECT_FLOAT_EQ(w.go->transform().position().y, 9.5f);
  EXPECT_EQ(reached, 1);
}

TEST(PathAgent, ImmediateSearchAndStandingStill) {
  Engine e;
  Map();
  Walker w = MakeWalker({2.2f, 2.7f}, nullptr);
  w.ai->canSearch = false;
  int reached = 0;
  w.ai->onTargetReached.Add([&] { ++reached; });
  // Destination = its own position: arrival at once, and searching again there is no new arrival.
  w.go->GetComponent<AIDestinationSetter>()->SetTarget(&w.go->transform());
  w.ai->SearchPath();
  EXPECT_EQ(w.ai->path().size(), 1u);
  e.Tick(1 / 30.f);
  w.ai->SearchPath();
  e.Tick(1 / 30.f);
  EXPECT_EQ(reached, 1);
  EXPECT_FLOAT_EQ(w.go->transform().position().x, 2.2f);
  // The path follows cell centres exactly: the second waypoint is a neighbour's centre.
  w.go->GetComponent<AIDestinationSetter>()->SetTarget(nullptr);
  w.ai->destination = {2.5f, 6.5f, 0};
  w.ai->SearchPath();
  ASSERT_GE(w.ai->path().size(), 3u);
  EXPECT_EQ(w.ai->path()[1], (Vector2{2.5f, 3.5f}));
  EXPECT_EQ(w.ai->path().back(), (Vector2{2.5f, 6.5f}));
}

// A boss drawn a patrol point it stands on: a new target at the agent's own spot is an arrival at
// once, and the periodic searches for that target while it stands there are not new arrivals.
TEST(PathAgent, ANewTargetWhereItStandsIsReachedAtOnceAndOnlyOnce) {
  Engine e;
  Map();
  Walker w = MakeWalker({2.5f, 2.5f}, nullptr);
  w.ai->repathRate = 0.1f;
  int reached = 0;
  w.ai->onTargetReached.Add([&] { ++reached; });
  auto* setter = w.go->GetComponent<AIDestinationSetter>();
  setter->SetTarget(&w.go->transform());
  w.ai->SearchPath();
  for (int i = 0; i < 30; ++i) e.Tick(1 / 30.f);
  ASSERT_EQ(reached, 1);
  auto* point = GameObject::Create("point");
  point->transform().localPosition = {2.5f, 2.5f};
  setter->SetTarget(&point->transform());
  w.ai->SearchPath();
  e.Tick(1 / 30.f);
  EXPECT_EQ(reached, 2);
  EXPECT_TRUE(w.ai->reachedEndOfPath());
  for (int i = 0; i < 30; ++i) e.Tick(1 / 30.f);
  EXPECT_EQ(reached, 2);
  setter->SetTarget(&w.go->transform());  // and back to its own transform: new again
  w.ai->SearchPath();
  for (int i = 0; i < 30; ++i) e.Tick(1 / 30.f);
  EXPECT_EQ(reached, 3);
  EXPECT_FLOAT_EQ(w.go->transform().position().x, 2.5f);
}

TEST(PathAgent, NoGraphMeansNoMovement) {
  Engine e;
  LogCapture log;
  Walker w = MakeWalker({1, 1}, nullptr);
  w.ai->destination = {5, 5, 0};
  e.Tick(1 / 30.f);
  EXPECT_EQ(w.go->transform().position().x, 1.f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no path grid"));
}

// The grid changes under a walking agent: it searches again at once, wherever canSearch stands.
struct GridChange {
  const char* name;
  Vector2 start, destination;
  int changeAtFrame;
  std::function<void(AstarPath&)> change;
  Vector2 end;  // where the agent stands at last
  bool reached, hasPath;
  int arrivals;
};

void PrintTo(const GridChange& c, std::ostream* os) { *os << c.name; }

class AgentOnAChangingGrid : public ::testing::TestWithParam<GridChange> {};

TEST_P(AgentOnAChangingGrid, FollowsTheGridAsItIsNow) {
  const GridChange& c = GetParam();
  Engine e;
  AstarPath* a = Map();
  Walker w = MakeWalker(c.start, nullptr);
  w.ai->repathRate = 100;  // no periodic search within the run
  w.ai->destination = Vector3(c.destination);
  int arrivals = 0;
  w.ai->onTargetReached.Add([&] { ++arrivals; });
  for (int i = 0; i < 240; ++i) {
    if (i == c.changeAtFrame) c.change(*a);
    e.Tick(1 / 30.f);
    if (i < c.changeAtFrame || a->graph().width() == 0) continue;
    auto n = a->GetNearest(w.go->transform().position());
    ASSERT_TRUE(n && n->walkable) << "frame " << i << " in a blocked cell at " << w.go->transform().position().x;
  }
  EXPECT_NEAR(w.go->transform().position().x, c.end.x, 1e-4f);
  EXPECT_NEAR(w.go->transform().position().y, c.end.y, 1e-4f);
  EXPECT_EQ(w.ai->reachedEndOfPath(), c.reached);
  EXPECT_EQ(w.ai->hasPath(), c.hasPath);
  EXPECT_EQ(arrivals, c.arrivals);
}

INSTANTIATE_TEST_SUITE_P(
    PathAgent, AgentOnAChangingGrid,
    ::testing::Values(
        // Walking through the gap when it closes: stop at the cell nearest the goal on this side.
        GridChange{"gap_closes_mid_walk", {1.5f, 9.5f}, {8.5f, 9.5f}, 10,
                   [](AstarPath& a) {
                     Wall({5.5f, 9}, {1, 2}, "Default");
                     a.Scan();
                   },
                   {4.5f, 9.5f}, true, true, 1},
        // The same walls scanned again after arriving: still there, no second arrival.
        GridChange{"same_walls_rescanned_after_arrival", {2.5f, 1.5f}, {2.5f, 3.5f}, 60,
                   [](AstarPath& a) { a.Scan(); }, {2.5f, 3.5f}, true, true, 1},
        // After arriving the grid is emptied: no path, so not at its end either.
        GridChange{"grid_emptied_after_arrival", {2.5f, 1.5f}, {2.5f, 3.5f}, 60,
                   [](AstarPath& a) {
                     a.width = 0;
                     a.Scan();
                   },
                   {2.5f, 3.5f}, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
