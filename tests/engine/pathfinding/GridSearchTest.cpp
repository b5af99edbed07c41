// Grid search against a plain Dijkstra reference, and against the benchmark maps' optimal lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <queue>
#include <random>
#include <string>

#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/MovingAi.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double kSqrt2 = 1.4142135623730951;

// Dijkstra over the same move rules, written plainly.
double Reference(const GridGraph& g, GridCell s, GridCell t) {
  // A blocked start or goal gives -1, the same answer as an unreachable goal, so the tests only
  // look at the sign.
  if (!g.Walkable(s.x, s.y) || !g.Walkable(t.x, t.y)) return -1;
  std::vector<double> dist(static_cast<size_t>(g.width()) * g.depth(), 1e18);
  using Item = std::pair<double, int>;
  // std::greater makes this a min-heap: the nearest cell comes out first, which is what lets the
  // search return as soon as it takes out the goal.
  std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
  auto id = [&](int x, int y) { return y * g.width() + x; };
  dist[id(s.x, s.y)] = 0;
  q.push({0, id(s.x, s.y)});
  while (!q.empty()) {
    auto [d, u] = q.top();
    q.pop();
    // A cell is pushed again whenever a shorter way to it turns up, and its older entry stays
    // queued. That entry is now larger than dist[u] and is skipped.
    if (d > dist[u]) continue;
    int x = u % g.width(), y = u / g.width();
    if (x == t.x && y == t.y) return d;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        int nx = x + dx, ny = y + dy;
        // This must also refuse cells outside the grid, since id() does not check: with a width of
        // 40, (-1, 1) would become 39, the last cell of row 0.
        if (!g.Walkable(nx, ny)) continue;
        // A diagonal step needs both cells beside it open: (0, 0) to (1, 1) requires (1, 0) and
        // (0, 1).
        if (dx && dy && (!g.Walkable(x + dx, y) || !g.Walkable(x, y + dy))) continue;
        double nd = d + (dx && dy ? kSqrt2 : 1);
        if (nd < dist[id(nx, ny)]) {
          dist[id(nx, ny)] = nd;
          q.push({nd, id(nx, ny)});
        }
      }
  }
  return -1;
}

// Checks that a path is a chain of legal moves from s to t and returns its length.
double Walk(const GridGraph& g, const std::vector<GridCell>& p, GridCell s, GridCell t) {
  EXPECT_FALSE(p.empty());
  // EXPECT does not end the function, so this return keeps front() and back() away from an empty
  // vector.
  if (p.empty()) return -1;
  EXPECT_EQ(p.front(), s);
  EXPECT_EQ(p.back(), t);
  double len = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_TRUE(g.Walkable(p[i].x, p[i].y)) << "cell " << i << " is blocked";
    if (i == 0) continue;
    int dx = p[i].x - p[i - 1].x, dy = p[i].y - p[i - 1].y;
    EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx || dy)) << "jump at " << i;
    if (dx && dy) {
      EXPECT_TRUE(g.Walkable(p[i - 1].x + dx, p[i - 1].y) && g.Walkable(p[i - 1].x, p[i - 1].y + dy)) << "corner cut at " << i;
      len += kSqrt2;
    } else {
      len += 1;
    }
  }
  return len;
}

// Carves a maze by depth-first search with an explicit stack. Rooms lie on odd coordinates, two
// cells apart, and the cell between two rooms is opened when the second is reached. A room with no
// closed neighbour room is popped, which backtracks to the one before it.
void Maze(GridGraph& g, std::mt19937& rng) {
  const int w = g.width(), h = g.depth();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.SetWalkable(x, y, false);
  std::vector<GridCell> stack{{1, 1}};
  g.SetWalkable(1, 1, true);
  while (!stack.empty()) {
    GridCell c = stack.back();
    GridCell opts[4];
    int n = 0;
    for (GridCell d : {GridCell{2, 0}, GridCell{-2, 0}, GridCell{0, 2}, GridCell{0, -2}}) {
      int nx = c.x + d.x, ny = c.y + d.y;
      // The bounds keep the outer ring closed, and a room that is still closed has not been
      // visited yet.
      if (nx > 0 && ny > 0 && nx < w - 1 && ny < h - 1 && !g.Walkable(nx, ny)) opts[n++] = d;
    }
    if (!n) {
      stack.pop_back();
      continue;
    }
    GridCell d = opts[rng() % n];
    // Opens the wall halfway first: from (1, 1) with d = (2, 0) that is (2, 1), and the next line
    // opens the room (3, 1).
    g.SetWalkable(c.x + d.x / 2, c.y + d.y / 2, true);
    g.SetWalkable(c.x + d.x, c.y + d.y, true);
    stack.push_back({c.x + d.x, c.y + d.y});
  }
  // For 41 by 31 this makes 42 draws among the inner cells; a draw may land on a cell that is
  // already open.
  for (int i = 0; i < w * h / 30; ++i) g.SetWalkable(1 + rng() % (w - 2), 1 + rng() % (h - 2), true);  // a few loops
}

struct GridCase {
  const char* name;
  int w, h;
  std::function<void(GridGraph&, std::mt19937&)> fill;
};

class GeneratedGrids : public ::testing::TestWithParam<GridCase> {};

TEST_P(GeneratedGrids, PathsAreOptimalAndLegal) {
  const GridCase& c = GetParam();
  // The fixed seed repeats the same run each time. One generator serves both the fill and the
  // endpoints, so an extra draw in a fill changes the queries after it.
  std::mt19937 rng(1234);
  GridGraph g;
  g.Resize(c.w, c.h);
  c.fill(g, rng);
  // Copied after the fill and before BuildLandmarks, so both graphs have the same cells but g is
  // searched without landmarks.
  GridGraph withLandmarks = g;
  withLandmarks.BuildLandmarks(6);
  ASSERT_GT(withLandmarks.LandmarkCount(), 0);
  std::vector<GridCell> path;
  int found = 0;
  for (int i = 0; i < 150; ++i) {
    GridCell s{static_cast<int>(rng() % c.w), static_cast<int>(rng() % c.h)};
    GridCell t{static_cast<int>(rng() % c.w), static_cast<int>(rng() % c.h)};
    // The first query runs corner to corner. On the open 40 by 30 grid that is 29 diagonal and 10
    // straight steps, about 51.01; in the maze both corners are wall, so it must fail.
    if (i == 0) {
      s = {0, 0};
      t = {c.w - 1, c.h - 1};
    }
    double ref = Reference(g, s, t);
    double jps = g.FindPath(s, t, &path);
    if (ref < 0) {
      EXPECT_LT(jps, 0) << c.name << " " << i;
      // The vector is reused between queries, so a failed search has to clear the path left by an
      // earlier one.
      EXPECT_TRUE(path.empty());
      continue;
    }
    ++found;
    ASSERT_NEAR(jps, ref, 1e-9) << c.name << " case " << i;
    // The returned length and the returned cells are checked apart, so a right number with a wrong
    // path still fails.
    EXPECT_NEAR(Walk(g, path, s, t), ref, 1e-9);
    double astar = g.FindPathAStar(s, t, &path);
    ASSERT_NEAR(astar, ref, 1e-9) << c.name << " case " << i;
    EXPECT_NEAR(Walk(g, path, s, t), ref, 1e-9);
    // The same pair is searched twice and the second answer is checked, so anything the first
    // search leaves in the graph must not change it.
    withLandmarks.FindPath(s, t, &path);
    ASSERT_NEAR(withLandmarks.FindPath(s, t, &path), ref, 1e-9) << c.name << " case " << i;
    EXPECT_NEAR(Walk(g, path, s, t), ref, 1e-9);
  }
  // Guards against a grid where nearly every query is unreachable. In single_row the wall leaves
  // 12 cells on each side, so somewhat under half of the queries succeed.
  EXPECT_GT(found, 20) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pathfinding, GeneratedGrids,
                         ::testing::Values(GridCase{"open", 40, 30, [](GridGraph&, std::mt19937&) {}},
                                           GridCase{"walls25", 48, 48,
                                                    [](GridGraph& g, std::mt19937& r) {
                                                      for (int y = 0; y < g.depth(); ++y)
                                                        for (int x = 0; x < g.width(); ++x)
                                                          if (r() % 4 == 0) g.SetWalkable(x, y, false);
                                                    }},
                                           GridCase{"maze", 41, 31, Maze},
                                           GridCase{"single_row", 25, 1,
                                                    [](GridGraph& g, std::mt19937&) { g.SetWalkable(12, 0, false); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pathfinding, DiagonalSqueezeBetweenTwoWallsIsRefused) {
  GridGraph g;
  g.Resize(2, 2);
  g.SetWalkable(1, 0, false);
  g.SetWalkable(0, 1, false);
  std::vector<GridCell> p;
  EXPECT_LT(g.FindPath({0, 0}, {1, 1}, &p), 0);
  EXPECT_LT(g.FindPathAStar({0, 0}, {1, 1}, &p), 0);
  EXPECT_LT(g.FindPath({0, 0}, {5, 5}, &p), 0);  // outside the grid
}

// ---------------------------------------------------------------- benchmark maps

// The den011d map and its scenarios live in the source tree (tests/data/movingai/README.md).
std::string MapDir() { return SourceDir() + "/tests/data/movingai"; }

class BenchmarkMap : public ::testing::TestWithParam<int> {};

TEST_P(BenchmarkMap, Den011dLengthsMatchTheFile) {
  const int landmarks = GetParam();
  MovingAiMap map;
  std::vector<MovingAiScenario> scen;
  std::string err;
  ASSERT_TRUE(LoadMovingAiMap(MapDir() + "/den011d.map", map, err)) << err;
  ASSERT_TRUE(LoadMovingAiScenarios(MapDir() + "/den011d.map.scen", scen, err)) << err;
  // A loader that returned only a few scenarios would otherwise let the loop below pass after
  // checking very little.
  ASSERT_GT(scen.size(), 700u);
  GridGraph g;
  map.ToGraph(g);
  g.BuildLandmarks(landmarks);
  std::vector<GridCell> path;
  for (size_t i = 0; i < scen.size(); ++i) {
    const auto& s = scen[i];
    double len = g.FindPath({s.startX, s.startY}, {s.goalX, s.goalY}, &path);
    ASSERT_TRUE(MatchesOptimal(len, s.optimal)) << "scenario " << i << ": " << len << " against " << s.optimal;
  }
}

INSTANTIATE_TEST_SUITE_P(Pathfinding, BenchmarkMap, ::testing::Values(0, 8),
                         [](const auto& info) { return info.param ? "landmarks" : "jump_points"; });

// The files' own rounding: 6 significant digits or 2 decimals, whichever is coarser.
TEST(Pathfinding, LengthsMatchAtTheFilesPrecision) {
  // For 7.41421 two decimals are the coarser rounding, so 7.416 (off by 0.0018) matches and 7.42
  // (off by 0.0058) does not. For 123457 six digits mean whole units: 123456.7 matches, 123458.2
  // does not.
  struct Case {
    double length, file;
    bool match;
  } cases[] = {{1003.07316, 1003.07, true},  {1003.08, 1003.07, false}, {7.41421356, 7.41421, true},
               {7.416, 7.41421, true},       {7.42, 7.41421, false},    {8 * kSqrt2, 11.3137, true},
               {2, kSqrt2, false},           {0, 0, true},              {-1, 5, false},
               {std::nan(""), 5, false},     {123456.7, 123457, true},  {123458.2, 123457, false}};
  for (const Case& c : cases) EXPECT_EQ(MatchesOptimal(c.length, c.file), c.match) << c.length << " vs " << c.file;
}

TEST(Pathfinding, MalformedBenchmarkFilesAreReported) {
  namespace fs = std::filesystem;
  const TempDir dir("movingai");
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {{"type octile\nheight 2\nwidth 3\nmap\n...\n", "ends after"},
               {"type octile\nheight 2\nwidth 3\nmap\n..\n...\n", "shorter"},
               {"hello\n", "unexpected"},
               {"type octile\nheight -1\nwidth 3\nmap\n", "bad map header"}};
  MovingAiMap m;
  std::string err;
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file; each case overwrites the last.
    std::ofstream(dir / "m.map") << c.text;
    EXPECT_FALSE(LoadMovingAiMap((dir / "m.map").string(), m, err));
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
  std::vector<MovingAiScenario> s;
  std::ofstream(dir / "m.scen") << "version 1\n0\tm.map\t3\t2\t0\tzero\n";
  EXPECT_FALSE(LoadMovingAiScenarios((dir / "m.scen").string(), s, err));
  EXPECT_FALSE(LoadMovingAiMap((dir / "missing.map").string(), m, err));
}

}  // namespace
