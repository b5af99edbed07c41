/*
 * Follows the saved player record through first launch, a grown map catalogue, wins, coins, skins
 * and names, and through stored values that are damaged or only partly readable. A test fills the
 * catalogue, may write the "Data" key itself, and calls Start(), which loads the record, merges it
 * with the catalogue and stores it again. Results are read both from the component and from the
 * stored text. The store and the catalogue belong to the fixture, so a second Start() within a
 * test plays the part of the next launch.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/core/DataGame.h"

namespace {

// A fresh in-memory preferences store and a catalogue built from (id, coming soon) pairs.
class Store : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Use(&prefs); }
  void TearDown() override { Prefs::Use(nullptr); }

  // Replaces the whole catalogue, so calling it again between two launches stands for an update
  // that adds maps. Names follow the id: map 3 is "Map3".
  void Catalogue(std::vector<std::pair<int, bool>> maps) {
    catalogue = DataMap();
    for (auto [id, soon] : maps) {
      DataMap::MapProperty p;
      p.idMap = id;
      p.nameMap = "Map" + std::to_string(id);
      p.mapComingSoon = soon;
      catalogue.mapProperty.push_back(std::move(p));
    }
  }
  // Needs Catalogue() first. The record is loaded by the time this returns, so tests read it
  // without running a frame.
  DataGame* Start() {
    GameObject* g = GameObject::Create("DataGame");
    return g->AddComponent<DataGame>(&catalogue);
  }
  // Reduces each map entry to id, locked and won in record order, so that one comparison covers
  // both the flags and the order.
  static std::vector<std::tuple<int, bool, bool>> Maps(const DataGame* d) {
    std::vector<std::tuple<int, bool, bool>> out;
    for (auto& m : d->dataPlayer.listMap) out.emplace_back(m.idMap, m.islock, m.isWinMap);
    return out;
  }

  // Members are destroyed in reverse order: the engine goes first, while the catalogue whose
  // address its components received still exists.
  PrefsStore prefs;
  DataMap catalogue;
  Engine engine;
};

using M = std::tuple<int, bool, bool>;  // id, locked, won

TEST_F(Store, FirstLaunchSkipsComingSoonAndKeepsKeyOrder) {
  // Map 2 is coming soon and gets no entry in the record. Of the other two, only the first starts
  // unlocked.
  Catalogue({{0, false}, {1, false}, {2, true}});
  DataGame* d = Start();
  EXPECT_EQ(Maps(d), (std::vector<M>{{0, false, false}, {1, true, false}}));
  std::string text = Prefs::GetString("Data");
  // A search from the end that may only match at position 0 is a test for the beginning of the
  // text. It pins the order of the keys as well as their values.
  EXPECT_EQ(text.rfind("{\"namePlayer\":\"You\",\"coin\":0,\"tutorialComplete\":false,\"listSkin\":[\"Skin4\"],"
                       "\"CurrentSkin\":\"Skin4\",\"listMap\":[{\"idMap\":0,\"nameMap\":\"Map0\",\"islock\":false,\"isWinMap\":false}",
                       0),
            0u)
      << text;
  // None of the default values contains a space, so one found here could only come from
  // formatting.
  EXPECT_EQ(text.find(' '), std::string::npos) << "compact";
}

// One launch with two maps followed by one with four; lastWon tells whether map 1, the last of the
// first two, was won in between.
struct MergeCase {
  const char* label;
  bool lastWon;
  std::vector<M> expected;
};

class Merge : public Store, public ::testing::WithParamInterface<MergeCase> {};

// With map 1 won, the first new map opens and map 3 stays locked, because map 2 is not won yet.
// Without that win both new maps arrive locked. Map 1 itself keeps its lock in both rows, since
// WinMap(1) marks it won and opens only what follows it.
TEST_P(Merge, TwoNewMapsUnlockAtMostOneAfterAWin) {
  Catalogue({{0, false}, {1, false}});
  {
    DataGame* d = Start();
    if (GetParam().lastWon) d->WinMap(1);
    // The first component is really gone only after the tick, so the second Start() has nothing
    // but the stored text to work from.
    Destroy(d->gameObject());
    engine.Tick(0.1f);
  }
  Catalogue({{0, false}, {1, false}, {2, false}, {3, false}});
  DataGame* d = Start();
  EXPECT_EQ(Maps(d), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Merge,
                         ::testing::Values(MergeCase{"last_won", true, {{0, false, false}, {1, true, true}, {2, false, false}, {3, true, false}}},
                                           MergeCase{"last_not_won", false, {{0, false, false}, {1, true, false}, {2, true, false}, {3, true, false}}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Store, WinMapUnlocksNextAndTheLastUnlocksNothing) {
  Catalogue({{0, false}, {1, false}, {2, false}});
  DataGame* d = Start();
  d->WinMap(0);
  EXPECT_EQ(Maps(d), (std::vector<M>{{0, false, true}, {1, false, false}, {2, true, false}}));
  // Map 2 is still locked here. Winning it sets its won flag and leaves the lock as it is, and no
  // entry follows that could be opened.
  d->WinMap(2);
  EXPECT_EQ(Maps(d), (std::vector<M>{{0, false, true}, {1, false, false}, {2, true, true}}));
  EXPECT_NE(Prefs::GetString("Data").find("\"isWinMap\":true"), std::string::npos) << "saved at once";
}

// One stored record with the flags it starts from, the maps expected after loading, and whether
// loading has to repair it.
struct TutorialRecordCase {
  const char* label;
  bool tutorialComplete;
  bool map0Won;
  std::vector<M> expected;
  bool repaired;
};

class TutorialRecord : public Store, public ::testing::WithParamInterface<TutorialRecordCase> {};

// The tutorial is saved as done seconds before its map is won: a record closed in between must not
// hide map 0 while map 1 stays locked.
TEST_P(TutorialRecord, CompleteTutorialMeansMapZeroWonAtLoad) {
  const TutorialRecordCase& k = GetParam();
  Catalogue({{0, false}, {1, false}, {2, false}});
  // Map 1 is stored as unlocked exactly when map 0 is won, so the only contradiction a row can
  // hold is a finished tutorial without that win.
  Prefs::SetString("Data", std::string(R"({"namePlayer":"Ann","coin":5,"tutorialComplete":)") + (k.tutorialComplete ? "true" : "false") +
                               R"(,"listSkin":["Skin4"],"CurrentSkin":"Skin4","listMap":[{"idMap":0,"nameMap":"Map0","islock":false,"isWinMap":)" +
                               (k.map0Won ? "true" : "false") +
                               R"(},{"idMap":1,"nameMap":"Map1","islock":)" + (k.map0Won ? "false" : "true") +
                               R"(,"isWinMap":false},{"idMap":2,"nameMap":"Map2","islock":true,"isWinMap":false}]})");
  LogCapture log;
  DataGame* d = Start();
  // In the repaired row map 0 becomes won and map 1 opens too, the same result as a real win; map
  // 2 stays locked.
  EXPECT_EQ(Maps(d), k.expected);
  EXPECT_EQ(log.Contains(LogLevel::Warning, "map 0 is marked won"), k.repaired);
  // Parsed afresh from the store, so it shows what the next launch would read and not just the
  // state in memory.
  auto stored = DataGame::FromJson(Prefs::GetString("Data"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->listMap[0].isWinMap, k.map0Won || k.repaired) << "the repair is saved";
  // The repair touches the map flags only; the other values pass through unchanged.
  EXPECT_EQ(stored->coin, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialRecord,
    ::testing::Values(TutorialRecordCase{"complete_not_won", true, false, {{0, false, true}, {1, false, false}, {2, true, false}}, true},
                      TutorialRecordCase{"complete_and_won", true, true, {{0, false, true}, {1, false, false}, {2, true, false}}, false},
                      TutorialRecordCase{"not_complete", false, false, {{0, false, false}, {1, true, false}, {2, true, false}}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Store, CoinsSkinsAndOpenMapId) {
  Catalogue({{0, false}, {1, false}, {2, false}, {3, false}, {4, false}});
  DataGame* d = Start();
  // 0 + 3 - 5 gives -2.
  d->UpdateCoin(3, true);
  d->UpdateCoin(5, false);
  EXPECT_EQ(d->dataPlayer.coin, -2) << "no lower bound";
  // Brings the balance from -2 to 2147483645, so the next 100 would pass the largest int and is
  // cut off there.
  d->UpdateCoin(2147483647, true);
  d->UpdateCoin(100, true);
  EXPECT_EQ(d->dataPlayer.coin, 2147483647) << "saturates instead of wrapping";

  d->UpdateSkin("Skin");  // a part of "Skin4"
  EXPECT_EQ(d->dataPlayer.listSkin, (std::vector<std::string>{"Skin4"}));
  d->UpdateSkin("Skin12");
  EXPECT_EQ(d->dataPlayer.listSkin, (std::vector<std::string>{"Skin4", "Skin12"}));

  EXPECT_EQ(d->IdMapOpenNew(), 0) << "only map 0 unlocked";
  // Each win opens the following map: winning 0, 1 and 2 opens 1, 2 and 3, while map 4 stays
  // locked.
  for (int i = 0; i < 3; ++i) d->WinMap(i);
  EXPECT_EQ(d->IdMapOpenNew(), 2) << "maps 0 to 3 unlocked";
}

TEST_F(Store, LockAndNameLookups) {
  Catalogue({{0, false}, {1, false}, {2, true}});
  DataGame* d = Start();
  EXPECT_FALSE(d->MapIsLock(0));
  EXPECT_TRUE(d->MapIsLock(1));
  // Map 2 has no entry in the record because it is coming soon, and it still answers as locked.
  EXPECT_TRUE(d->MapIsLock(2)) << "coming soon";
  EXPECT_TRUE(d->MapComingSoon(2));
  EXPECT_EQ(d->GetNameMap(1), "Map1");
  LogCapture log;
  // An id that is in neither the catalogue nor the record counts as locked and has an empty name;
  // the error line names the id.
  EXPECT_TRUE(d->MapIsLock(9));
  EXPECT_EQ(d->GetNameMap(9), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no record entry for map 9"));
}

TEST_F(Store, NamesWithQuotesBackslashesAndUnicodeSurvive) {
  Catalogue({{0, false}});
  // In UTF-8 these nine characters take 15 bytes: six of one byte, then 2, 3 and 4. A limit of ten
  // counted in bytes would cut the name.
  const std::string name = "Zoë\"Q\"\\忍🦊";  // nine characters, within the limit
  {
    DataGame* d = Start();
    d->UpdateName(name);
    // Ends the first launch, so the name must come back through the stored text with its quotes
    // and backslash escaped and read again.
    Destroy(d->gameObject());
    engine.Tick(0.1f);
  }
  DataGame* d = Start();
  EXPECT_EQ(d->dataPlayer.namePlayer, name);
}

TEST_F(Store, SaveAndLoadWriteTheTextToTheLog) {
  Catalogue({{0, false}});
  LogCapture log;
  DataGame* d = Start();
  d->UpdateTutorialComplete(true);
  EXPECT_TRUE(log.Contains("\"tutorialComplete\":true"));
}

// A stored text and what must be left of it after loading: name, coins and map count, whether the
// original is put aside, and the warning to expect if there is one.
struct BadRecordCase {
  const char* label;
  const char* stored;
  const char* name;  // expected name afterwards
  int coin;
  size_t maps;       // listMap length afterwards
  // True when the original text must also be found under "DataUnreadable". Rows whose values
  // merely have the wrong type or range are repaired without such a copy.
  bool keptAside;
  const char* warning = nullptr;  // a repair line that must be logged
};

class BadRecord : public Store, public ::testing::WithParamInterface<BadRecordCase> {};

// The catalogue has maps 0 and 1, so the merge brings every row to at least two map entries, even
// when the stored list is empty or missing.
TEST_P(BadRecord, NeverCrashesNorLosesWhatCanBeRead) {
  const BadRecordCase& k = GetParam();
  Catalogue({{0, false}, {1, false}});
  Prefs::SetString("Data", k.stored);
  LogCapture log;
  DataGame* d = Start();
  EXPECT_EQ(d->dataPlayer.namePlayer, k.name);
  EXPECT_EQ(d->dataPlayer.coin, k.coin);
  EXPECT_EQ(d->dataPlayer.listMap.size(), k.maps);
  // The skin list must hold something even where the stored one is absent or of the wrong type.
  EXPECT_FALSE(d->dataPlayer.listSkin.empty());
  if (k.keptAside) {
    EXPECT_EQ(Prefs::GetString("DataUnreadable"), k.stored);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
  } else {
    EXPECT_FALSE(Prefs::HasKey("DataUnreadable"));
  }
  if (k.warning) {
    EXPECT_TRUE(log.Contains(LogLevel::Warning, k.warning)) << k.warning;
  }
  // What is stored now reads back cleanly.
  EXPECT_TRUE(DataGame::FromJson(Prefs::GetString("Data")).has_value());
}

// Text that is no JSON object costs the whole record: name "You", 0 coins, 2 maps. Otherwise each
// readable value stays, as in missing_keys, where the 55 coins survive beside a default name.
// orphan_entry_kept counts 3 maps: the stored 0 and 42, plus map 1 from the catalogue. In
// map_id_beyond_int the entry with the huge id is dropped and map 1 is added, which makes 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecord,
    ::testing::Values(
        BadRecordCase{"not_json", "{\"namePlayer\":\"Ann\",\"coin\":", "You", 0, 2, true},
        BadRecordCase{"not_an_object", "[1,2,3]", "You", 0, 2, true},
        BadRecordCase{"missing_keys", "{\"coin\":55}", "You", 55, 2, false},
        BadRecordCase{"wrong_types", "{\"namePlayer\":7,\"coin\":\"lots\",\"listSkin\":\"x\",\"listMap\":{}}", "You", 0, 2, false},
        BadRecordCase{"empty_map_list", "{\"namePlayer\":\"Ann\",\"coin\":9,\"listMap\":[]}", "Ann", 9, 2, false},
        BadRecordCase{"orphan_entry_kept",
                      "{\"namePlayer\":\"Ann\",\"coin\":1,\"listMap\":[{\"idMap\":0,\"nameMap\":\"a\",\"islock\":false,\"isWinMap\":true},"
                      "{\"idMap\":42,\"nameMap\":\"gone\",\"islock\":true,\"isWinMap\":false}]}",
                      "Ann", 1, 3, false},
        BadRecordCase{"coin_not_whole", "{\"namePlayer\":\"Ann\",\"coin\":12.7}", "Ann", 12, 2, false,
                      "'coin' is not a whole number; 12 is used"},
        // Truncated, 9999999999 would become map 1410065407.
        BadRecordCase{"map_id_beyond_int",
                      "{\"coin\":1,\"listMap\":[{\"idMap\":0,\"islock\":false},{\"idMap\":9999999999,\"islock\":false}]}",
                      "You", 1, 2, false, "idMap 9999999999"},
        BadRecordCase{"skin_not_a_string", "{\"coin\":1,\"listSkin\":[\"Skin4\",7]}", "You", 1, 2, false,
                      "'listSkin' element 1 is not a string"},
        // One value that does not read costs that value only; the text is kept as it was.
        BadRecordCase{"lone_surrogate_in_the_name",
                      "{\"namePlayer\":\"\\udc80\",\"coin\":120,\"listMap\":[{\"idMap\":0,\"islock\":false,\"isWinMap\":true},"
                      "{\"idMap\":1,\"islock\":false,\"isWinMap\":false}]}",
                      "You", 120, 2, true, "'namePlayer' holds text that does not read"},
        BadRecordCase{"broken_escape_in_a_map_name",
                      "{\"namePlayer\":\"Ann\",\"coin\":7,\"listMap\":[{\"idMap\":0,\"nameMap\":\"a\\ud800b\",\"islock\":false}]}",
                      "Ann", 7, 2, true, "'listMap[0].nameMap' holds text that does not read"},
        BadRecordCase{"bytes_that_are_not_utf8", "{\"namePlayer\":\"\xff\xfe\",\"coin\":3}", "You", 3, 2, true,
                      "'namePlayer' holds text that does not read"},
        BadRecordCase{"map_flag_not_a_bool", "{\"coin\":1,\"listMap\":[{\"idMap\":0,\"islock\":\"no\"}]}", "You", 1, 2, false,
                      "'islock' is not true or false"},
        // A stored name is read as typing is: at most ten characters, no control characters.
        BadRecordCase{"name_over_the_limit", "{\"namePlayer\":\"ABCDEFGHIJKLMN\",\"coin\":2}", "ABCDEFGHIJ", 2, 2, false,
                      "more than 10 characters"},
        BadRecordCase{"control_characters_in_the_name", "{\"namePlayer\":\"A\\tB\\u007f\\n\",\"coin\":2}", "AB", 2, 2, false,
                      "\"AB\" is used"}),
    [](const auto& info) { return std::string(info.param.label); });

// Whatever the stored value is, an unreadable one stays as it was, and a later one never replaces it.
TEST_F(Store, EveryUnreadableValueIsKeptUnderItsOwnKey) {
  Catalogue({{0, false}});
  // A number, a string with broken JSON, a bool and an array: four values that give no record, of
  // which only the second is text.
  const std::vector<nlohmann::json> values{5, "{\"coin\":", true, nlohmann::json::array({1, 2})};
  for (const auto& v : values) {
    // Overwrites the valid record that the previous pass saved, so each Start() meets a bad value
    // of its own.
    Prefs::SetValue("Data", v);
    DataGame* d = Start();
    EXPECT_EQ(d->dataPlayer.namePlayer, "You");
  }
  // The first value takes the plain key and later ones count up from 2. Reusing one key would lose
  // the earlier values.
  EXPECT_EQ(Prefs::GetValue("DataUnreadable"), values[0]);
  EXPECT_EQ(Prefs::GetValue("DataUnreadable2"), values[1]);
  EXPECT_EQ(Prefs::GetValue("DataUnreadable3"), values[2]);
  EXPECT_EQ(Prefs::GetValue("DataUnreadable4"), values[3]);
}

TEST_F(Store, ARecordStoredAsAnObjectIsReadAsTheRecord) {
  Catalogue({{0, false}, {1, false}});
  // The value is a JSON object rather than a string holding JSON, and its list has map 0 only.
  Prefs::SetValue("Data", {{"namePlayer", "Ann"}, {"coin", 123}, {"tutorialComplete", true}, {"listSkin", {"Skin4"}},
                           {"CurrentSkin", "Skin4"},
                           {"listMap", {{{"idMap", 0}, {"nameMap", "Map0"}, {"islock", false}, {"isWinMap", true}}}}});
  DataGame* d = Start();
  EXPECT_EQ(d->dataPlayer.namePlayer, "Ann");
  EXPECT_EQ(d->dataPlayer.coin, 123);
  // Map 1 is new to this record and opens at once, because map 0, the last one stored, is won.
  EXPECT_EQ(Maps(d), (std::vector<M>{{0, false, true}, {1, false, false}}));
  EXPECT_FALSE(Prefs::HasKey("DataUnreadable"));
  EXPECT_TRUE(DataGame::FromJson(Prefs::GetString("Data")).has_value()) << "stored as text from now on";
}

// The record is the player's: keys a later version wrote outlive this version's saves.
TEST_F(Store, UnknownKeysOfTheRecordSurviveSaves) {
  Catalogue({{0, false}});
  // There is an unknown key at the top level and another inside a map entry, since the two levels
  // could be lost separately.
  Prefs::SetString("Data", R"({"namePlayer":"Ann","coin":4,"stars":{"0":3},)"
                           R"("listMap":[{"idMap":0,"nameMap":"Map0","islock":false,"isWinMap":false,"bestTime":12.5}]})");
  DataGame* d = Start();
  // Changes a known value so that the record is written again: 4 coins become 5.
  d->UpdateCoin(1, true);
  const std::string text = Prefs::GetString("Data");
  EXPECT_NE(text.find(R"("stars":{"0":3})"), std::string::npos) << text;
  // Within a map entry the unknown key follows the known ones too.
  EXPECT_NE(text.find(R"("isWinMap":false,"bestTime":12.5})"), std::string::npos) << text;
  EXPECT_EQ(text.rfind(R"({"namePlayer":"Ann","coin":5,)", 0), 0u) << "known keys first, in their order";
}

}  // namespace
