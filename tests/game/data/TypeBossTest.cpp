/*
 * Checks the boss kinds against one table of rows, each pairing a kind with its number, its name
 * and whether a map may ask for it. The same names are then expected in the list made for messages
 * and in the error that the map parser gives for an unknown kind.
 */
#include <gtest/gtest.h>

#include "game/data/ContentLoader.h"
#include "game/enemies/BossBase.h"
#include "game/data/TypeBoss.h"

namespace {
TEST(TypeBoss, OneTableGivesNumbersNamesParsingAndMessages) {
  struct Row {
    TypeBoss type;
    int number;
    const char* name;
    bool inMaps;
  };
  for (const Row& r : {Row{TypeBoss::NONE, 0, "none", false}, Row{TypeBoss::FROG, 1, "frog", true},
                       Row{TypeBoss::REAPER, 2, "reaper", true}, Row{TypeBoss::GHOST, 3, "ghost", true},
                       Row{TypeBoss::DUCK, 4, "duck", true}}) {
    EXPECT_EQ(static_cast<int>(r.type), r.number) << r.name;
    EXPECT_STREQ(TypeBossName(r.type), r.name);
    // "none" can be printed but not read back, so a map cannot ask for a boss of that kind.
    EXPECT_EQ(TypeBossFromName(r.name).has_value(), r.inMaps) << r.name;
    if (r.inMaps) {
      EXPECT_EQ(*TypeBossFromName(r.name), r.type);
    }
  }
  // A number outside the enum still gets a printable name.
  EXPECT_STREQ(TypeBossName(static_cast<TypeBoss>(99)), "none");
  EXPECT_FALSE(TypeBossFromName("Frog")) << "names are exact";
  EXPECT_EQ(TypeBossNameList(), "frog, reaper, ghost or duck");
  static_assert(std::is_same_v<BossBase::TypeBoss, TypeBoss>, "the component and the data share one kind");

  std::vector<ContentError> errs;
  EXPECT_FALSE(ContentLoader::ParseMap(R"({"name": "t", "size": [8, 8], "player": [1, 1],
      "receiver": {"rect": [5, 5, 2, 1]}, "bosses": [{"kind": "dragon", "pos": [4, 4], "patrol": [[4, 4]]}]})",
                                       "t.json", errs));
  // The map may cause other errors as well, so the whole list is searched for this one.
  bool said = false;
  for (const ContentError& e : errs)
    said |= e.field == "bosses[0].kind" && e.reason == "must be frog, reaper, ghost or duck (not 'dragon')";
  EXPECT_TRUE(said) << (errs.empty() ? "no error" : errs[0].Message());
}
}  // namespace
