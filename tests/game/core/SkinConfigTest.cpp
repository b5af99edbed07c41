// The skin catalogue: the shipped one, what a malformed one is refused for, the lookup by name,
// and that every skin of the player's rig looks like no other.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "game/art/PlayerRig.h"
#include "game/art/ShopArt.h"
#include "game/core/SkinConfig.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/Paths.h"

namespace {

// Json::parse runs before the catalogue's own checks, so a case must be well-formed JSON to reach
// them. The name "skins.json" is only the prefix of the messages; no file is read here. A refusal
// gives an empty optional and fills error.
std::optional<SkinPoolSO> Parse(const std::string& text, std::string& error) {
  return SkinPoolSO::FromJson(Json::parse(text), "skins.json", PlayerRig(), error);
}

TEST(SkinCatalogue, TheShippedOneSellsEverySkinOfTheRigWithCoinsAndAds) {
  std::string why;
  ASSERT_TRUE(LoadGameContent(DataDir(), why)) << why;
  const SkinPoolSO& pool = GameData::Content().skins;
  ASSERT_GE(pool.SkinConfigs().size(), 8u);
  int ads = 0, coins = 0;
  for (const SkinConfig& c : pool.SkinConfigs()) {
    EXPECT_EQ(c.skinSprite, SkinIconName(c.skinName));
    (c.isClaimedByAds ? ads : coins) += 1;
  }
  EXPECT_GT(ads, 0);
  EXPECT_GT(coins, 0);
  EXPECT_EQ(pool.SkinConfigs().front().skinName, "Skin4") << "the skin a new player wears comes first";
  // Equal counts are enough, because the loader refuses a skin listed twice and one the rig lacks:
  // same size then means same set.
  EXPECT_EQ(pool.SkinConfigs().size(), PlayerSkinNames().size()) << "every skin of the rig is for sale";
  EXPECT_EQ(pool.GetSkinConfig("Skin7")->skinName, "Skin7");
  EXPECT_GT(pool.selection.endValue, 1) << "a selected entry pops";
  // The curve scales the pop, so a value of 0 at time 1 leaves no enlargement behind.
  EXPECT_NEAR(pool.selection.curve.Evaluate(1), 0, 1e-4f) << "and comes back to its size";
  // Comes last, since pool refers into the content that is dropped here.
  GameData::Reset();
}

TEST(SkinCatalogue, ALookupOfAMissingNameLogsAndGivesNothing) {
  SkinPoolSO pool;
  // Filled by hand, so the lookup is tried without the parser or the rig's list of names.
  pool.skinConfigs = {{"Skin4", "", 0, false}};
  LogCapture log;
  EXPECT_EQ(pool.GetSkinConfig("Skin8"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Skin Skin8 not found in SkinPoolSO."));
}

// The text is a whole catalogue and the error is the whole message, in the form file, path of the
// field, reason. It is compared exactly, so a reworded message needs its row changed too.
struct BadCase {
  const char* label;
  const char* text;
  const char* error;
};
// GoogleTest finds this by name when it prints a parameter. The table below has no name generator,
// so the label appears only through here.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }
class SkinCatalogueErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SkinCatalogueErrors, NameTheFieldAndTheReason) {
  std::string error;
  EXPECT_FALSE(Parse(GetParam().text, error));
  EXPECT_EQ(error, GetParam().error);
}

// Each text has one fault, so the single message is predictable. The huge price is about 1e20,
// more than 64 bits hold, and must get the same range message as -5 rather than wrap to some valid
// number. In the curve running back, point 2 has time 0.4 after 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinCatalogueErrors,
    ::testing::Values(
        BadCase{"no_list", R"({})", "skins.json: skins: must be a list of skins"},
        BadCase{"unknown_key", R"({"skins": [], "colour": 1})", "skins.json: colour: unknown key"},
        BadCase{"a_skin_the_rig_lacks", R"({"skins": [{"skinName": "Skin42", "price": 1}]})",
                "skins.json: skins[0].skinName: the player's rig has no skin named 'Skin42'"},
        BadCase{"listed_twice", R"({"skins": [{"skinName": "Skin2", "price": 1}, {"skinName": "Skin2", "price": 5}]})",
                "skins.json: skins[1].skinName: 'Skin2' is listed twice"},
        BadCase{"coin_skin_without_price", R"({"skins": [{"skinName": "Skin2"}]})",
                "skins.json: skins[0].price: missing (a skin is bought with coins unless isClaimedByAds is true)"},
        BadCase{"price_beyond_int", R"({"skins": [{"skinName": "Skin2", "price": 99999999999999999999}]})",
                "skins.json: skins[0].price: must be a whole number from 0 to 100000000"},
        BadCase{"negative_price", R"({"skins": [{"skinName": "Skin2", "price": -5}]})",
                "skins.json: skins[0].price: must be a whole number from 0 to 100000000"},
        BadCase{"ad_flag_not_bool", R"({"skins": [{"skinName": "Skin2", "isClaimedByAds": "yes"}]})",
                "skins.json: skins[0].isClaimedByAds: must be true or false"},
        BadCase{"icon_not_a_recipe", R"({"skins": [{"skinName": "Skin2", "price": 1, "skinSprite": "nope"}]})",
                "skins.json: skins[0].skinSprite: no sprite recipe named 'nope' (leave it out for the skin's own icon)"},
        BadCase{"curve_running_back", R"({"skins": [], "selection": {"curve": [[0, 0], [0.5, 1], [0.4, 0], [1, 0]]}})",
                "skins.json: selection.curve[2]: time must run from 0 to 1, each after the one before"},
        BadCase{"curve_short_of_the_end", R"({"skins": [], "selection": {"curve": [[0, 0], [0.5, 1]]}})",
                "skins.json: selection.curve: must start at time 0 and end at time 1"},
        BadCase{"zero_duration", R"({"skins": [], "selection": {"duration": 0}})",
                "skins.json: selection.duration: must be a number from 0.01 to 10"}));

// Two skins differ in at least this share of the icon's painted pixels: a change of colour or of
// headwear, never the same look twice.
TEST(SkinArt, EverySkinOfTheRigLooksLikeNoOther) {
  // The icons are looked up by name below, so their art has to be registered first.
  RegisterShopArt();
  const std::vector<std::string>& names = PlayerSkinNames();
  ASSERT_GE(names.size(), 8u);
  std::vector<const Bitmap*> icons;
  for (const std::string& n : names) {
    const Sprite* s = Sprites::Get(SkinIconName(n));
    ASSERT_NE(s->name, "missing") << n;
    icons.push_back(s->bitmap.get());
  }
  for (size_t a = 0; a < icons.size(); ++a)
    for (size_t b = a + 1; b < icons.size(); ++b) {
      const Bitmap& x = *icons[a];
      const Bitmap& y = *icons[b];
      int painted = 0, differ = 0;
      // Both bitmaps are read with the same index, which requires icons of one size.
      for (int i = 0; i < x.width() * x.height(); ++i) {
        const uint32_t p = x.data()[i], q = y.data()[i];
        // The top byte is alpha. A pixel is skipped only when it is nearly clear in both icons, so
        // a hat that only one skin wears still counts as a difference.
        if ((p >> 24) < 16 && (q >> 24) < 16) continue;
        ++painted;
        const Color c = Bitmap::Unpack(p), d = Bitmap::Unpack(q);
        // The comparison adds 0 or 1. Shifts of 0.1 in each of r, g and b sum to 0.3 and count;
        // 0.2 in one channel alone does not.
        differ += std::fabs(c.r - d.r) + std::fabs(c.g - d.g) + std::fabs(c.b - d.b) + std::fabs(c.a - d.a) > 0.25f;
      }
      // Whole-number division: with 405 painted pixels more than 40 must differ. Two blank icons
      // fail as well, since 0 is not greater than 0.
      EXPECT_GT(differ, painted / 10) << names[a] << " and " << names[b] << " look alike";
    }
}

}  // namespace
