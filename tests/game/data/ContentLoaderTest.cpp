/*
 * Checks that the content loader accepts sound map and catalogue files and names the field and
 * reason when it refuses one. Map cases edit one valid map text and go straight to ParseMap,
 * without touching the disk. Catalogue cases write a small data folder and run the full Load over
 * it, because their rules tie the catalogue to the map files. The last test loads the shipped data
 * and checks its overall shape.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/data/ContentLoader.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"

namespace {

// A small valid map; each case breaks one thing.
const char* kGood = R"({
  "name": "t", "size": [12, 8], "player": [1.5, 1.5],
  "walls": [{"rect": [6, 0, 0.5, 5]}],
  "receiver": {"rect": [9, 1, 2, 1], "drop": [10, 1.5]},
  "items": [{"kind": "coin", "type": 1, "pos": [3, 3], "coin": 40},
            {"kind": "cart", "type": 30, "pos": [2, 6]},
            {"kind": "hide", "type": 40, "pos": [4, 6], "slots": 4},
            {"kind": "melee", "type": 22, "pos": [8, 6]}],
  "bosses": [{"kind": "frog", "pos": [9, 5], "patrol": [[8, 4], [10, 6]]},
             {"kind": "duck", "pos": [3, 5], "patrol": [[2, 5]]}]
})";

// Replaces the first match only, so the searched text must be long enough to hit the intended
// item. Text that is not in the map fails the expectation and returns the map unedited; otherwise
// a case could go stale when the map above is edited.
std::string With(const std::string& from, const std::string& to) {
  std::string s = kGood;
  auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(MapFiles, GoodMapLoadsWithBorderWalls) {
  std::vector<ContentError> errs;
  auto m = ContentLoader::ParseMap(kGood, "t.json", errs);
  ASSERT_TRUE(m) << (errs.empty() ? "" : errs[0].Message());
  EXPECT_EQ(m->items.size(), 4u);
  // The file lists one wall. The loader adds the other four itself, so code that walks the walls
  // meets them too.
  EXPECT_EQ(m->walls.size(), 5u) << "one wall plus four around the edge";
  EXPECT_EQ(m->bosses[0].workTimer, "") << "a boss's ranges pass every stay unless a countdown is named";
}

// The field must match the reported path exactly, while the reason is only a piece of the message,
// so wording around it may change freely.
struct BadCase {
  const char* label;
  std::string text;
  const char* field;
  const char* reason;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class BadMaps : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadMaps, RejectedWithFileFieldAndReason) {
  std::vector<ContentError> errs;
  EXPECT_FALSE(ContentLoader::ParseMap(GetParam().text, "t.json", errs));
  ASSERT_FALSE(errs.empty());
  bool found = false;
  // Searches the whole list, since one broken value may lead to several errors and the expected
  // one need not come first.
  for (auto& e : errs) {
    found |= e.field == GetParam().field && e.reason.find(GetParam().reason) != std::string::npos;
    // Numbers in messages are the file's own, never a float that overflowed on the way.
    EXPECT_EQ(e.reason.find("inf"), std::string::npos) << e.Message();
    EXPECT_EQ(e.reason.find("nan"), std::string::npos) << e.Message();
  }
  EXPECT_TRUE(found) << "first error: " << errs[0].Message();
  EXPECT_EQ(errs[0].file, "t.json");
}

// Joins n copies with commas between them and none at the end, which JSON would refuse: "x" three
// times gives "x, x, x".
std::string Repeat(const std::string& item, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? ", " : "") + item;
  return s;
}
// Must stay letter for letter the same as the walls entry of the valid map, or With will not find
// it.
const char* kWalls = R"("walls": [{"rect": [6, 0, 0.5, 5]}])";
// The valid map has no tutorial, so one is slipped in as a new key just before the bosses.
std::string WithTutorial(const std::string& tutorial) { return With(R"("bosses": [)", "\"tutorial\": " + tutorial + R"(, "bosses": [)"); }

// Limits are tried one step beyond: 401 walls against 400, 51 patrol points against 50. A 200 by
// 200 map with cells of 0.1 would need 2000 x 2000 = 4,000,000 cells against 40,000. The receiver
// at x 11 with width 2 ends at 13 on a map 12 wide. The patrol point 6.2, 2 lies inside the wall
// spanning x 6 to 6.5. The unreachable case adds two walls from 7, 3 that run to the right and top
// edges and close off the frog's corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaps,
    ::testing::Values(
        BadCase{"not_json", "{\"name\": ", "(file)", "not valid JSON"},
        BadCase{"missing_receiver", With(R"("receiver": {"rect": [9, 1, 2, 1], "drop": [10, 1.5]},)", ""), "receiver", "missing"},
        BadCase{"bad_kind", With(R"("kind": "cart")", R"("kind": "car")"), "items[1].kind", "must be coin"},
        BadCase{"weapon_type", With(R"("type": 22)", R"("type": 21)"), "items[3].type", "type 22"},
        BadCase{"small_hide", With(R"("slots": 4)", R"("slots": 2)"), "items[2].slots", "at least 4"},
        BadCase{"patrol_in_wall", With("[8, 4], [10, 6]", "[8, 4], [6.2, 2]"), "bosses[0].patrol[1]", "blocked"},
        BadCase{"patrol_unreachable",
                With(R"("walls": [{"rect": [6, 0, 0.5, 5]}])",
                     R"("walls": [{"rect": [6, 0, 0.5, 5]}, {"rect": [7, 3, 5, 0.5]}, {"rect": [7, 3, 0.5, 5]}])"),
                "bosses[0].pos", "cannot be reached"},
        BadCase{"player_outside", With(R"("player": [1.5, 1.5])", R"("player": [-3, 1.5])"), "player", "outside"},
        BadCase{"shared_timer",
                With(R"("patrol": [[2, 5]]})", R"("patrol": [[2, 5]], "workTimer": "W", "attackTimer": "W"})"),
                "bosses[1].attackTimer", "already used"},
        BadCase{"misspelt_key", With(R"("player": [1.5, 1.5])", R"("player": [1.5, 1.5], "plyer": 1)"), "plyer", "unknown key"},
        BadCase{"unknown_sprite", With(R"("coin": 40})", R"("coin": 40, "sprite": "gold_bra"})"), "items[0].sprite",
                "no sprite recipe"},
        BadCase{"negative_size", With(R"("rect": [6, 0, 0.5, 5])", R"("rect": [6, 0, -1, 5])"), "walls[0].rect", "positive"},
        BadCase{"unknown_border", With(R"("player": [1.5, 1.5])", R"("player": [1.5, 1.5], "border": "wal")"), "border",
                "no sprite recipe"},
        BadCase{"duck_distance", With(R"("patrol": [[2, 5]]})", R"("patrol": [[2, 5]], "distanceWait": -1})"),
                "bosses[1].distanceWait", "must be between 0 and 50"},
        // Numbers no type can hold.
        BadCase{"target_index_overflows",
                WithTutorial(R"({"targets": [{"step": 1, "target": "item 99999999999999999999999"}]})"),
                "tutorial.targets[0].target", "too large"},
        BadCase{"point_beyond_float", With(R"("player": [1.5, 1.5])", R"("player": [-1e308, 1.5])"), "player", "-1e+308"},
        // Geometry that leaves the map.
        BadCase{"wall_larger_than_map", With(R"("rect": [6, 0, 0.5, 5])", R"("rect": [6, 0, 1e30, 5])"), "walls[0].rect",
                "larger than the map"},
        BadCase{"wall_far_off_map", With(R"("rect": [6, 0, 0.5, 5])", R"("rect": [1e10, 0, 0.5, 5])"), "walls[0].rect",
                "off the map"},
        BadCase{"receiver_half_off_map", With(R"("rect": [9, 1, 2, 1])", R"("rect": [11, 1, 2, 1])"), "receiver.rect",
                "off the map"},
        BadCase{"fireworks_off_map", With(R"("player": [1.5, 1.5])", R"("player": [1.5, 1.5], "fireworks": [40, 1])"),
                "fireworks", "outside the map"},
        BadCase{"arrow_off_map", WithTutorial(R"({"arrow": [1, 90], "targets": []})"), "tutorial.arrow", "outside the map"},
        // Sizes a phone can hold.
        BadCase{"too_many_walls", With(kWalls, "\"walls\": [" + Repeat(R"({"rect": [6, 0, 0.5, 5]})", 401) + "]"), "walls",
                "at most 400"},
        BadCase{"too_many_patrol_points", With("[8, 4], [10, 6]", Repeat("[8, 4]", 51)), "bosses[0].patrol", "at most 50"},
        BadCase{"too_many_cells", With(R"("size": [12, 8])", R"("size": [200, 200], "cellSize": 0.1)"), "cellSize",
                "at most 40000"},
        // One value per key, and objects where objects belong.
        BadCase{"duplicate_key", With(R"("name": "t")", R"("name": "t", "name": "u")"), "name", "duplicate key"},
        BadCase{"nested_duplicate_key", With(R"("coin": 40})", R"("coin": 40, "coin": 4000})"), "items[0].coin", "duplicate key"},
        BadCase{"wall_not_an_object", With(kWalls, R"("walls": [7])"), "walls[0]", "must be an object"}),
    [](const auto& info) { return std::string(info.param.label); });

// A data folder with one valid map, "t", and a valid game.json. Each test supplies the catalogue
// and may overwrite the other files.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "maps");
    std::ofstream(dir / "maps" / "t.json") << kGood;
    std::ofstream(dir / "game.json") << R"({"countRevive": 2})";
  }
  std::vector<ContentError> Load(const std::string& catalogue) {
    // Replaces the previous catalogue, so one test can load many in turn. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before Load reads
    // it.
    std::ofstream(dir / "maps.json") << catalogue;
    std::vector<ContentError> errs;
    // The content itself is dropped; these tests look at the errors only, and an empty list means
    // the folder was accepted.
    ContentLoader::Load(dir.string(), errs);
    return errs;
  }
  static bool Has(const std::vector<ContentError>& errs, const std::string& reason) {
    for (auto& e : errs)
      if (e.reason.find(reason) != std::string::npos) return true;
    return false;
  }
  TempDir dir{"data"};
};

TEST_F(Catalogue, Rules) {
  // The map's only loot is one coin item worth 40, so a need of 40 is the most it can meet. The
  // need of 5000 further down is refused for that reason.
  const std::string ok0 = R"({"idMap": 0, "nameMap": "A", "template": "t", "coinNeed": 40})";
  EXPECT_TRUE(Load(R"({"maps": [)" + ok0 + "]}").empty());
  // The second entry sits at position 1 but says id 2: ids must equal positions, with no gaps.
  EXPECT_TRUE(Has(Load(R"({"maps": [)" + ok0 + R"(, {"idMap": 2, "nameMap": "B", "template": "t", "coinNeed": 10}]})"),
                  "in id order"));
  EXPECT_TRUE(Has(Load(R"({"maps": [{"idMap": 0, "nameMap": "A", "template": "t", "coinNeed": 40, "mapComingSoon": true}]})"),
                  "cannot be coming soon"));
  EXPECT_TRUE(Has(Load(R"({"maps": [)" + ok0 + R"(, {"idMap": 1, "nameMap": "B", "template": "nope", "coinNeed": 10}]})"),
                  "no map file"));
  // A template names a file in the maps folder, so a path that climbs out of it is refused.
  EXPECT_TRUE(Has(Load(R"({"maps": [{"idMap": 0, "nameMap": "A", "template": "../t", "coinNeed": 40}]})"), "plain name"));
  EXPECT_TRUE(Has(Load(R"({"maps": [{"idMap": 0, "nameMap": "A", "template": "t", "coinNeed": 5000}]})"), "more than the map's loot"));
  EXPECT_TRUE(Has(Load(R"({"maps": [{"idMap": 0, "nameMap": "A", "template": "t", "coinNeed": 40, "img": "nope"}]})"),
                  "no sprite recipe named 'nope'"));
  EXPECT_TRUE(Load(R"({"maps": [{"idMap": 0, "nameMap": "A", "template": "t", "coinNeed": 40, "img": "jewel"}]})").empty());
  // A coming-soon map needs no level yet.
  EXPECT_TRUE(Load(R"({"maps": [)" + ok0 + R"(, {"idMap": 1, "nameMap": "Soon", "template": "later", "coinNeed": 0, "mapComingSoon": true}]})").empty());
}

TEST_F(Catalogue, EntriesInIdOrderAndStrictFiles) {
  const std::string e0 = R"({"idMap": 0, "nameMap": "A", "template": "t", "coinNeed": 40})";
  const std::string e1 = R"({"idMap": 1, "nameMap": "B", "template": "t", "coinNeed": 40})";
  const std::string e2 = R"({"idMap": 2, "nameMap": "C", "template": "t", "coinNeed": 40})";
  // Unlocking goes by position, so [1, 0, 2] would leave map 1 closed for ever.
  auto errs = Load(R"({"maps": [)" + e1 + ", " + e0 + ", " + e2 + "]}");
  // An assertion rather than an expectation, because the next line reads the first error and needs
  // one to exist.
  ASSERT_TRUE(Has(errs, "in id order"));
  // Position 0 holds id 1, so the very first entry is already the one reported.
  EXPECT_EQ(errs[0].field, "maps[0].idMap");
  EXPECT_TRUE(Has(Load(R"({"maps": [)" + e0 + R"(], "map": []})"), "unknown key"));
  // The copies also repeat id 0, so the limit is looked for among all the errors.
  EXPECT_TRUE(Has(Load(R"({"maps": [)" + Repeat(e0, 101) + "]}"), "at most 100"));
  EXPECT_TRUE(Has(Load(R"({"maps": [{"idMap": 0, "idMap": 0, "nameMap": "A", "template": "t", "coinNeed": 40}]})"),
                  "duplicate key"));
  // Overwrites the file from SetUp. The catalogue is valid here, so the refusal can only come from
  // the list around the settings.
  std::ofstream(dir / "game.json") << R"([{"countRevive": 2}])";
  EXPECT_TRUE(Has(Load(R"({"maps": [)" + e0 + "]}"), "must be an object"));
  std::ofstream(dir / "game.json") << R"({"countRevive": 2, "countRevive": 9})";
  EXPECT_TRUE(Has(Load(R"({"maps": [)" + e0 + "]}"), "duplicate key"));
}

TEST(ShippedContent, LoadsCleanlyAndHasTheAdvertisedShape) {
  std::vector<ContentError> errs;
  auto c = ContentLoader::Load(DataDir(), errs);
  ASSERT_TRUE(c) << errs[0].Message();
  // Asserted before anything is indexed: entries 0 to 7 are read below.
  ASSERT_EQ(c->catalogue.size(), 8u);
  EXPECT_TRUE(c->catalogue[7].mapComingSoon);
  const MapFile& tut = c->maps.at(c->catalogue[0].templ);
  EXPECT_TRUE(tut.hasTutorial);
  EXPECT_FALSE(tut.dark);
  EXPECT_EQ(tut.bosses.size(), 1u);
  std::set<TypeBoss> kinds;
  bool anyDark = false, anyWeapon = false;
  size_t prevBosses = 0;
  // Entry 0 is the tutorial and entry 7 is still to come, so only the six levels between them are
  // compared.
  for (int i = 1; i <= 6; ++i) {
    const MapFile& m = c->maps.at(c->catalogue[i].templ);
    // Equal counts are allowed. The running value starts at 0, so the first level passes whatever
    // it holds.
    EXPECT_GE(m.bosses.size(), prevBosses) << "difficulty rises with the map number";
    prevBosses = m.bosses.size();
    anyDark |= m.dark;
    for (auto& b : m.bosses) kinds.insert(b.kind);
    for (auto& it : m.items) anyWeapon |= it.kind == ItemKind::Melee;
    int biggest = 0;
    for (auto& it : m.items) biggest = std::max(biggest, it.coin);
    // If the richest item is worth 40, the target must be at least 80, so no single item can meet
    // it.
    EXPECT_GE(c->catalogue[i].coinNeed, biggest * 2) << "a target needs several trips, map " << i;
  }
  // Counted over the six levels together; a boss kind that appears only in the tutorial would not
  // help.
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_TRUE(anyDark);
  EXPECT_TRUE(anyWeapon);
}

}  // namespace
