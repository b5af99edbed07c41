#include "game/data/ContentLoader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/Sprite.h"
#include "game/data/TutorialLoader.h"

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
  if (!(v >= static_cast<float>(lo))) return lo;  // also NaN
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int>(v);
}
constexpr int kMaxCellIndex = 1 << 20;
}  // namespace

WalkGrid::WalkGrid(const MapFile& m, float clearance) {
  const float cell = m.cellSize > 0 ? m.cellSize : 0.5f;
  graph_.nodeSize = cell;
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
        Vector2 c{(x + 0.5f) * cell, (y + 0.5f) * cell};
        if (c.x > r.x - clearance && c.x < r.x + r.w + clearance && c.y > r.y - clearance && c.y < r.y + r.h + clearance)
          graph_.SetWalkable(x, y, false);
      }
  }
}

bool WalkGrid::Walkable(Vector2 p) const {
  GridCell c;
  return graph_.WorldToCell(p, c) && graph_.Walkable(c.x, c.y);
}

void WalkGrid::FloodFrom(Vector2 from) {
  GridCell c;
  area_ = graph_.WorldToCell(from, c) ? graph_.Area(c.x, c.y) : -1;
}

bool WalkGrid::Reached(Vector2 p) const {
  GridCell c;
  return area_ >= 0 && graph_.WorldToCell(p, c) && graph_.Area(c.x, c.y) == area_;
}

long long ContentLoader::CellCount(Vector2 size, float cellSize) {
  if (!(cellSize > 0) || !(size.x > 0) || !(size.y > 0)) return 0;
  double w = std::ceil(static_cast<double>(size.x) / cellSize), d = std::ceil(static_cast<double>(size.y) / cellSize);
  double n = w * d;
  return n >= 9e18 ? static_cast<long long>(9e18) : static_cast<long long>(n);
}

// ---------------------------------------------------------------- strict JSON

namespace {
// Walks a document once, without building it, and reports every key given twice in one object
// with the path where it stands. (The parser's own callbacks rescan each container as it closes,
// which is quadratic in a long list.)
class DuplicateKeys final : public nlohmann::json_sax<Json> {
 public:
  DuplicateKeys(const std::string& file, std::vector<ContentError>& out) : file_(file), out_(out) {}
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    Level& top = stack_.back();
    top.key = k;
    if (!top.keys.insert(k).second) out_.push_back({file_, Join(top.path, k), "duplicate key (only one value may be given)"});
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Level {
    bool array = false;
    std::string path;
    std::string key;   // the current key of an object
    size_t count = 0;  // elements seen in an array
    std::set<std::string> keys;
  };
  static std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
  // The path of the value that starts now.
  std::string Here() {
    if (stack_.empty()) return "";
    Level& top = stack_.back();
    if (top.array) return top.path + "[" + std::to_string(top.count++) + "]";
    return Join(top.path, top.key);
  }
  bool Value() {
    if (!stack_.empty() && stack_.back().array) ++stack_.back().count;
    return true;
  }
  bool Open(bool array) {
    Level l;
    l.path = Here();
    l.array = array;
    stack_.push_back(std::move(l));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }
  const std::string& file_;
  std::vector<ContentError>& out_;
  std::vector<Level> stack_;
};
}  // namespace

std::optional<Json> ContentLoader::ParseStrict(const std::string& text, const std::string& file,
                                               std::vector<ContentError>& errors) {
  std::string why;
  auto j = JsonUtil::Parse(text, &why);
  if (!j) {
    errors.push_back({file, "(file)", "not valid JSON: " + why});
    return std::nullopt;
  }
  // The parser keeps the last of two equal keys; in a data file that is a mistake to report.
  DuplicateKeys dups(file, errors);
  Json::sax_parse(text, &dups);
  return j;
}

// ---------------------------------------------------------------- field reader

namespace {

std::string Print(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Coordinates are floats: a number beyond that range is reported as written while it is still a
// double (a cast would be undefined). Smaller ones are checked against the map itself.
constexpr double kCoordLimit = 1e38;

class Reader {
 public:
  Reader(const Json& j, std::string path, const std::string& file, std::vector<ContentError>& errs, bool mute = false)
      : j_(j), path_(std::move(path)), file_(file), errs_(errs), mute_(mute) {}

  std::string Field(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  void Fail(const std::string& key, const std::string& why) const {
    if (!mute_) errs_.push_back({file_, Field(key), why});
  }
  bool Has(const char* key) const { return j_.is_object() && j_.contains(key); }
  const Json& Raw(const char* key) const { return j_.at(key); }

  float Num(const char* key, float fallback, bool required = false, float lo = -1e9f, float hi = 1e9f) const {
    if (!Has(key)) {
      if (required) Fail(key, "missing");
      return fallback;
    }
    const Json& v = j_.at(key);
    if (!v.is_number()) {
      Fail(key, "must be a number");
      return fallback;
    }
    double f = v.get<double>();
    if (!std::isfinite(f) || f < lo || f > hi) {
      Fail(key, "must be between " + Short(lo) + " and " + Short(hi));
      return fallback;
    }
    return static_cast<float>(f);
  }
  int Int(const char* key, int fallback, bool required = false, int lo = -1000000000, int hi = 1000000000) const {
    if (!Has(key)) {
      if (required) Fail(key, "missing");
      return fallback;
    }
    const Json& v = j_.at(key);
    if (!v.is_number_integer()) {
      Fail(key, "must be a whole number");
      return fallback;
    }
    // An unsigned value beyond the signed range would wrap if read as signed.
    const bool huge = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX);
    const long long n = huge ? LLONG_MAX : v.get<long long>();
    if (n < lo || n > hi) {
      Fail(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
      return fallback;
    }
    return static_cast<int>(n);
  }
  bool Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!j_.at(key).is_boolean()) {
      Fail(key, "must be true or false");
      return fallback;
    }
    return j_.at(key).get<bool>();
  }
  std::string Str(const char* key, const std::string& fallback, bool required = false) const {
    if (!Has(key)) {
      if (required) Fail(key, "missing");
      return fallback;
    }
    if (!j_.at(key).is_string()) {
      Fail(key, "must be a string");
      return fallback;
    }
    return j_.at(key).get<std::string>();
  }
  /// `n` numbers, each finite and within ±kCoordLimit; otherwise false, with a reason for a bad number.
  static bool Numbers(const Json& v, size_t n, double out[], std::string& why) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (!v[i].is_number()) return false;
      out[i] = v[i].get<double>();
      if (!std::isfinite(out[i]) || std::fabs(out[i]) > kCoordLimit) {
        why = Print(out[i]) + " is too large for a coordinate";
        return false;
      }
    }
    return true;
  }
  Vector2 Vec(const char* key, Vector2 fallback, bool required = false) const {
    if (!Has(key)) {
      if (required) Fail(key, "missing");
      return fallback;
    }
    return VecOf(j_.at(key), key, fallback);
  }
  Vector2 VecOf(const Json& v, const std::string& key, Vector2 fallback) const {
    double n[2];
    std::string why;
    if (!Numbers(v, 2, n, why)) {
      Fail(key, why.empty() ? "must be [x, y]" : "must be [x, y]: " + why);
      return fallback;
    }
    return {static_cast<float>(n[0]), static_cast<float>(n[1])};
  }
  RectData Rect(const char* key, bool required = true) const {
    RectData r;
    if (!Has(key)) {
      if (required) Fail(key, "missing");
      return r;
    }
    double n[4];
    std::string why;
    if (!Numbers(j_.at(key), 4, n, why)) {
      Fail(key, why.empty() ? "must be [x, y, width, height]" : "must be [x, y, width, height]: " + why);
      return r;
    }
    r = {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]), static_cast<float>(n[3])};
    if (!(r.w > 0) || !(r.h > 0)) Fail(key, "width and height must be positive");
    return r;
  }
  /// The list under `key`, or none (with a reason) when it is missing, not a list or longer than `most`.
  const Json* Array(const char* key, bool required, size_t most) const {
    if (!Has(key)) {
      if (required) Fail(key, "missing");
      return nullptr;
    }
    const Json& v = j_.at(key);
    if (!v.is_array()) {
      Fail(key, "must be a list");
      return nullptr;
    }
    if (v.size() > most) {
      Fail(key, "has " + std::to_string(v.size()) + " entries; at most " + std::to_string(most) + " are allowed");
      return nullptr;
    }
    return &v;
  }
  /// A reader of the object `v` under `sub`; when `v` is not an object that is the one error
  /// reported for it (its fields would otherwise each be "missing").
  Reader Child(const Json& v, const std::string& sub) const {
    bool object = v.is_object();
    if (!object) Fail(sub, "must be an object");
    return Reader(v, Field(sub), file_, errs_, mute_ || !object);
  }
  /// Reports keys this reader does not know (a misspelt key would otherwise be silently ignored).
  void OnlyKeys(std::initializer_list<const char*> known) const {
    if (!j_.is_object()) return;
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok |= it.key() == k;
      if (!ok) Fail(it.key(), "unknown key");
    }
  }

 private:
  static std::string Short(float v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  const Json& j_;
  std::string path_;
  const std::string& file_;
  std::vector<ContentError>& errs_;
  bool mute_ = false;
};

std::string At(Vector2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g)", p.x, p.y);
  return buf;
}

ItemKind ParseItemKind(const Reader& r, const std::string& s) {
  if (s == "coin") return ItemKind::Coin;
  if (s == "melee") return ItemKind::Melee;
  if (s == "cart") return ItemKind::Cart;
  if (s == "hide") return ItemKind::Hide;
  r.Fail("kind", "must be coin, melee, cart or hide (not '" + s + "')");
  return ItemKind::Coin;
}

TypeBoss ParseTypeBoss(const Reader& r, const std::string& s) {
  if (auto t = TypeBossFromName(s)) return *t;
  r.Fail("kind", "must be " + TypeBossNameList() + " (not '" + s + "')");
  return TypeBoss::FROG;
}

// Reads "item N", "hide N" (N-th hiding spot), "boss N", "point N" or "receiver"; whether N names
// something is checked with the whole map.
void ParseTarget(const Reader& e, TutorialTarget& tt) {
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
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) break;
    size_t n = 0;
    auto [ptr, ec] = std::from_chars(first, last, n);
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

void ParseInto(const Json& root, MapFile& m, std::vector<ContentError>& errs) {
  Reader r(root, "", m.file, errs);
  if (!root.is_object()) {
    errs.push_back({m.file, "(top level)", "must be an object"});
    return;
  }
  r.OnlyKeys({"name", "size", "cellSize", "dark", "floor", "border", "player", "walls", "receiver", "items",
              "bosses", "fireworks", "tutorial"});
  m.name = r.Str("name", m.name);
  m.size = r.Vec("size", m.size, true);
  if (m.size.x < 2 || m.size.y < 2 || m.size.x > 200 || m.size.y > 200) r.Fail("size", "must be between 2 and 200 on each side");
  m.cellSize = r.Num("cellSize", m.cellSize, false, 0.1f, 2.f);
  if (long long cells = ContentLoader::CellCount(m.size, m.cellSize); cells > ContentLoader::kMaxCells)
    r.Fail("cellSize", "the map would have " + std::to_string(cells) + " path-finding cells; at most " +
                           std::to_string(ContentLoader::kMaxCells) + " (a larger cell or a smaller map)");
  m.dark = r.Bool("dark", false);
  m.floor = r.Str("floor", m.floor);
  m.border = r.Str("border", m.border);
  m.player = r.Vec("player", m.player, true);
  if (const Json* walls = r.Array("walls", true, ContentLoader::kMaxWalls)) {
    for (size_t i = 0; i < walls->size(); ++i) {
      Reader w = r.Child((*walls)[i], "walls[" + std::to_string(i) + "]");
      w.OnlyKeys({"rect", "sprite"});
      WallData wd;
      wd.rect = w.Rect("rect");
      wd.sprite = w.Str("sprite", wd.sprite);
      m.walls.push_back(wd);
    }
  }
  if (r.Has("receiver")) {
    Reader rc = r.Child(r.Raw("receiver"), "receiver");
    rc.OnlyKeys({"rect", "drop"});
    m.receiver = rc.Rect("rect");
    m.receiverDrop = rc.Vec("drop", m.receiver.Center(), true);
  } else {
    r.Fail("receiver", "missing");
  }
  if (const Json* items = r.Array("items", true, ContentLoader::kMaxItems)) {
    for (size_t i = 0; i < items->size(); ++i) {
      Reader it = r.Child((*items)[i], "items[" + std::to_string(i) + "]");
      it.OnlyKeys({"kind", "type", "pos", "coin", "durability", "damage", "slots", "sprite"});
      ItemData d;
      d.kind = ParseItemKind(it, it.Str("kind", "coin", true));
      d.type = it.Int("type", 0, true, 0, 1000);
      d.pos = it.Vec("pos", d.pos, true);
      d.coin = it.Int("coin", 0, d.kind == ItemKind::Coin, 0, 1000000);
      d.durability = it.Int("durability", d.kind == ItemKind::Melee ? 3 : 0, false, 0, 1000);
      d.damage = it.Int("damage", d.kind == ItemKind::Melee ? 1 : 0, false, 0, 1000);
      d.slots = it.Int("slots", d.kind == ItemKind::Cart ? 3 : d.kind == ItemKind::Hide ? 4 : 0, false, 0, 16);
      d.sprite = it.Str("sprite", "");
      if (d.kind == ItemKind::Coin && d.coin <= 0) it.Fail("coin", "loot must be worth at least 1 coin");
      if (d.kind == ItemKind::Melee && d.type != 22 && d.type != 23) it.Fail("type", "a weapon is type 22 (pan) or 23 (chicken)");
      if (d.kind == ItemKind::Cart && d.slots != 3) it.Fail("slots", "a cart has exactly 3 slots");
      if (d.kind == ItemKind::Hide && d.slots < 4) it.Fail("slots", "a hiding spot needs at least 4 slots (a cart and three loot)");
      m.items.push_back(d);
    }
  }
  if (const Json* bosses = r.Array("bosses", false, ContentLoader::kMaxBosses)) {
    for (size_t i = 0; i < bosses->size(); ++i) {
      Reader b = r.Child((*bosses)[i], "bosses[" + std::to_string(i) + "]");
      b.OnlyKeys({"kind", "pos", "patrol", "health", "speedPatrol", "speedChase", "damage", "coinDie", "timeIdle",
                  "timeChase", "timeRunAttack", "timeDelayChase", "workRange", "attackRange", "workTimer",
                  "workCountdown", "attackTimer", "attackCountdown", "nameEventAttack", "distanceWait"});
      BossData d;
      d.kind = ParseTypeBoss(b, b.Str("kind", "frog", true));
      d.pos = b.Vec("pos", d.pos, true);
      if (const Json* pts = b.Array("patrol", true, ContentLoader::kMaxPatrolPoints)) {
        for (size_t k = 0; k < pts->size(); ++k) d.patrol.push_back(b.VecOf((*pts)[k], "patrol[" + std::to_string(k) + "]", d.pos));
        if (pts->empty()) b.Fail("patrol", "needs at least one point");
      }
      d.health = b.Num("health", d.health, false, 0.1f, 1000);
      d.speedPatrol = b.Num("speedPatrol", d.speedPatrol, false, 0.1f, 20);
      d.speedChase = b.Num("speedChase", d.speedChase, false, 0.1f, 20);
      d.damage = b.Num("damage", d.damage, false, 0, 1000);
      d.coinDie = b.Int("coinDie", d.coinDie, false, 0, 1000000);
      d.timeIdle = b.Num("timeIdle", d.timeIdle, false, 0, 60);
      d.timeChase = b.Num("timeChase", d.timeChase, false, 0, 120);
      d.timeRunAttack = b.Num("timeRunAttack", d.timeRunAttack, false, 0.05f, 10);
      d.timeDelayChase = b.Num("timeDelayChase", d.timeDelayChase, false, 0, 60);
      d.workRange = b.Num("workRange", d.workRange, false, 0.1f, 50);
      d.attackRange = b.Num("attackRange", d.attackRange, false, 0.1f, 50);
      // No countdown unless named: one countdown limits the stays of every collider in a range
      // together, and the player's pick-up range would take the turns the player's body needs.
      d.workTimer = b.Str("workTimer", "");
      d.workCountdown = b.Num("workCountdown", d.workCountdown, false, 0, 10);
      d.attackTimer = b.Str("attackTimer", "");
      d.attackCountdown = b.Num("attackCountdown", d.attackCountdown, false, 0, 10);
      d.nameEventAttack = b.Str("nameEventAttack", d.nameEventAttack);
      d.distanceWait = b.Num("distanceWait", d.distanceWait, false, 0, 50);
      if (d.attackRange > d.workRange) b.Fail("attackRange", "must not be larger than workRange");
      m.bosses.push_back(d);
    }
  }
  m.fireworks = r.Vec("fireworks", m.receiver.Center());
  if (r.Has("tutorial")) {
    m.hasTutorial = true;
    Reader t = r.Child(r.Raw("tutorial"), "tutorial");
    t.OnlyKeys({"arrow", "points", "targets"});
    m.tutorialArrow = t.Vec("arrow", m.player);
    if (const Json* pts = t.Array("points", false, ContentLoader::kMaxTutorialPoints))
      for (size_t k = 0; k < pts->size(); ++k) m.tutorialPoints.push_back(t.VecOf((*pts)[k], "points[" + std::to_string(k) + "]", m.player));
    if (const Json* ts = t.Array("targets", true, ContentLoader::kMaxTutorialTargets)) {
      for (size_t k = 0; k < ts->size(); ++k) {
        Reader e = t.Child((*ts)[k], "targets[" + std::to_string(k) + "]");
        e.OnlyKeys({"step", "target", "offset"});
        TutorialTarget tt;
        tt.step = e.Int("step", 0, true, 0, 1000);
        tt.target = e.Str("target", "", true);
        if (e.Has("target") && e.Raw("target").is_string()) ParseTarget(e, tt);
        tt.offset = e.Num("offset", 1, false, 0.05f, 20);
        m.tutorialTargets.push_back(tt);
      }
    }
  }
}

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
  const float eps = 1e-4f;
  const std::string map = Print(m.size.x) + " x " + Print(m.size.y);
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
  for (size_t i = 0; i < m.walls.size(); ++i) onMap &= RectOnMap(m, m.walls[i].rect, "walls[" + std::to_string(i) + "].rect", errs);
  if (!onMap) return;
  // The edge of the map is walled in by the loader, so no layout can let a character walk off it.
  const float t = 0.5f;
  m.walls.push_back({{-t, -t, m.size.x + 2 * t, t}, m.border, true});
  m.walls.push_back({{-t, m.size.y, m.size.x + 2 * t, t}, m.border, true});
  m.walls.push_back({{-t, 0, t, m.size.y}, m.border, true});
  m.walls.push_back({{m.size.x, 0, t, m.size.y}, m.border, true});

  WalkGrid grid(m, ContentLoader::kClearance);
  auto inside = [&](Vector2 p) { return bounds.Contains(p); };
  if (!inside(m.player)) fail("player", "outside the map " + At(m.player));
  else if (!grid.Walkable(m.player)) fail("player", "starts inside a wall " + At(m.player));
  grid.FloodFrom(m.player);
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
    for (float y = m.receiver.y - 0.75f; y <= m.receiver.y + m.receiver.h + 0.75f && !any; y += m.cellSize / 2)
      for (float x = m.receiver.x - 0.75f; x <= m.receiver.x + m.receiver.w + 0.75f && !any; x += m.cellSize / 2)
        any = loose.Reached({x, y});
    if (!any) fail("receiver.rect", "cannot be reached from the player's start");
  }
  std::map<std::string, std::string> timerOwners;
  auto timer = [&](const std::string& name, const std::string& field) {
    if (name.empty()) return;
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
    if (tt.index >= TargetCount(m, tt.kind)) fail(f + ".target", "'" + tt.target + "' names nothing on this map");
    if (!steps.insert(tt.step).second) fail(f + ".step", "step " + std::to_string(tt.step) + " has a target already");
  }
}

}  // namespace

std::optional<MapFile> ContentLoader::ParseMap(const std::string& text, const std::string& file,
                                               std::vector<ContentError>& errors) {
  size_t before = errors.size();
  auto j = ParseStrict(text, file, errors);
  if (!j) return std::nullopt;
  MapFile m;
  m.file = file;
  ParseInto(*j, m, errors);
  if (errors.size() == before) CheckMap(m, errors);
  if (errors.size() != before) return std::nullopt;
  return m;
}

std::optional<MapFile> ContentLoader::LoadMap(const std::string& path, std::vector<ContentError>& errors) {
  std::string why;
  auto text = Files::Read(path, &why);
  if (!text) {
    errors.push_back({path, "(file)", "cannot be read (" + why + ")"});
    return std::nullopt;
  }
  return ParseMap(*text, path, errors);
}

void ContentLoader::CheckCatalogue(const GameContent& c, const std::string& file, std::vector<ContentError>& errors) {
  // The record unlocks maps by position and the home screen looks them up by 0..n-1, so entry i
  // must be map i: any other order leaves a map that can never be opened.
  for (size_t i = 0; i < c.catalogue.size(); ++i) {
    const CatalogueEntry& e = c.catalogue[i];
    std::string f = "maps[" + std::to_string(i) + "]";
    if (e.idMap != static_cast<int>(i))
      errors.push_back({file, f + ".idMap", "is " + std::to_string(e.idMap) + "; entry " + std::to_string(i) + " must be map " +
                                                std::to_string(i) + " (the catalogue lists maps in id order from 0, without gaps)"});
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
    if (e.mapComingSoon || it == c.maps.end()) continue;
    long long loot = 0;
    for (auto& item : it->second.items) loot += item.kind == ItemKind::Coin ? item.coin : 0;
    for (auto& b : it->second.bosses) loot += b.coinDie;
    if (loot < e.coinNeed)
      errors.push_back({file, "maps[" + std::to_string(i) + "].coinNeed",
                        "target " + std::to_string(e.coinNeed) + " is more than the map's loot (" + std::to_string(loot) + ")"});
  }
}

namespace {
void LoadGameValues(const std::string& gameFile, GameContent& c, std::vector<ContentError>& errors) {
  std::string why;
  auto text = Files::Read(gameFile, &why);
  if (!text) {
    errors.push_back({gameFile, "(file)", "cannot be read (" + why + ")"});
    return;
  }
  auto j = ContentLoader::ParseStrict(*text, gameFile, errors);
  if (!j) return;
  if (!j->is_object()) {
    errors.push_back({gameFile, "(top level)", "must be an object"});
    return;
  }
  Reader r(*j, "", gameFile, errors);
  r.OnlyKeys({"countRevive", "light", "boosters"});
  c.countRevive = r.Int("countRevive", c.countRevive, false, 0, 10);
  if (r.Has("light")) {
    Reader l = r.Child(r.Raw("light"), "light");
    l.OnlyKeys({"minRadiusLightIn", "minRadiusLightOut", "minintensity"});
    c.light.minRadiusLightIn = l.Num("minRadiusLightIn", c.light.minRadiusLightIn, true, 0, 50);
    c.light.minRadiusLightOut = l.Num("minRadiusLightOut", c.light.minRadiusLightOut, true, 0, 50);
    c.light.minintensity = l.Num("minintensity", c.light.minintensity, true, 0, 10);
    if (c.light.minRadiusLightOut < c.light.minRadiusLightIn) l.Fail("minRadiusLightOut", "must not be smaller than minRadiusLightIn");
  }
  if (r.Has("boosters")) {
    Reader b = r.Child(r.Raw("boosters"), "boosters");
    b.OnlyKeys({"priceSpeed", "priceShield"});
    c.boosters.priceSpeed = b.Int("priceSpeed", c.boosters.priceSpeed, false, 0, 1000000);
    c.boosters.priceShield = b.Int("priceShield", c.boosters.priceShield, false, 0, 1000000);
  }
}
}  // namespace

std::optional<GameContent> ContentLoader::Load(const std::string& dataDir, std::vector<ContentError>& errors) {
  GameContent c;
  size_t before = errors.size();
  LoadGameValues(Files::Join(dataDir, "game.json"), c, errors);
  const std::string catFile = Files::Join(dataDir, "maps.json");
  std::string why;
  auto text = Files::Read(catFile, &why);
  if (!text) {
    errors.push_back({catFile, "(file)", "cannot be read (" + why + ")"});
    return std::nullopt;
  }
  auto j = ParseStrict(*text, catFile, errors);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    errors.push_back({catFile, "(top level)", "must be an object"});
    return std::nullopt;
  }
  Reader top(*j, "", catFile, errors);
  top.OnlyKeys({"maps"});
  std::set<std::string> broken;
  if (const Json* maps = top.Array("maps", true, kMaxMaps)) {
    for (size_t i = 0; i < maps->size(); ++i) {
      Reader e = top.Child((*maps)[i], "maps[" + std::to_string(i) + "]");
      e.OnlyKeys({"idMap", "nameMap", "img", "template", "coinNeed", "mapComingSoon"});
      CatalogueEntry ce;
      ce.idMap = e.Int("idMap", -1, true, 0, 10000);
      ce.nameMap = e.Str("nameMap", "", true);
      ce.img = e.Str("img", "map_pic_" + std::to_string(ce.idMap));
      // Either a sprite recipe or the map's own picture, which the game paints from its layout.
      if (ce.img != "map_pic_" + std::to_string(ce.idMap) && !Sprites::IsRecipe(ce.img))
        e.Fail("img", "no sprite recipe named '" + ce.img + "' (leave it out for the map's own picture)");
      ce.templ = e.Str("template", "", true);
      ce.coinNeed = e.Int("coinNeed", 0, true, 0, 100000000);
      ce.mapComingSoon = e.Bool("mapComingSoon", false);
      // Only plain names: the template names a file inside data/maps/.
      bool plain = !ce.templ.empty();
      for (char ch : ce.templ) plain &= std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
      if (!ce.templ.empty() && !plain) e.Fail("template", "must be a plain name (letters, digits, '_' and '-')");
      c.catalogue.push_back(ce);
      if (!plain || c.maps.count(ce.templ)) continue;
      std::string path = Files::Join(Files::Join(dataDir, "maps"), ce.templ + ".json");
      if (!Files::Exists(path)) continue;  // reported by the catalogue check when the map is playable
      if (auto m = LoadMap(path, errors)) c.maps.emplace(ce.templ, std::move(*m));
      else broken.insert(ce.templ);  // its own errors say why; no second "missing" line
    }
  }
  std::vector<ContentError> catalogueErrors;
  CheckCatalogue(c, catFile, catalogueErrors);
  for (auto& e : catalogueErrors) {
    bool aboutBroken = false;
    for (const std::string& t : broken) aboutBroken |= e.reason.find("'" + t + "'") != std::string::npos;
    if (!aboutBroken) errors.push_back(std::move(e));
  }
  if (errors.size() == before) TutorialLoader::Load(dataDir, c, MapFile::kPickUpRadius, errors);
  if (errors.size() != before) return std::nullopt;
  return c;
}
