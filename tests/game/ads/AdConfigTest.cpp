#include <gtest/gtest.h>

#include <filesystem>

#include "game/ads/AdUnits.h"
#include "game/ads/AdsSetup.h"
#include "game/data/Settings.h"
#include "sdk/sandbox/SandboxInventory.h"
#include "tests/game/ads/SpyAdapters.h"
#include "tests/support/Paths.h"

namespace {

// ---------------------------------------------------------------- remote revenues

struct ConfigCase {
  const char* label;
  std::string open, banner, mrec, interstitial, rewarded;
  std::function<void(Mng&)> check;
};

class ConfigIds : public MngFixture, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigIds, SetRevenuesOfListedUnitsOnly) {
  mng->Ids(AdFormat::rewarded)[0].id = "inter0";  // the same unit in two lists
  mng->Ids(AdFormat::banner).push_back(DataIdAd("banner0", 0.5, Network::admob));  // and twice in one
  const ConfigCase& c = GetParam();
  mng->ConfigId("[]", c.open, c.banner, c.mrec, c.interstitial, c.rewarded, true);
  c.check(*mng);
}

void Unchanged(Mng& m) {
  EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[0].revenue, 0.004);
  EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[1].revenue, 0.002);
  EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[2].revenue, 0.001);
  EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[3].revenue, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigIds,
    ::testing::Values(
        ConfigCase{"ecpm_per_thousand", "[]", R"([{"id": "banner1", "ecpm": 2.5}, {"id": "banner2", "ecpm": 0}])", "[]", "[]", "[]",
                   [](Mng& m) {
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[1].revenue, 0.0025);
                     EXPECT_EQ(m.Ids(AdFormat::banner)[2].revenue, 0);
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[0].revenue, 0.004);
                   }},
        ConfigCase{"later_element_wins_and_first_entry_of_a_repeated_id", "[]",
                   R"([{"id": "banner0", "ecpm": 1}, {"id": "banner0", "ecpm": 3}])", "[]", "[]", "[]",
                   [](Mng& m) {
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[0].revenue, 0.003);
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[3].revenue, 0.5);
                   }},
        ConfigCase{"unknown_ids_and_empty_arrays_change_nothing", "[]", R"([{"id": "elsewhere", "ecpm": 9}])", "[]", "[]", "[]", Unchanged},
        ConfigCase{"text_that_does_not_parse", "", "[{\"id\": ", "{}", "null", "42", Unchanged},
        ConfigCase{"a_number_out_of_range_spoils_its_list", "[]", R"([{"id": "banner0", "ecpm": 1e400}])", "[]", "[]", "[]", Unchanged},
        ConfigCase{"bad_elements_are_skipped_one_by_one", "[]",
                   R"([{"ecpm": 1}, {"id": 3, "ecpm": 1}, {"id": "banner0", "ecpm": -1}, {"id": "banner0", "ecpm": "2"},
                       {"id": "banner0"}, 7, {"id": "banner2", "ecpm": 1.5}])",
                   "[]", "[]", "[]",
                   [](Mng& m) {
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[0].revenue, 0.004);
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[1].revenue, 0.002);
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::banner)[2].revenue, 0.0015);
                   }},
        ConfigCase{"each_string_its_own_list", "[]", "not json", R"([{"id": "mrec0", "ecpm": 4}])", R"([{"id": "inter0", "ecpm": 5}])", "[]",
                   [](Mng& m) {
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::interstitial)[0].revenue, 0.005);
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::rewarded)[0].revenue, 0.004);  // same id, other list
                     EXPECT_DOUBLE_EQ(m.Ids(AdFormat::mrec)[0].revenue, 0.004);      // applied although the banner text was bad
                     Unchanged(m);
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MngFixture, FixListsChangeNoEntry) {
  const auto before = mng->Ids(AdFormat::interstitial);
  mng->FixEcpm(R"([{"id": "inter1", "network": "admob"}, {"id": "inter2", "network": "unity"}, {"network": "max"}, 3])");
  mng->FixEcpm("{");
  ASSERT_EQ(mng->Ids(AdFormat::interstitial).size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(mng->Ids(AdFormat::interstitial)[i].id, before[i].id);
    EXPECT_EQ(mng->Ids(AdFormat::interstitial)[i].revenue, before[i].revenue);
  }
}

// ---------------------------------------------------------------- settings and unit lists

TEST(AdsData, TheShippedFilesLoad) {
  std::string error;
  ASSERT_TRUE(AdsSetup::LoadContent(DataDir(), DataDir() + "/settings.json", DataDir() + "/sandbox/inventory.json", 1, error)) << error;
  AdsSetup::Reset();
  for (const auto& e : std::filesystem::directory_iterator(DataDir() + "/sandbox"))
    EXPECT_TRUE(SandboxInventory::LoadFile(e.path().string(), error)) << error;
}

struct BadFile {
  const char* label;
  const char* text;
  const char* field;
};

class SettingsErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SettingsErrors, NameTheField) {
  std::string error;
  EXPECT_FALSE(Settings::Parse(GetParam().text, "settings.json", error));
  EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsErrors,
    ::testing::Values(BadFile{"not_json", "[", "settings.json"}, BadFile{"unknown_key", R"({"eventserver": ""})", "eventserver"},
                      BadFile{"event_server_not_http", R"({"eventServer": "file:///etc/passwd"})", "eventServer"},
                      BadFile{"event_server_with_a_space", R"({"eventServer": "http://a b/"})", "eventServer"},
                      BadFile{"event_server_with_credentials", R"({"eventServer": "https://user:secret@events.example.com"})", "eventServer"},
                      BadFile{"event_server_with_a_query", R"({"eventServer": "https://events.example.com/?k=1"})", "eventServer"},
                      BadFile{"remote_config_with_credentials", R"({"remoteConfig": "https://u:p@rc.example.com/rc.json"})", "remoteConfig"},
                      BadFile{"store_page_script", R"x({"storePage": "javascript:alert(1)"})x", "storePage"},
                      BadFile{"admob_app_id", R"({"admob": {"appId": "ca-app-pub-1/2"}})", "admob.appId"},
                      BadFile{"admob_fallback_unit", R"({"admob": {"bannerLow": "banner"}})", "admob.bannerLow"},
                      BadFile{"adjust_environment", R"({"adjust": {"environment": "staging"}})", "adjust.environment"},
                      BadFile{"empty_unit_id", R"({"adUnits": {"a": ""}})", "adUnits.a"},
                      BadFile{"mintegral_table_not_a_list", R"({"mintegral": {"banners": {"placement": "1", "unit": "2"}}})", "mintegral.banners"},
                      BadFile{"mintegral_unit_missing", R"({"mintegral": {"rewardeds": [{"placement": "1"}]}})", "mintegral.rewardeds[0].unit"},
                      BadFile{"mintegral_id_with_the_joiner", R"({"mintegral": {"interstitialLow": {"placement": "1_2", "unit": "3"}}})",
                              "mintegral.interstitialLow.placement"}),
    [](const auto& info) { return std::string(info.param.label); });

class UnitListErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnitListErrors, NameTheField) {
  std::string error;
  auto settings = Settings::Parse(R"({"adUnits": {"a": "ca-app-pub-1/2", "u": "Rewarded_Android"}})", "s", error);
  ASSERT_TRUE(settings) << error;
  EXPECT_FALSE(AdUnits::Parse(GetParam().text, "units.json", *settings, error));
  EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitListErrors,
    ::testing::Values(BadFile{"unknown_unit_name", R"({"banner": [{"unit": "b", "revenue": 0.001, "network": "admob"}]})", "banner[0].unit"},
                      BadFile{"admob_entry_of_another_id", R"({"rewarded": [{"unit": "u", "revenue": 0.001, "network": "admob"}]})",
                              "rewarded[0].unit"},
                      BadFile{"negative_revenue", R"({"open": [{"unit": "a", "revenue": -1, "network": "admob"}]})", "open[0].revenue"},
                      BadFile{"unknown_network", R"({"mrec": [{"unit": "a", "revenue": 0, "network": "facebook"}]})", "mrec[0].network"},
                      BadFile{"refresh_of_zero", R"({"timeRefreshBannerTarget": 0})", "timeRefreshBannerTarget"},
                      BadFile{"placeholder_not_a_point", R"({"mrecPlaceholder": {"max": [1], "admob": [0, 0]}})", "mrecPlaceholder.max"},
                      BadFile{"misspelt_key", R"({"banners": []})", "banners"}),
    [](const auto& info) { return std::string(info.param.label); });
}  // namespace
