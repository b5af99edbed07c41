/*
 * Finds shortest paths on an eight-way grid where a straight step costs 1, a diagonal one the
 * square root of 2, and a diagonal needs both adjoining straight cells open. FindPath runs A* with
 * landmark bounds when landmarks exist and a jump point search otherwise; both share BeginSearch,
 * the heap and the per-cell node states, so one graph can run only one search at a time. The cell
 * arrays carry a blocked border, which lets neighbour offsets go without bounds checks. Areas are
 * rebuilt lazily after a change.
 */
#include "engine/pathfinding/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Among equal f the deeper node (larger g) goes first, which ends searches sooner. The bias is far
// below any difference between two path lengths of the grid.
constexpr double kTieBias = 1e-9;
}  // namespace

void GridGraph::Resize(int width, int depth) {
  width_ = std::max(0, width);
  depth_ = std::max(0, depth);
  // One border cell on each side: a 3 by 2 grid has stride 5 and 20 entries, and cell (0, 0) sits
  // at index 6.
  stride_ = width_ + 2;
  walk_.assign(static_cast<size_t>(stride_) * (depth_ + 2), 0);
  for (int y = 0; y < depth_; ++y)
    for (int x = 0; x < width_; ++x) walk_[Index(x, y)] = 1;
  areasDirty_ = true;
  // An empty node_ makes the next search allocate it with zeroed marks, which is why search_ may
  // restart at 0.
  node_.clear();
  search_ = 0;
  ++version_;
}

void GridGraph::SetWalkable(int x, int y, bool walkable) {
  if (!InBounds(x, y)) return;
  uint8_t v = walkable ? 1 : 0;
  uint8_t& cell = walk_[Index(x, y)];
  if (cell != v) {
    cell = v;
    ++version_;
    areasDirty_ = true;
    // Landmark distances hold only for the walls they were measured with: opening a cell can
    // shorten routes, and the old values would then overestimate. Searches use jump points until
    // BuildLandmarks runs again.
    if (landmarkCount_) {
      landmarkCount_ = 0;
      landmarks_.clear();
    }
  }
}

bool GridGraph::WorldToCell(Vector2 p, GridCell& out) const {
  if (!(nodeSize > 0)) return false;
  float fx = (p.x - origin.x) / nodeSize, fy = (p.y - origin.y) / nodeSize;
  // Tested as floats before the cast, since -0.5 would truncate to cell 0 and pass as inside. The
  // negated comparisons also reject NaN.
  if (!(fx >= 0) || !(fy >= 0) || fx >= width_ || fy >= depth_) return false;
  out = {static_cast<int>(fx), static_cast<int>(fy)};
  return true;
}

bool GridGraph::NearestWalkable(Vector2 p, GridCell& out, const GridCell* sameAreaAs) const {
  int want = -1;
  if (sameAreaAs) {
    // A blocked reference cell has no area, so no cell can qualify.
    want = Area(sameAreaAs->x, sameAreaAs->y);
    if (want < 0) return false;
  }
  if (want >= 0 || areasDirty_) UpdateAreas();
  float best = std::numeric_limits<float>::infinity();
  bool found = false;
  for (int y = 0; y < depth_; ++y)
    for (int x = 0; x < width_; ++x) {
      int i = Index(x, y);
      if (!walk_[i] || (want >= 0 && area_[i] != want)) continue;
      Vector2 d = CellCenter(x, y) - p;
      float dd = d.sqrMagnitude();
      // The strict comparison keeps the first of several equally near cells, in row order from y =
      // 0.
      if (dd < best) {
        best = dd;
        out = {x, y};
        found = true;
      }
    }
  return found;
}

int GridGraph::Area(int x, int y) const {
  if (!Walkable(x, y)) return -1;
  if (areasDirty_) UpdateAreas();
  return area_[Index(x, y)];
}

void GridGraph::UpdateAreas() const {
  // Without corner cutting a diagonal step implies the two straight ones, so areas are the
  // 4-connected components.
  areasDirty_ = false;
  // -1 marks a cell as not yet visited and remains the area of blocked cells.
  area_.assign(walk_.size(), -1);
  int next = 0;
  const int offs[4] = {1, -1, stride_, -stride_};
  for (size_t s = 0; s < walk_.size(); ++s) {
    if (!walk_[s] || area_[s] >= 0) continue;
    floodQueue_.clear();
    floodQueue_.push_back(static_cast<int>(s));
    area_[s] = next;
    // The queue grows while it is read, so it is walked by index; push_back may reallocate and
    // invalidate iterators.
    for (size_t q = 0; q < floodQueue_.size(); ++q) {
      int n = floodQueue_[q];
      for (int o : offs) {
        int m = n + o;
        if (walk_[m] && area_[m] < 0) {
          area_[m] = next;
          floodQueue_.push_back(m);
        }
      }
    }
    ++next;
  }
}

// The cost on a grid without walls: dx 5 and dy 2 make 3 straight and 2 diagonal steps, about
// 5.83. Walls can only lengthen a route, so this never overestimates.
double GridGraph::Heuristic(int x, int y) const {
  int dx = std::abs(x - goalX_), dy = std::abs(y - goalY_);
  int mn = std::min(dx, dy), mx = std::max(dx, dy);
  return (mx - mn) + kSqrt2 * mn;
}


// Returns true only when a search has to run. On false, result already holds the answer: -1 for no
// path, or 0 when start and goal are the same cell. Comparing areas rejects unreachable goals
// without expanding a cell.
bool GridGraph::BeginSearch(GridCell start, GridCell goal, std::vector<GridCell>* out, double& result) {
  if (out) out->clear();
  expanded_ = 0;
  pushed_ = 0;
  result = -1;
  if (!Walkable(start.x, start.y) || !Walkable(goal.x, goal.y)) return false;
  if (Area(start.x, start.y) != Area(goal.x, goal.y)) return false;
  if (start == goal) {
    if (out) out->push_back(start);
    result = 0;
    return false;
  }
  const size_t n = walk_.size();
  if (node_.size() != n) {
    node_.assign(n, NodeState{0, 0, 0});
    heap_.reserve(n);  // a search rarely holds more entries than cells: none grows it mid-play
    search_ = 0;
  }
  // Each search has two marks of its own, 2 * search_ for open and one more for closed; search 3
  // uses 6 and 7. Older marks then read as unvisited, so node_ need not be cleared between
  // searches.
  if (++search_ >= 0x7fffffffu) {  // marks would wrap: start over
    for (NodeState& ns : node_) ns.mark = 0;
    search_ = 1;
  }
  goalX_ = goal.x;
  goalY_ = goal.y;
  target_ = static_cast<uint32_t>(Index(goal.x, goal.y));
  for (int i = 0; i < landmarkCount_; ++i) targetLandmarks_[i] = landmarks_[static_cast<size_t>(target_) * landmarkCount_ + i];
  heap_.clear();
  return true;
}

// Adds an entry to a binary min-heap by moving larger parents down and writing the item once.
// Entries are not re-keyed: a cell reached more cheaply is pushed again, and its older entry is
// skipped when popped because the cell is closed by then.
void GridGraph::Push(double f, double g, uint32_t node) {
  const HeapItem it{f - kTieBias * g, node};
  ++pushed_;
  heap_.push_back(it);
  size_t i = heap_.size() - 1;
  while (i > 0) {
    size_t p = (i - 1) >> 1;
    if (!(it.key < heap_[p].key)) break;
    heap_[i] = heap_[p];
    i = p;
  }
  heap_[i] = it;
}

// The heap must not be empty. The last item fills the gap at the root, with smaller children moved
// up until it fits.
GridGraph::HeapItem GridGraph::Pop() {
  HeapItem top = heap_[0];
  HeapItem last = heap_.back();
  heap_.pop_back();
  const size_t sz = heap_.size();
  if (sz > 0) {
    size_t i = 0;
    for (;;) {
      size_t c = 2 * i + 1;
      if (c >= sz) break;
      if (c + 1 < sz && heap_[c + 1].key < heap_[c].key) ++c;
      if (!(heap_[c].key < last.key)) break;
      heap_[i] = heap_[c];
      i = c;
    }
    heap_[i] = last;
  }
  return top;
}

// By the triangle inequality, two cells are at least as far apart as their distances to a common
// landmark differ: 10 and 4 mean at least 6. The largest difference over the landmarks is the
// tightest bound.
double GridGraph::LandmarkBound(uint32_t node) const {
  const double* d = &landmarks_[static_cast<size_t>(node) * landmarkCount_];
  double h = 0;
  for (int i = 0; i < landmarkCount_; ++i) {
    const double a = d[i], b = targetLandmarks_[i];
    // Infinity means the landmark lies in another area; infinity minus infinity would be NaN.
    if (a == kInf || b == kInf) continue;
    h = std::max(h, std::fabs(a - b));
  }
  return h;
}

// Runs Dijkstra's algorithm from source: dist receives the exact cost to each cell of its area and
// stays infinite elsewhere. It uses the same marks and heap as the path searches, so it takes a
// search number as they do.
void GridGraph::Flood(uint32_t source, std::vector<double>& dist) {
  dist.assign(walk_.size(), kInf);
  if (node_.size() != walk_.size()) {
    node_.assign(walk_.size(), NodeState{0, 0, 0});
    search_ = 0;
  }
  if (++search_ >= 0x7fffffffu) {
    for (NodeState& ns : node_) ns.mark = 0;
    search_ = 1;
  }
  const uint32_t closed = 2 * search_ + 1;
  const int W = stride_;
  const uint8_t* walk = walk_.data();
  heap_.clear();
  dist[source] = 0;
  Push(0, 0, source);
  while (!heap_.empty()) {
    const uint32_t u = Pop().node;
    if (node_[u].mark == closed) continue;
    node_[u].mark = closed;
    const double du = dist[u];
    auto relax = [&](uint32_t v, double c) {
      if (node_[v].mark == closed || du + c >= dist[v]) return;
      dist[v] = du + c;
      Push(dist[v], 0, v);
    };
    const bool e = walk[u + 1], w = walk[u - 1], nn = walk[u + W], so = walk[u - W];
    if (e) relax(u + 1, 1);
    if (w) relax(u - 1, 1);
    if (nn) relax(u + W, 1);
    if (so) relax(u - W, 1);
    // The same corner rule as in the path searches; with different moves the distances would not
    // give valid bounds for them.
    if (e && nn && walk[u + W + 1]) relax(u + W + 1, kSqrt2);
    if (w && nn && walk[u + W - 1]) relax(u + W - 1, kSqrt2);
    if (e && so && walk[u - W + 1]) relax(u - W + 1, kSqrt2);
    if (w && so && walk[u - W - 1]) relax(u - W - 1, kSqrt2);
  }
}

void GridGraph::BuildLandmarks(int count) {
  landmarkCount_ = 0;
  landmarks_.clear();
  count = std::clamp(count, 0, 8);
  if (count == 0 || width_ == 0 || depth_ == 0) return;
  std::vector<uint32_t> chosen;
  const GridCell corners[4] = {{0, 0}, {width_ - 1, depth_ - 1}, {width_ - 1, 0}, {0, depth_ - 1}};
  std::vector<double> nearest(walk_.size(), kInf);  // distance to the closest landmark so far
  std::vector<std::vector<double>> dists;
  // The first four picks are the open cells nearest to the grid's corners, skipping repeats. Later
  // ones are the cells farthest from every landmark chosen so far, which spreads them out.
  for (int i = 0; i < count; ++i) {
    uint32_t pick = 0;
    bool found = false;
    if (i < 4) {
      GridCell c;
      if (NearestWalkable(CellCenter(corners[i].x, corners[i].y), c)) {
        pick = static_cast<uint32_t>(Index(c.x, c.y));
        found = std::find(chosen.begin(), chosen.end(), pick) == chosen.end();
      }
    } else {
      double best = 0;
      for (size_t n = 0; n < walk_.size(); ++n)
        if (walk_[n] && nearest[n] != kInf && nearest[n] > best) {
          best = nearest[n];
          pick = static_cast<uint32_t>(n);
          found = true;
        }
    }
    if (!found) continue;
    chosen.push_back(pick);
    Flood(pick, flood_);
    for (size_t n = 0; n < walk_.size(); ++n) nearest[n] = std::min(nearest[n], flood_[n]);
    dists.push_back(flood_);
  }
  // May be lower than count, because skipped picks add nothing.
  landmarkCount_ = static_cast<int>(dists.size());
  // Grouped by cell, so LandmarkBound reads adjacent values: with 8 landmarks, the entry at index
  // 10 owns positions 80 to 87.
  landmarks_.assign(walk_.size() * landmarkCount_, kInf);
  for (int i = 0; i < landmarkCount_; ++i)
    for (size_t n = 0; n < walk_.size(); ++n) landmarks_[n * landmarkCount_ + i] = dists[i][n];
}

// Expands cell by cell and returns the path's cost in cell steps, not world units, or -1 if there
// is none.
double GridGraph::FindPathAStar(GridCell start, GridCell goal, std::vector<GridCell>* out) {
  double result;
  if (!BeginSearch(start, goal, out, result)) return result;
  const uint32_t s = static_cast<uint32_t>(Index(start.x, start.y));
  const uint32_t t = target_;
  const uint32_t open = 2 * search_, closed = open + 1;
  const int W = stride_;
  node_[s].g = 0;
  node_[s].mark = open;
  node_[s].parent = s;
  Push(Heuristic(start.x, start.y), 0, s);
  const uint8_t* walk = walk_.data();
  while (!heap_.empty()) {
    HeapItem cur = Pop();
    const uint32_t u = cur.node;
    if (node_[u].mark == closed) continue;  // a stale entry: a better one came first
    node_[u].mark = closed;
    ++expanded_;
    // Stops when the goal is popped, not when it is first reached, since a cheaper route could
    // still be waiting in the heap.
    if (u == t) break;
    // Undoes the padding: with stride 5, index 13 gives x = 3 - 1 and y = 2 - 1, the cell (2, 1).
    const int ux = static_cast<int>(u % W) - 1, uy = static_cast<int>(u / W) - 1;
    const double gu = node_[u].g;
    auto relax = [&](uint32_t v, int vx, int vy, double cost) {
      const uint32_t mv = node_[v].mark;
      if (mv == closed) return;
      const double ng = gu + cost;
      // The stored g counts only if the mark belongs to this search; with an older mark the cell
      // is new and g is left over.
      if (mv == open && ng >= node_[v].g) return;
      node_[v].g = ng;
      node_[v].parent = u;
      node_[v].mark = open;
      double h = Heuristic(vx, vy);
      // Both values are lower bounds, so the larger one is still a lower bound and leaves fewer
      // cells to expand.
      if (landmarkCount_) h = std::max(h, LandmarkBound(v));
      Push(ng + h, ng, v);
    };
    const bool e = walk[u + 1], w = walk[u - 1], nn = walk[u + W], so = walk[u - W];
    if (e) relax(u + 1, ux + 1, uy, 1);
    if (w) relax(u - 1, ux - 1, uy, 1);
    if (nn) relax(u + W, ux, uy + 1, 1);
    if (so) relax(u - W, ux, uy - 1, 1);
    if (e && nn && walk[u + W + 1]) relax(u + W + 1, ux + 1, uy + 1, kSqrt2);
    if (w && nn && walk[u + W - 1]) relax(u + W - 1, ux - 1, uy + 1, kSqrt2);
    if (e && so && walk[u - W + 1]) relax(u - W + 1, ux + 1, uy - 1, kSqrt2);
    if (w && so && walk[u - W - 1]) relax(u - W - 1, ux - 1, uy - 1, kSqrt2);
  }
  if (node_[t].mark != closed) return -1;
  if (out) {
    // The start is its own parent, so the walk back has to stop at s explicitly.
    for (uint32_t v = t;; v = node_[v].parent) {
      out->push_back({static_cast<int>(v % W) - 1, static_cast<int>(v / W) - 1});
      if (v == s) break;
    }
    std::reverse(out->begin(), out->end());
  }
  return node_[t].g;
}

// Jump points for moves that may not cut corners. Going straight, a cell is a jump point when a
// cell beside it is open while the one beside the previous cell is blocked: that side cell can
// then only be reached well through this one. Going diagonally, a cell is a jump point when a
// straight scan from it finds one. `step` is the offset of one move, `side` the offset across it.
int GridGraph::JumpStraight(int idx, int step, int side) const {
  const uint8_t* walk = walk_.data();
  const int t = static_cast<int>(target_);
  for (;;) {
    // The blocked border ends every scan that finds nothing.
    if (!walk[idx]) return -1;
    if (idx == t) return idx;
    // Moving east, step is 1 and side is the stride: (x, y) is a jump point if (x, y + 1) is open
    // and (x - 1, y + 1) is blocked, since the diagonal into that side cell would cut the corner.
    if ((walk[idx + side] && !walk[idx + side - step]) || (walk[idx - side] && !walk[idx - side - step])) return idx;
    idx += step;
  }
}

int GridGraph::JumpDiagonal(int idx, int dx, int dy) const {
  const uint8_t* walk = walk_.data();
  const int t = static_cast<int>(target_);
  const int W = stride_, dv = dy * W;
  for (;;) {
    if (!walk[idx]) return -1;
    if (idx == t) return idx;
    // Only the turning cell is returned; the straight jump points found from it are looked up
    // again when it is expanded.
    if (JumpStraight(idx + dx, dx, W) >= 0 || JumpStraight(idx + dv, dv, 1) >= 0) return idx;
    // The corner rule for the next diagonal step. The first step into idx is checked by the
    // caller.
    if (!walk[idx + dx] || !walk[idx + dv]) return -1;
    idx += dx + dv;
  }
}

double GridGraph::FindPath(GridCell start, GridCell goal, std::vector<GridCell>* out) {
  if (landmarkCount_) return FindPathAStar(start, goal, out);
  double result;
  if (!BeginSearch(start, goal, out, result)) return result;
  const uint32_t s = static_cast<uint32_t>(Index(start.x, start.y));
  const uint32_t t = target_;
  const uint32_t open = 2 * search_, closed = open + 1;
  const int W = stride_;
  const uint8_t* walk = walk_.data();
  node_[s].g = 0;
  node_[s].mark = open;
  node_[s].parent = s;
  Push(Heuristic(start.x, start.y), 0, s);
  while (!heap_.empty()) {
    HeapItem cur = Pop();
    const uint32_t u = cur.node;
    if (node_[u].mark == closed) continue;
    node_[u].mark = closed;
    ++expanded_;
    if (u == t) break;
    const int ux = static_cast<int>(u % W) - 1, uy = static_cast<int>(u / W) - 1;
    const double gu = node_[u].g;
    auto add = [&](int j) {
      if (j < 0) return;
      const uint32_t v = static_cast<uint32_t>(j);
      const uint32_t mv = node_[v].mark;
      if (mv == closed) return;
      const int vx = j % W - 1, vy = j / W - 1;
      const int ax = std::abs(vx - ux), ay = std::abs(vy - uy);
      // A jump runs along one line, so one term is zero: 4 cells diagonally cost 0 + 4 times the
      // square root of 2, and 4 straight cells cost 4 + 0.
      const double ng = gu + (std::max(ax, ay) - std::min(ax, ay)) + kSqrt2 * std::min(ax, ay);
      if (mv == open && ng >= node_[v].g) return;
      node_[v].g = ng;
      node_[v].parent = u;
      node_[v].mark = open;
      Push(ng + Heuristic(vx, vy), ng, v);
    };
    auto straight = [&](int dx, int dy) {
      if (dx) add(JumpStraight(static_cast<int>(u) + dx, dx, W));
      else add(JumpStraight(static_cast<int>(u) + dy * W, dy * W, 1));
    };
    auto diagonal = [&](int dx, int dy) {
      // JumpDiagonal begins at the cell after the first step, so that step's corner rule is
      // checked here.
      if (walk[u + dx] && walk[u + dy * W]) add(JumpDiagonal(static_cast<int>(u) + dx + dy * W, dx, dy));
    };
    // The start has no direction of arrival, so all eight directions are tried.
    if (u == s) {
      for (int d : {-1, 1}) {
        straight(d, 0);
        straight(0, d);
      }
      for (int dx : {-1, 1})
        for (int dy : {-1, 1}) diagonal(dx, dy);
      continue;
    }
    const int px = static_cast<int>(node_[u].parent % W) - 1, py = static_cast<int>(node_[u].parent / W) - 1;
    // The signs give the direction of arrival: from parent (2, 1) to (6, 5) both are 1.
    const int dx = (ux > px) - (ux < px), dy = (uy > py) - (uy < py);
    // After a diagonal arrival only that diagonal and its two straight parts go on; the other
    // neighbours can be reached as cheaply without passing through this cell.
    if (dx && dy) {
      straight(dx, 0);
      straight(0, dy);
      diagonal(dx, dy);
    } else if (dx) {
      // After a straight arrival both sides are tried too, because without corner cutting a turn
      // around a wall begins at the cell just past its end. Only the ways back are left out.
      straight(dx, 0);
      straight(0, 1);
      straight(0, -1);
      diagonal(dx, 1);
      diagonal(dx, -1);
    } else {
      straight(0, dy);
      straight(1, 0);
      straight(-1, 0);
      diagonal(1, dy);
      diagonal(-1, dy);
    }
  }
  if (node_[t].mark != closed) return -1;
  if (out) {
    // Jump points lie on straight or diagonal lines from their parents: fill in the cells between.
    for (uint32_t v = t;; v = node_[v].parent) {
      out->push_back({static_cast<int>(v % W) - 1, static_cast<int>(v / W) - 1});
      if (v == s) break;
    }
    std::reverse(out->begin(), out->end());
    std::vector<GridCell>& o = *out;
    std::vector<GridCell>& tmp = jumps_;
    // Hands the jump points to jumps_ without copying; the caller's vector takes over the old
    // buffer, which is cleared before it is refilled.
    tmp.swap(o);
    o.clear();
    o.push_back(tmp[0]);
    for (size_t i = 1; i < tmp.size(); ++i) {
      GridCell c = tmp[i - 1];
      const GridCell e = tmp[i];
      const int sx = (e.x > c.x) - (e.x < c.x), sy = (e.y > c.y) - (e.y < c.y);
      // Adds the cells after the previous jump point up to and including this one: from (1, 1) to
      // (4, 1) it appends (2, 1), (3, 1) and (4, 1), so no cell appears twice.
      while (!(c == e)) {
        c.x += sx;
        c.y += sy;
        o.push_back(c);
      }
    }
  }
  return node_[t].g;
}
