/*
 * Reads the game values, the map catalogue and the map files, and hands out content only when no
 * check failed. Each map passes two stages: ParseInto reads it field by field, and CheckMap judges
 * the layout as a whole, only if the first stage found nothing. Load then compares the catalogue
 * with the maps it read and leaves the tutorial for last. Failures are appended to the caller's
 * list, and a step recognises its own by the length the list had before it began.
 */
#include "game/data/ContentLoader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/platform/Files.h"
#include "engine/platform/JsonReader.h"
#include "engine/render/Sprite.h"
#include "game/data/TutorialLoader.h"

// A value outside the enum is named like a coin.
const char* ItemKindName(ItemKind k) {
  switch (k) {
    case ItemKind::Coin: return "coin";
    case ItemKind::Melee: return "melee";
    case ItemKind::Gun: return "gun";
    case ItemKind::Cart: return "cart";
    case ItemKind::Hide: return "hide";
  }
  return "coin";
}


// ---------------------------------------------------------------- walk grid

namespace {
// Every float that becomes a cell index is clamped first: a cast of a value beyond int is undefined.
int CellOf(float v, int lo, int hi) {
  // Callers round first, so the final cast only drops a zero fraction. With limits 0 and 19, -3
  // gives 0, 7 gives 7 and 25 gives 19.
  if (!(v >= static_cast<float>(lo))) return lo;  // also NaN
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int>(v);
}
constexpr int kMaxCellIndex = 1 << 20;
}  // namespace

// Blocks each cell whose centre lies within a wall grown by `clearance` on all sides, so a
// character of that radius can stand on the centre of an open cell without touching a wall.
WalkGrid::WalkGrid(const MapFile& m, float clearance) {
  // A cell size that is not positive is replaced, since it divides everything below.
  const float cell = m.cellSize > 0 ? m.cellSize : 0.5f;
  graph_.nodeSize = cell;
  // Sides are rounded up so the far edge is covered: a width of 10.2 with cells of 0.5 gives 21
  // columns, the last one reaching past the map.
  graph_.Resize(CellOf(std::ceil(m.size.x / cell), 1, kMaxCellIndex), CellOf(std::ceil(m.size.y / cell), 1, kMaxCellIndex));
  const int w = graph_.width(), d = graph_.depth();
  for (const WallData& wall : m.walls) {
    const RectData& r = wall.rect;
    // Only the cells whose centres the grown rectangle can cover.
    int x0 = CellOf(std::floor((r.x - clearance) / cell), 0, w - 1);
    int y0 = CellOf(std::floor((r.y - clearance) / cell), 0, d - 1);
    int x1 = CellOf(std::ceil((r.x + r.w + clearance) / cell), 0, w - 1);
    int y1 = CellOf(std::ceil((r.y + r.h + clearance) / cell), 0, d - 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // For a wall from x 2 to 3 with clearance 0.3 and cells of 0.5, the loop visits columns 3
        // to 7. The centres 1.75, 2.25, 2.75 and 3.25 lie between 1.7 and 3.3 and are blocked;
        // 3.75 stays open.
        Vector2 c{(x + 0.5f) * cell, (y + 0.5f) * cell};
        if (c.x > r.x - clearance && c.x < r.x + r.w + clearance && c.y > r.y - clearance && c.y < r.y + r.h + clearance)
          graph_.SetWalkable(x, y, false);
      }
  }
}

// A point outside the grid counts as not walkable.
bool WalkGrid::Walkable(Vector2 p) const {
  GridCell c;
  return graph_.WorldToCell(p, c) && graph_.Walkable(c.x, c.y);
}

// Remembers the number of the connected area holding the start, which Reached then compares with a
// point's own. It must run before Reached is asked. A start outside the grid stores -1, and then
// no point counts as reached.
void WalkGrid::FloodFrom(Vector2 from) {
  GridCell c;
  area_ = graph_.WorldToCell(from, c) ? graph_.Area(c.x, c.y) : -1;
}

bool WalkGrid::Reached(Vector2 p) const {
  GridCell c;
  return area_ >= 0 && graph_.WorldToCell(p, c) && graph_.Area(c.x, c.y) == area_;
}

// Works in double and caps the result, because casting a larger value to an integer is undefined.
// A side that is zero, negative or NaN gives 0. A map of 200 by 200 with cells of 0.5 gives 400 x
// 400 = 160000.
long long ContentLoader::CellCount(Vector2 size, float cellSize) {
  if (!(cellSize > 0) || !(size.x > 0) || !(size.y > 0)) return 0;
  double w = std::ceil(static_cast<double>(size.x) / cellSize), d = std::ceil(static_cast<double>(size.y) / cellSize);
  double n = w * d;
  return n >= 9e18 ? static_cast<long long>(9e18) : static_cast<long long>(n);
}

// ---------------------------------------------------------------- field reader

namespace {

std::string Print(double v) { return JsonReader::Print(v); }

// Coordinates are floats: a number beyond that range is reported as written while it is still a
// double (a cast would be undefined). Smaller ones are checked against the map itself.
constexpr double kCoordLimit = 1e38;

Vector2 ToVector(const double n[2]) { return {static_cast<float>(n[0]), static_cast<float>(n[1])}; }

// `out` is written only after a successful read, so a default the caller put there survives.
bool Vec(const JsonReader& r, const char* key, Vector2& out, bool required = false) {
  double n[2];
  if (!r.Vector(key, n, 2, kCoordLimit, "[x, y]", required)) return false;
  out = ToVector(n);
  return true;
}

// For elements of a list: one that cannot be read yields `fallback`, so the caller can go on and
// collect further errors.
Vector2 VecOf(const JsonReader& r, const Json& v, const std::string& field, Vector2 fallback) {
  double n[2];
  return r.VectorOf(v, field, n, 2, kCoordLimit, "[x, y]") ? ToVector(n) : fallback;
}

// The key is required. A rectangle that fails is still returned, but the recorded error keeps the
// map from being used. The negated tests also catch NaN.
RectData Rect(const JsonReader& r, const char* key) {
  RectData out;
  double n[4];
  if (!r.Vector(key, n, 4, kCoordLimit, "[x, y, width, height]", true)) return out;
  out = {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]), static_cast<float>(n[3])};
  if (!(out.w > 0) || !(out.h > 0)) r.Fail(key, "width and height must be positive");
  return out;
}

std::string At(Vector2 p) { return "(" + Print(p.x) + ", " + Print(p.y) + ")"; }

// After a failure the coin kind lets the rest of the item be read and checked. A gun is a known
// kind, but a map file cannot place one.
ItemKind ParseItemKind(const JsonReader& r, const std::string& s) {
  if (s == "coin") return ItemKind::Coin;
  if (s == "melee") return ItemKind::Melee;
  if (s == "cart") return ItemKind::Cart;
  if (s == "hide") return ItemKind::Hide;
  r.Fail("kind", "must be coin, melee, cart or hide (not '" + s + "')");
  return ItemKind::Coin;
}

TypeBoss ParseTypeBoss(const JsonReader& r, const std::string& s) {
  if (auto t = TypeBossFromName(s)) return *t;
  r.Fail("kind", "must be " + TypeBossNameList() + " (not '" + s + "')");
  return TypeBoss::FROG;
}

// Reads "item N", "hide N" (N-th hiding spot), "boss N", "point N" or "receiver"; whether N names
// something is checked with the whole map.
void ParseTarget(const JsonReader& e, TutorialTarget& tt) {
  // "item 12" matches the prefix of five characters, leaves the digits "12" and becomes kind Item
  // with index 12.
  const std::string& t = tt.target;
  if (t == "receiver") {
    tt.kind = TargetKind::Receiver;
    return;
  }
  static const std::pair<const char*, TargetKind> kinds[] = {
      {"item ", TargetKind::Item}, {"hide ", TargetKind::Hide}, {"boss ", TargetKind::Boss}, {"point ", TargetKind::Point}};
  for (auto& [prefix, kind] : kinds) {
    size_t len = std::strlen(prefix);
    if (t.rfind(prefix, 0) != 0 || t.size() <= len) continue;
    const char* first = t.data() + len;
    const char* last = t.data() + t.size();
    // Digits only, so "item -1" and "item 2b" leave the loop and end at the general message below.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) break;
    size_t n = 0;
    auto [ptr, ec] = std::from_chars(first, last, n);
    // Digits that overflow are well formed, so they get a message of their own.
    if (ec == std::errc::result_out_of_range) {
      e.Fail("target", "'" + t + "': the number is too large to name anything on a map");
      return;
    }
    if (ec != std::errc() || ptr != last) break;
    tt.kind = kind;
    tt.index = n;
    return;
  }
  e.Fail("target", "'" + t + "' names nothing on this map (item N, hide N, boss N, point N or receiver)");
}

// Reads the whole document without stopping at the first bad field, so one run reports as many
// mistakes as possible. Fields that fail keep their defaults, which is harmless because MapOf
// drops a map with errors.
void ParseInto(const Json& root, MapFile& m, std::vector<ContentError>& errs) {
  JsonErrors sink(errs);
  JsonReader r(root, m.file, sink);
  if (!root.is_object()) {
    r.Fail("(top level)", "must be an object");
    return;
  }
  r.OnlyKeys({"name", "size", "cellSize", "dark", "floor", "border", "player", "walls", "receiver", "items",
              "bosses", "fireworks", "tutorial"});
  r.Text("name", m.name);
  Vec(r, "size", m.size, true);
  if (m.size.x < 2 || m.size.y < 2 || m.size.x > 200 || m.size.y > 200) r.Fail("size", "must be between 2 and 200 on each side");
  r.Number("cellSize", m.cellSize, 0.1, 2);
  // Size and cell size can each be within range and still multiply to a huge grid, 200 by 200 at
  // 0.1 being 4000000 cells, so the product has its own limit.
  if (long long cells = ContentLoader::CellCount(m.size, m.cellSize); cells > ContentLoader::kMaxCells)
    r.Fail("cellSize", "the map would have " + std::to_string(cells) + " path-finding cells; at most " +
                           std::to_string(ContentLoader::kMaxCells) + " (a larger cell or a smaller map)");
  r.Bool("dark", m.dark);
  r.Text("floor", m.floor);
  r.Text("border", m.border);
  Vec(r, "player", m.player, true);
  if (const Json* walls = r.Array("walls", ContentLoader::kMaxWalls, true)) {
    for (size_t i = 0; i < walls->size(); ++i) {
      JsonReader w = r.Child((*walls)[i], "walls[" + std::to_string(i) + "]");
      w.OnlyKeys({"rect", "sprite"});
      WallData wd;
      wd.rect = Rect(w, "rect");
      w.Text("sprite", wd.sprite);
      m.walls.push_back(wd);
    }
  }
  if (const Json* receiver = r.Find("receiver")) {
    JsonReader rc = r.Child(*receiver, "receiver");
    rc.OnlyKeys({"rect", "drop"});
    m.receiver = Rect(rc, "rect");
    // The drop point is required; the centre only stands in when it cannot be read.
    m.receiverDrop = m.receiver.Center();
    Vec(rc, "drop", m.receiverDrop, true);
  } else {
    r.Fail("receiver", "missing");
  }
  if (const Json* items = r.Array("items", ContentLoader::kMaxItems, true)) {
    for (size_t i = 0; i < items->size(); ++i) {
      JsonReader it = r.Child((*items)[i], "items[" + std::to_string(i) + "]");
      it.OnlyKeys({"kind", "type", "pos", "coin", "durability", "damage", "slots", "sprite"});
      ItemData d;
      std::string kind = "coin";
      // The kind comes first, because the defaults, the required fields and the checks below
      // depend on it.
      it.Text("kind", kind, true);
      d.kind = ParseItemKind(it, kind);
      it.Integer("type", d.type, 0, 1000, true);
      Vec(it, "pos", d.pos, true);
      // Only loot has to state its worth; other kinds may leave it out.
      it.Integer("coin", d.coin, 0, 1000000, d.kind == ItemKind::Coin);
      // Defaults are set before each read, which leaves them alone when the key is absent. A melee
      // weapon thus gets durability 3 and damage 1, a cart 3 slots and a hiding spot 4.
      d.durability = d.kind == ItemKind::Melee ? 3 : 0;
      it.Integer("durability", d.durability, 0, 1000);
      d.damage = d.kind == ItemKind::Melee ? 1 : 0;
      it.Integer("damage", d.damage, 0, 1000);
      d.slots = d.kind == ItemKind::Cart ? 3 : d.kind == ItemKind::Hide ? 4 : 0;
      it.Integer("slots", d.slots, 0, 16);
      it.Text("sprite", d.sprite);
      // The range above admits 0 for the other kinds, so loot needs this further test.
      if (d.kind == ItemKind::Coin && d.coin <= 0) it.Fail("coin", "loot must be worth at least 1 coin");
      if (d.kind == ItemKind::Melee && d.type != 22 && d.type != 23) it.Fail("type", "a weapon is type 22 (pan) or 23 (chicken)");
      if (d.kind == ItemKind::Cart && d.slots != 3) it.Fail("slots", "a cart has exactly 3 slots");
      if (d.kind == ItemKind::Hide && d.slots < 4) it.Fail("slots", "a hiding spot needs at least 4 slots (a cart and three loot)");
      m.items.push_back(d);
    }
  }
  if (const Json* bosses = r.Array("bosses", ContentLoader::kMaxBosses)) {
    for (size_t i = 0; i < bosses->size(); ++i) {
      JsonReader b = r.Child((*bosses)[i], "bosses[" + std::to_string(i) + "]");
      b.OnlyKeys({"kind", "pos", "patrol", "health", "speedPatrol", "speedChase", "damage", "coinDie", "timeIdle",
                  "timeChase", "timeRunAttack", "timeDelayChase", "workRange", "attackRange", "workTimer",
                  "workCountdown", "attackTimer", "attackCountdown", "nameEventAttack", "distanceWait"});
      BossData d;
      std::string kind = "frog";
      b.Text("kind", kind, true);
      d.kind = ParseTypeBoss(b, kind);
      Vec(b, "pos", d.pos, true);
      if (const Json* pts = b.Array("patrol", ContentLoader::kMaxPatrolPoints, true)) {
        // An unreadable point is replaced by the boss's own position, which is why "pos" is read
        // earlier. The list keeps as many entries as the document.
        for (size_t k = 0; k < pts->size(); ++k) d.patrol.push_back(VecOf(b, (*pts)[k], "patrol[" + std::to_string(k) + "]", d.pos));
        if (pts->empty()) b.Fail("patrol", "needs at least one point");
      }
      // These numbers are optional, and a boss that leaves one out keeps the default of BossData.
      b.Number("health", d.health, 0.1, 1000);
      b.Number("speedPatrol", d.speedPatrol, 0.1, 20);
      b.Number("speedChase", d.speedChase, 0.1, 20);
      b.Number("damage", d.damage, 0, 1000);
      b.Integer("coinDie", d.coinDie, 0, 1000000);
      b.Number("timeIdle", d.timeIdle, 0, 60);
      b.Number("timeChase", d.timeChase, 0, 120);
      b.Number("timeRunAttack", d.timeRunAttack, 0.05, 10);
      b.Number("timeDelayChase", d.timeDelayChase, 0, 60);
      b.Number("workRange", d.workRange, 0.1, 50);
      b.Number("attackRange", d.attackRange, 0.1, 50);
      // No countdown unless named: one countdown limits the stays of every collider in a range
      // together, and the player's pick-up range would take the turns the player's body needs.
      b.Text("workTimer", d.workTimer);
      b.Number("workCountdown", d.workCountdown, 0, 10);
      b.Text("attackTimer", d.attackTimer);
      b.Number("attackCountdown", d.attackCountdown, 0, 10);
      b.Text("nameEventAttack", d.nameEventAttack);
      b.Number("distanceWait", d.distanceWait, 0, 50);
      // Compared after both were read, so a file that sets only one of the ranges is held against
      // the default of the other.
      if (d.attackRange > d.workRange) b.Fail("attackRange", "must not be larger than workRange");
      m.bosses.push_back(d);
    }
  }
  // The fireworks start from the receiver's centre unless the map names a place, so the receiver
  // has to be read before.
  m.fireworks = m.receiver.Center();
  Vec(r, "fireworks", m.fireworks);
  if (const Json* tutorial = r.Find("tutorial")) {
    // The key's presence alone makes this a tutorial map, even if its contents then fail.
    m.hasTutorial = true;
    JsonReader t = r.Child(*tutorial, "tutorial");
    t.OnlyKeys({"arrow", "points", "targets"});
    // The arrow starts at the player unless the map places it, so the player's position must be
    // known by now.
    m.tutorialArrow = m.player;
    Vec(t, "arrow", m.tutorialArrow);
    if (const Json* pts = t.Array("points", ContentLoader::kMaxTutorialPoints))
      for (size_t k = 0; k < pts->size(); ++k) m.tutorialPoints.push_back(VecOf(t, (*pts)[k], "points[" + std::to_string(k) + "]", m.player));
    if (const Json* ts = t.Array("targets", ContentLoader::kMaxTutorialTargets, true)) {
      for (size_t k = 0; k < ts->size(); ++k) {
        JsonReader e = t.Child((*ts)[k], "targets[" + std::to_string(k) + "]");
        e.OnlyKeys({"step", "target", "offset"});
        TutorialTarget tt;
        e.Integer("step", tt.step, 0, 1000, true);
        // The target is taken apart only when its text was read, so a missing one is not reported
        // a second time as naming nothing.
        if (e.Text("target", tt.target, true)) ParseTarget(e, tt);
        e.Number("offset", tt.offset, 0.05, 20);
        m.tutorialTargets.push_back(tt);
      }
    }
  }
}

// The number of things a target of this kind can name; valid indices run from 0 to one less.
// Hiding spots are counted among themselves: in coin, hide, cart, hide there are two, so "hide 1"
// is valid and "hide 2" is not.
size_t TargetCount(const MapFile& m, TargetKind kind) {
  switch (kind) {
    case TargetKind::Receiver: return 1;
    case TargetKind::Item: return m.items.size();
    case TargetKind::Boss: return m.bosses.size();
    case TargetKind::Point: return m.tutorialPoints.size();
    case TargetKind::Hide:
      return static_cast<size_t>(std::count_if(m.items.begin(), m.items.end(), [](const ItemData& i) { return i.kind == ItemKind::Hide; }));
  }
  return 0;
}

std::string RectText(const RectData& r) {
  return "[" + Print(r.x) + ", " + Print(r.y) + ", " + Print(r.w) + ", " + Print(r.h) + "]";
}

// Walls and the receiver lie wholly on the floor; a rectangle larger than the map is named as such.
bool RectOnMap(const MapFile& m, const RectData& r, const std::string& field, std::vector<ContentError>& errs) {
  // The tolerance absorbs float rounding: on a map 10 wide, a wall ending at 10.00005 passes and
  // one ending at 10.001 does not.
  const float eps = 1e-4f;
  const std::string map = Print(m.size.x) + " x " + Print(m.size.y);
  // Size is tested before position, so a rectangle that could fit nowhere gets this one message
  // instead of advice to move it.
  if (r.w > m.size.x + eps || r.h > m.size.y + eps) {
    errs.push_back({m.file, field, RectText(r) + " is larger than the map (" + map + ")"});
    return false;
  }
  if (r.x < -eps || r.y < -eps || r.x + r.w > m.size.x + eps || r.y + r.h > m.size.y + eps) {
    errs.push_back({m.file, field, RectText(r) + " is off the map (it must lie within 0..." + Print(m.size.x) + " by 0..." +
                                       Print(m.size.y) + ")"});
    return false;
  }
  return true;
}

// Checks what single fields cannot show: pictures, geometry, reachability, timer names and
// tutorial targets. It also adds the border walls to the map, so it must run exactly once per map;
// a second run would meet them as walls off the map.
void CheckMap(MapFile& m, std::vector<ContentError>& errs) {
  auto fail = [&](const std::string& field, const std::string& why) { errs.push_back({m.file, field, why}); };
  // A misspelt picture would only show as a magenta square in play.
  auto sprite = [&](const std::string& field, const std::string& name) {
    if (!name.empty() && !Sprites::IsRecipe(name)) fail(field, "no sprite recipe named '" + name + "'");
  };
  sprite("floor", m.floor);
  sprite("border", m.border);
  for (size_t i = 0; i < m.walls.size(); ++i) sprite("walls[" + std::to_string(i) + "].sprite", m.walls[i].sprite);
  for (size_t i = 0; i < m.items.size(); ++i) sprite("items[" + std::to_string(i) + "].sprite", m.items[i].sprite);
  RectData bounds{0, 0, m.size.x, m.size.y};
  // Geometry first: the grids below are laid from it, and a wall far off the map would make a
  // physics body no world can hold.
  bool onMap = RectOnMap(m, m.receiver, "receiver.rect", errs);
  // The &= keeps calling RectOnMap after a failure, so each misplaced wall is reported.
  for (size_t i = 0; i < m.walls.size(); ++i) onMap &= RectOnMap(m, m.walls[i].rect, "walls[" + std::to_string(i) + "].rect", errs);
  if (!onMap) return;
  // The edge of the map is walled in by the loader, so no layout can let a character walk off it.
  const float t = 0.5f;
  // The strips lie outside the floor, so they are added after the geometry check, which would
  // refuse them, and before the grids, which must know them. On a map of 10 by 8 they are [-0.5,
  // -0.5, 11, 0.5], [-0.5, 8, 11, 0.5], [-0.5, 0, 0.5, 8] and [10, 0, 0.5, 8]; the long ones close
  // the corners.
  m.walls.push_back({{-t, -t, m.size.x + 2 * t, t}, m.border, true});
  m.walls.push_back({{-t, m.size.y, m.size.x + 2 * t, t}, m.border, true});
  m.walls.push_back({{-t, 0, t, m.size.y}, m.border, true});
  m.walls.push_back({{m.size.x, 0, t, m.size.y}, m.border, true});

  // This grid answers for characters: cells closer to a wall or the border than the clearance are
  // blocked.
  WalkGrid grid(m, ContentLoader::kClearance);
  auto inside = [&](Vector2 p) { return bounds.Contains(p); };
  if (!inside(m.player)) fail("player", "outside the map " + At(m.player));
  else if (!grid.Walkable(m.player)) fail("player", "starts inside a wall " + At(m.player));
  grid.FloodFrom(m.player);
  // Gives one message per position, the most basic reason first. Both the flood from the player's
  // start and the grid above must be ready before it is used.
  auto reachable = [&](const std::string& field, Vector2 p) {
    if (!inside(p)) fail(field, "outside the map " + At(p));
    else if (!grid.Walkable(p)) fail(field, "on a blocked cell " + At(p));
    else if (!grid.Reached(p)) fail(field, "cannot be reached from the player's start " + At(p));
  };
  // Loot can sit close to a wall: check the cell the item is in, without the character's clearance.
  WalkGrid loose(m, 0.f);
  loose.FloodFrom(m.player);
  for (size_t i = 0; i < m.items.size(); ++i) {
    Vector2 p = m.items[i].pos;
    std::string f = "items[" + std::to_string(i) + "].pos";
    if (!inside(p)) fail(f, "outside the map " + At(p));
    else if (!loose.Reached(p)) fail(f, "cannot be reached from the player's start " + At(p));
  }
  if (!inside(m.fireworks)) fail("fireworks", "outside the map " + At(m.fireworks));
  if (m.hasTutorial && !inside(m.tutorialArrow)) fail("tutorial.arrow", "outside the map " + At(m.tutorialArrow));
  if (!m.receiver.Contains(m.receiverDrop)) fail("receiver.drop", "must lie inside the receiver's rect " + At(m.receiverDrop));
  {
    // Some cell touching the receiver must be reachable, or nothing can ever be sold.
    bool any = false;
    // Samples the receiver and a band of 0.75 around it at half a cell's distance, so no cell in
    // between is skipped, and stops at the first hit. For a receiver 2 wide and cells of 0.5 that
    // is 15 samples a row. The range check on cellSize keeps the step above 0, without which the
    // loops would not end.
    for (float y = m.receiver.y - 0.75f; y <= m.receiver.y + m.receiver.h + 0.75f && !any; y += m.cellSize / 2)
      for (float x = m.receiver.x - 0.75f; x <= m.receiver.x + m.receiver.w + 0.75f && !any; x += m.cellSize / 2)
        any = loose.Reached({x, y});
    if (!any) fail("receiver.rect", "cannot be reached from the player's start");
  }
  std::map<std::string, std::string> timerOwners;
  // Collects the names over all bosses and both of their ranges. TimeManager knows a countdown by
  // its name alone, so two relays sharing one would overwrite each other's remaining time. An
  // empty name means no countdown and may repeat.
  auto timer = [&](const std::string& name, const std::string& field) {
    if (name.empty()) return;
    // A failed emplace leaves the first owner in place, and the message can name it.
    auto [it, fresh] = timerOwners.emplace(name, field);
    if (!fresh) fail(field, "timer name '" + name + "' is already used by " + it->second + "; each relay needs its own");
  };
  for (size_t i = 0; i < m.bosses.size(); ++i) {
    const BossData& b = m.bosses[i];
    std::string f = "bosses[" + std::to_string(i) + "]";
    reachable(f + ".pos", b.pos);
    for (size_t k = 0; k < b.patrol.size(); ++k) reachable(f + ".patrol[" + std::to_string(k) + "]", b.patrol[k]);
    timer(b.workTimer, f + ".workTimer");
    timer(b.attackTimer, f + ".attackTimer");
    if (b.workTimer == "OnClick" || b.attackTimer == "OnClick") fail(f, "timer name 'OnClick' belongs to the action button");
  }
  for (size_t k = 0; k < m.tutorialPoints.size(); ++k) reachable("tutorial.points[" + std::to_string(k) + "]", m.tutorialPoints[k]);
  std::set<int> steps;
  for (size_t k = 0; k < m.tutorialTargets.size(); ++k) {
    const TutorialTarget& tt = m.tutorialTargets[k];
    std::string f = "tutorial.targets[" + std::to_string(k) + "]";
    // Indices count from 0, so "item 3" is refused on a map with three items.
    if (tt.index >= TargetCount(m, tt.kind)) fail(f + ".target", "'" + tt.target + "' names nothing on this map");
    // A step may have a single target, whichever was listed first.
    if (!steps.insert(tt.step).second) fail(f + ".step", "step " + std::to_string(tt.step) + " has a target already");
  }
}

}  // namespace

namespace {
// The map in a parsed document, or nothing when it or its checks failed.
std::optional<MapFile> MapOf(const std::optional<Json>& j, const std::string& file, std::vector<ContentError>& errors, size_t before) {
  // The parser has already put its reason on the list.
  if (!j) return std::nullopt;
  MapFile m;
  m.file = file;
  ParseInto(*j, m, errors);
  // `before` was taken ahead of parsing, so only this map's errors count. Laying grids from
  // half-read fields would add misleading messages about places that are fine.
  if (errors.size() == before) CheckMap(m, errors);
  if (errors.size() != before) return std::nullopt;
  return m;
}
}  // namespace

std::optional<MapFile> ContentLoader::ParseMap(const std::string& text, const std::string& file,
                                               std::vector<ContentError>& errors) {
  // Taken before the parse, so that syntax errors count as this map's own.
  const size_t before = errors.size();
  JsonErrors sink(errors);
  return MapOf(JsonReader::Parse(text, file, sink), file, errors, before);
}

// Same path as ParseMap, but the text comes from a file and is held to the size limit.
std::optional<MapFile> ContentLoader::LoadMap(const std::string& path, std::vector<ContentError>& errors) {
  const size_t before = errors.size();
  JsonErrors sink(errors);
  return MapOf(JsonReader::LoadFile(path, kMaxFileBytes, sink), path, errors, before);
}

// Compares the catalogue with the maps already read and changes neither. The first loop checks
// each entry by itself, the second weighs its coin target against the map's contents.
void ContentLoader::CheckCatalogue(const GameContent& c, const std::string& file, std::vector<ContentError>& errors) {
  // The record unlocks maps by position and the home screen looks them up by 0..n-1, so entry i
  // must be map i: any other order leaves a map that can never be opened.
  for (size_t i = 0; i < c.catalogue.size(); ++i) {
    const CatalogueEntry& e = c.catalogue[i];
    std::string f = "maps[" + std::to_string(i) + "]";
    if (e.idMap != static_cast<int>(i))
      errors.push_back({file, f + ".idMap", "is " + std::to_string(e.idMap) + "; entry " + std::to_string(i) + " must be map " +
                                                std::to_string(i) + " (the catalogue lists maps in id order from 0, without gaps)"});
    // An entry marked as coming soon needs neither a map file nor a coin target.
    if (!e.mapComingSoon && !c.maps.count(e.templ))
      errors.push_back({file, f + ".template", "no map file for template '" + e.templ + "'"});
    if (!e.mapComingSoon && e.coinNeed <= 0) errors.push_back({file, f + ".coinNeed", "a playable map needs a coin target above 0"});
  }
  if (!c.catalogue.empty() && c.catalogue[0].mapComingSoon)
    errors.push_back({file, "maps", "map 0 is the first map and cannot be coming soon"});
  if (c.catalogue.empty()) errors.push_back({file, "maps", "the catalogue is empty"});
  // The coin target must be reachable with what the map holds.
  for (size_t i = 0; i < c.catalogue.size(); ++i) {
    const CatalogueEntry& e = c.catalogue[i];
    auto it = c.maps.find(e.templ);
    // Entries without a map were dealt with above and have no loot to add up.
    if (e.mapComingSoon || it == c.maps.end()) continue;
    long long loot = 0;
    // Coins on the floor and the coins bosses leave count together: three coins of 50 and a boss
    // worth 30 make 180, so a target of 180 passes and 181 is refused.
    for (auto& item : it->second.items) loot += item.kind == ItemKind::Coin ? item.coin : 0;
    for (auto& b : it->second.bosses) loot += b.coinDie;
    if (loot < e.coinNeed)
      errors.push_back({file, "maps[" + std::to_string(i) + "].coinNeed",
                        "target " + std::to_string(e.coinNeed) + " is more than the map's loot (" + std::to_string(loot) + ")"});
  }
}

namespace {
// Keys left out keep the defaults in `c`. A failure does not stop Load from reading the catalogue,
// so mistakes in both files show up together.
void LoadGameValues(const std::string& gameFile, GameContent& c, std::vector<ContentError>& errors) {
  JsonErrors sink(errors);
  auto j = JsonReader::LoadFile(gameFile, ContentLoader::kMaxFileBytes, sink);
  if (!j) return;
  JsonReader r(*j, gameFile, sink);
  if (!j->is_object()) {
    r.Fail("(top level)", "must be an object");
    return;
  }
  r.OnlyKeys({"countRevive", "light", "boosters"});
  r.Integer("countRevive", c.countRevive, 0, 10);
  if (const Json* light = r.Find("light")) {
    JsonReader l = r.Child(*light, "light");
    l.OnlyKeys({"minRadiusLightIn", "minRadiusLightOut", "minintensity"});
    // The light block may be absent, but once present it must give all three values.
    l.Number("minRadiusLightIn", c.light.minRadiusLightIn, 0, 50, true);
    l.Number("minRadiusLightOut", c.light.minRadiusLightOut, 0, 50, true);
    l.Number("minintensity", c.light.minintensity, 0, 10, true);
    if (c.light.minRadiusLightOut < c.light.minRadiusLightIn) l.Fail("minRadiusLightOut", "must not be smaller than minRadiusLightIn");
  }
  if (const Json* boosters = r.Find("boosters")) {
    JsonReader b = r.Child(*boosters, "boosters");
    b.OnlyKeys({"priceSpeed", "priceShield"});
    b.Integer("priceSpeed", c.boosters.priceSpeed, 0, 1000000);
    b.Integer("priceShield", c.boosters.priceShield, 0, 1000000);
  }
}
}  // namespace

// Fills `c` step by step and returns it only when the error list has not grown. Errors that were
// on the list before the call do not count.
std::optional<GameContent> ContentLoader::Load(const std::string& dataDir, std::vector<ContentError>& errors) {
  GameContent c;
  size_t before = errors.size();
  LoadGameValues(Files::Join(dataDir, "game.json"), c, errors);
  const std::string catFile = Files::Join(dataDir, "maps.json");
  JsonErrors sink(errors);
  auto j = JsonReader::LoadFile(catFile, kMaxFileBytes, sink);
  if (!j) return std::nullopt;
  JsonReader top(*j, catFile, sink);
  if (!j->is_object()) {
    top.Fail("(top level)", "must be an object");
    return std::nullopt;
  }
  top.OnlyKeys({"maps"});
  // Templates whose file exists but failed its checks; the filter further down needs them.
  std::set<std::string> broken;
  if (const Json* maps = top.Array("maps", kMaxMaps, true)) {
    for (size_t i = 0; i < maps->size(); ++i) {
      JsonReader e = top.Child((*maps)[i], "maps[" + std::to_string(i) + "]");
      e.OnlyKeys({"idMap", "nameMap", "img", "template", "coinNeed", "mapComingSoon"});
      CatalogueEntry ce;
      // No valid id is -1, so an entry whose id could not be read is not mistaken for map 0.
      ce.idMap = -1;
      e.Integer("idMap", ce.idMap, 0, 10000, true);
      e.Text("nameMap", ce.nameMap, true);
      // Map 3 gets "map_pic_3" unless the entry names another picture. The id must be read before
      // this line.
      ce.img = "map_pic_" + std::to_string(ce.idMap);
      e.Text("img", ce.img);
      // Either a sprite recipe or the map's own picture, which the game paints from its layout.
      if (ce.img != "map_pic_" + std::to_string(ce.idMap) && !Sprites::IsRecipe(ce.img))
        e.Fail("img", "no sprite recipe named '" + ce.img + "' (leave it out for the map's own picture)");
      e.Text("template", ce.templ, true);
      e.Integer("coinNeed", ce.coinNeed, 0, 100000000, true);
      e.Bool("mapComingSoon", ce.mapComingSoon);
      // Only plain names: the template names a file inside data/maps/.
      bool plain = !ce.templ.empty();
      // Separators and dots are refused, so a name like "../x" cannot lead the path built below
      // out of the maps folder.
      for (char ch : ce.templ) plain &= std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
      if (!ce.templ.empty() && !plain) e.Fail("template", "must be a plain name (letters, digits, '_' and '-')");
      // Stored even after a failure, so that positions here match the document and CheckCatalogue
      // reports the right index.
      c.catalogue.push_back(ce);
      // Several entries may share a template; once it is in the table it is not read again.
      if (!plain || c.maps.count(ce.templ)) continue;
      std::string path = Files::Join(Files::Join(dataDir, "maps"), ce.templ + ".json");
      if (!Files::Exists(path)) continue;  // reported by the catalogue check when the map is playable
      // LoadMap judges by its own errors alone, so a mistake in an earlier map does not reject
      // this one.
      if (auto m = LoadMap(path, errors)) c.maps.emplace(ce.templ, std::move(*m));
      else broken.insert(ce.templ);  // its own errors say why; no second "missing" line
    }
  }
  // Kept apart from the main list so that lines about broken templates can be dropped first. A
  // broken map is absent from c.maps and would otherwise be reported as having no file.
  std::vector<ContentError> catalogueErrors;
  CheckCatalogue(c, catFile, catalogueErrors);
  for (auto& e : catalogueErrors) {
    bool aboutBroken = false;
    // The quotes belong to the search, so a broken 'map1' does not hide a line about 'map10'.
    for (const std::string& t : broken) aboutBroken |= e.reason.find("'" + t + "'") != std::string::npos;
    if (!aboutBroken) errors.push_back(std::move(e));
  }
  // The tutorial loader is handed the content read so far, so it runs only when everything before
  // it passed.
  if (errors.size() == before) TutorialLoader::Load(dataDir, c, MapFile::kPickUpRadius, errors);
  if (errors.size() != before) return std::nullopt;
  return c;
}
