/*
 * Checks which ad revenues and events Adjust accepts, and where the accepted ones end up. Every
 * test needs a live Engine and, except for the one on refusals, a successful InitSdk() before
 * tracking. An accepted call adds a JSON record that Records() returns from memory and that is
 * also written as one line to a file in the save folder. The two file tests point
 * Application::persistentDataPath() at a temporary folder, let the Engine go, and then read the
 * file back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/platform/Application.h"
#include "engine/platform/Json.h"
#include "engine/scene/Engine.h"
#include "sdk/adjust/Adjust.h"
#include "tests/support/TempDir.h"

namespace {
using adjust::Adjust;
using adjust::AdjustAdRevenue;
using adjust::AdjustEvent;

// Builds a revenue that is valid but for the three arguments, so a refused row fails on the value
// it names.
AdjustAdRevenue Revenue(std::string source, double amount, std::string currency) {
  AdjustAdRevenue r(std::move(source));
  r.SetRevenue(amount, std::move(currency));
  r.adRevenueNetwork = "AdMob Network";
  r.adRevenueUnit = "unit";
  r.adRevenuePlacement = "BannerAds";
  return r;
}

struct RevenueCase {
  const char* label;
  AdjustAdRevenue revenue;
  bool accepted;
};

class AdRevenueRules : public ::testing::TestWithParam<RevenueCase> {};

TEST_P(AdRevenueRules, FollowTheService) {
  Engine engine;
  ASSERT_TRUE(Adjust::InitSdk({"token", "sandbox"}));
  EXPECT_EQ(Adjust::TrackAdRevenue(GetParam().revenue), GetParam().accepted);
  // A refusal must leave no record behind. The exact counts need records to start empty for each
  // test.
  EXPECT_EQ(Adjust::Records().size(), GetParam().accepted ? 1u : 0u);
}

const double kInf = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(Cases, AdRevenueRules,
                         ::testing::Values(RevenueCase{"valid", Revenue("applovin_max_sdk", 0.0025, "USD"), true},
                                           RevenueCase{"zero", Revenue("applovin_max_sdk", 0, "USD"), true},
                                           RevenueCase{"no_source", Revenue("", 0.1, "USD"), false},
                                           RevenueCase{"negative", Revenue("s", -0.1, "USD"), false},
                                           RevenueCase{"nan", Revenue("s", std::nan(""), "USD"), false},
                                           RevenueCase{"infinite", Revenue("s", kInf, "USD"), false},
                                           RevenueCase{"lower_case_currency", Revenue("s", 1, "usd"), false},
                                           RevenueCase{"short_currency", Revenue("s", 1, "US"), false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Adjust, EventTokensAreSixLettersOrDigits) {
  Engine engine;
  ASSERT_TRUE(Adjust::InitSdk({"token", "production"}));
  EXPECT_TRUE(Adjust::TrackEvent(AdjustEvent("abc123")));
  EXPECT_FALSE(Adjust::TrackEvent(AdjustEvent("abc12")));
  EXPECT_FALSE(Adjust::TrackEvent(AdjustEvent("abc1234")));
  EXPECT_FALSE(Adjust::TrackEvent(AdjustEvent("abc 12")));
}

TEST(Adjust, NothingIsTrackedBeforeAValidStart) {
  Engine engine;
  EXPECT_FALSE(Adjust::TrackAdRevenue(Revenue("s", 1, "USD")));
  EXPECT_FALSE(Adjust::InitSdk({"", "sandbox"}));
  // A non-empty token is not enough: the environment has to be one that is known, like sandbox or
  // production.
  EXPECT_FALSE(Adjust::InitSdk({"token", "staging"}));
  EXPECT_FALSE(Adjust::IsStarted());
  EXPECT_TRUE(Adjust::Records().empty());
}

TEST(Adjust, WritesOneJsonObjectALineIntoTheSaveFolderWithoutTheToken) {
  const TempDir dir("adjust");
  // Set before InitSdk() and cleared once the Engine is gone. It is process-wide, so a path left
  // behind would point later tests at this test's folder.
  Application::persistentDataPath() = dir.string();
  {
    Engine engine;
    ASSERT_TRUE(Adjust::InitSdk({"secret-token", "sandbox"}));
    Adjust::TrackAdRevenue(Revenue("applovin_max_sdk", 0.5, "USD"));
    AdjustEvent e("abc123");
    e.AddCallbackParameter("map", "3");
    Adjust::TrackEvent(e);
  }
  Application::persistentDataPath().clear();
  // Read only after the inner scope has destroyed the Engine, so the session that writes it is
  // over.
  std::ifstream in(dir / Adjust::kFileName);
  std::vector<Json> lines;
  std::string text, line;
  while (std::getline(in, line)) {
    text += line;
    auto j = JsonUtil::Parse(line);
    ASSERT_TRUE(j) << line;
    lines.push_back(*j);
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["kind"], "ad_revenue");
  EXPECT_EQ(lines[0]["revenue"], 0.5);
  EXPECT_EQ(lines[0]["placement"], "BannerAds");
  EXPECT_EQ(lines[1]["token"], "abc123");
  EXPECT_EQ(lines[1]["callbackParameters"]["map"], "3");
  // The whole file is searched, not only the parsed fields.
  EXPECT_EQ(text.find("secret-token"), std::string::npos);
}

// A long session pays an ad every half minute: memory keeps the newest records, the file all.
TEST(Adjust, MemoryKeepsTheNewestRecordsAndTheFileEveryOne) {
  const TempDir dir("adjust-ring");
  Application::persistentDataPath() = dir.string();
  const int n = static_cast<int>(Adjust::kKeptRecords) + 200;
  {
    Engine engine;
    ASSERT_TRUE(Adjust::InitSdk({"token", "sandbox"}));
    // The revenue is the index, so it tells which records survive: of kKeptRecords + 200, numbers
    // 0 to 199 drop out and 200 becomes the oldest kept.
    for (int i = 0; i < n; ++i) Adjust::TrackAdRevenue(Revenue("s", i, "USD"));
    const auto kept = Adjust::Records();
    ASSERT_EQ(kept.size(), Adjust::kKeptRecords);
    EXPECT_EQ(kept.front()["revenue"], 200);
    EXPECT_EQ(kept.back()["revenue"], n - 1);
  }
  Application::persistentDataPath().clear();
  std::ifstream in(dir / Adjust::kFileName);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, n);
}
}  // namespace
