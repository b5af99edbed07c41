#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "game/ads/Mng.h"
#include "game/ads/RemoteConfigApply.h"
#include "game/services/MngFirebase.h"
#include "sdk/firebase/Analytics.h"
#include "sdk/firebase/RemoteConfig.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using firebase::DependencyStatus;
using firebase::FirebaseApp;
using firebase::analytics::FirebaseAnalytics;
using firebase::remote_config::FirebaseRemoteConfig;

constexpr const char* kFull = R"({"entries": {"capping_inter": "45", "show_ads": "true", "native_ads": "[]",
  "open_ads_new": "[]", "banner_ads_new": [{"id": "banner_a", "ecpm": 2.5}], "mrec_ads_new": "[]",
  "interstitial_ads_new": "[]", "rewarded_ads_new": "[]", "show_open_ad": "true", "fix_ecpm": "[]"}})";

struct Services : ::testing::Test {
  Engine engine;
  FakeClock clock;
  ClockScope useClock{&clock};  // restored when the test ends, however it ends
  LogCapture log;
  TempDir dir{"mngfirebase"};
  MngFirebase* fb = nullptr;
  std::vector<RemoteAdConfig> applied;
  int configErrors = 0;

  void SetUp() override {
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Logging::SetStderr(false);
  }
  void TearDown() override {
    Application::SetReachabilityOverride(std::nullopt);
    FirebaseRemoteConfig::SetSource("");
    FirebaseApp::SetDependencyStatusForTesting(DependencyStatus::Available);
    Logging::SetStderr(true);
  }
  void Source(const std::string& text) {
    std::ofstream(dir / "rc.json") << text;
    FirebaseRemoteConfig::SetSource((dir / "rc.json").string());
  }
  void Make() {
    fb = GameObject::Create("MngFirebase")->AddComponent<MngFirebase>();
    fb->applyToWaterfall = [this](const RemoteAdConfig& c) { applied.push_back(c); };
    fb->onConfigError = [this] { ++configErrors; };
  }
  void Tick(int frames = 10) {
    for (int i = 0; i < frames; ++i) engine.Tick(0.05f);
  }
};

// ---- the fetch's outcome ----

struct OutcomeCase {
  const char* label;
  DependencyStatus status;
  enum Source { Good, Missing, Throttled, Twice } source;
  const char* line;
  bool applied;
  friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.label; }
};

class FetchOutcomes : public Services, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(FetchOutcomes, LogTheirLineAndApplyOnlyOnSuccess) {
  const OutcomeCase& c = GetParam();
  FirebaseApp::SetDependencyStatusForTesting(c.status);
  if (c.source == OutcomeCase::Missing) FirebaseRemoteConfig::SetSource((dir / "none.json").string());
  else Source(kFull);
  if (c.source == OutcomeCase::Throttled) {
    // Five reads within the hour use up the quota.
    for (int i = 0; i < FirebaseRemoteConfig::kQuotaFetches; ++i) FirebaseRemoteConfig::DefaultInstance()->FetchAsync(0);
    Tick(2);
  }
  Make();
  if (c.source == OutcomeCase::Twice) {
    // Two chains side by side: the first fetch ends while the second one is in flight.
    fb->Initialized();
    fb->Initialized();
  }
  Tick();
  EXPECT_TRUE(log.Contains(c.line)) << c.line;
  EXPECT_EQ(fb->isInitialized, c.applied);
  EXPECT_EQ(applied.empty(), !c.applied);
  if (c.applied) {
    EXPECT_EQ(applied.back().timeCappingInterstitial, 45);
  }
}

INSTANTIATE_TEST_SUITE_P(
    MngFirebase, FetchOutcomes,
    ::testing::Values(
        OutcomeCase{"success", DependencyStatus::Available, OutcomeCase::Good, "Fetch SS for unknown reason", true},
        OutcomeCase{"dependency_missing", DependencyStatus::UnavilableMissing, OutcomeCase::Good,
                    "Could not resolve all Firebase dependencies: UnavilableMissing", false},
        OutcomeCase{"dependency_other", DependencyStatus::UnavailableOther, OutcomeCase::Good,
                    "Could not resolve all Firebase dependencies: UnavailableOther", false},
        OutcomeCase{"fetch_error", DependencyStatus::Available, OutcomeCase::Missing, "Fetch failed for unknown reason", false},
        OutcomeCase{"throttled", DependencyStatus::Available, OutcomeCase::Throttled, "Fetch throttled until 2026-01-01 01:00:00 UTC", false},
        OutcomeCase{"pending_then_applied", DependencyStatus::Available, OutcomeCase::Twice, "Latest Fetch call still pending.", true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Services, AfterAnApplyInitialisingAgainDoesNothing) {
  Source(kFull);
  Make();
  Tick();
  ASSERT_TRUE(fb->isInitialized);
  Source(R"({"entries": {"capping_inter": "99"}})");
  fb->Initialized();
  Tick();
  EXPECT_EQ(applied.size(), 1u);
  EXPECT_EQ(log.Count("Fetch SS for unknown reason"), 1u);
}

TEST_F(Services, AFailedFetchIsTriedAgainAndAConfigurationLateByTenSecondsIsAnError) {
  FirebaseRemoteConfig::SetSource((dir / "none.json").string());
  Make();
  Tick(3);    // the fetch starts in the third frame
  Tick(199);  // 9.95 s later
  EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
  EXPECT_EQ(configErrors, 0);
  Tick(2);
  EXPECT_EQ(configErrors, 1);
  Source(kFull);
  fb->Initialized();
  Tick();
  EXPECT_TRUE(fb->isInitialized);
  EXPECT_EQ(applied.size(), 1u);
  Tick(220);
  EXPECT_EQ(configErrors, 1) << "the apply cancelled the second fetch's time-out";
}

TEST_F(Services, DestroyedWhileItsChainRunsItAppliesNothing) {
  Source(kFull);
  Make();
  Tick(2);  // the dependency check is back, the fetch about to start
  Destroy(fb->gameObject());
  Tick(20);
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(MngFirebase::ins(), nullptr);
}

// ---- the keys ----

struct KeyCase {
  const char* label;
  const char* entries;  ///< the "entries" object
  std::optional<int32_t> cap;
  std::optional<bool> showAds;
  bool showOpenAd;
  const char* line;  ///< a log line it must write ("" for none)
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }
};

class Keys : public Services, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, ReadAsTheWaterfallTakesThem) {
  const KeyCase& c = GetParam();
  Source(std::string(R"({"entries": )") + c.entries + "}");
  Make();
  Tick();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].timeCappingInterstitial, c.cap);
  EXPECT_EQ(applied[0].isShowAds, c.showAds);
  EXPECT_EQ(applied[0].showOpenAd, c.showOpenAd);
  if (*c.line) {
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    MngFirebase, Keys,
    ::testing::Values(
        KeyCase{"present", R"({"capping_inter": "45", "show_ads": "true", "show_open_ad": "1"})", 45, true, true, ""},
        KeyCase{"missing_reads_as_zero_and_false", R"({})", 0, false, false, ""},
        KeyCase{"ads_off", R"({"capping_inter": "30", "show_ads": "false"})", 30, false, false, ""},
        KeyCase{"cap_not_an_integer_keeps_the_cap", R"({"capping_inter": "30s", "show_ads": "true"})", std::nullopt, true, false,
                "capping_inter '30s' is not an integer"},
        KeyCase{"cap_decimal_keeps_the_cap", R"({"capping_inter": "30.5", "show_ads": "true"})", std::nullopt, true, false, "not an integer"},
        KeyCase{"cap_above_the_range_saturates", R"({"capping_inter": "99999999999", "show_ads": "on"})", INT32_MAX, true, false,
                "beyond the 32-bit range"},
        KeyCase{"cap_below_the_range_saturates", R"({"capping_inter": "-99999999999", "show_ads": "on"})", INT32_MIN, true, false,
                "beyond the 32-bit range"},
        KeyCase{"show_ads_not_a_boolean_keeps_the_switch", R"({"capping_inter": "30", "show_ads": "maybe"})", 30, std::nullopt, false,
                "show_ads 'maybe' is not a boolean"},
        KeyCase{"show_open_ad_not_a_boolean", R"({"show_ads": "yes", "show_open_ad": "sometimes"})", 0, true, false,
                "show_open_ad 'sometimes' is not a boolean"}),
    [](const auto& info) { return std::string(info.param.label); });

// Through the waterfall's own entry points: what converted is written, the rest stays.
TEST_F(Services, TheWaterfallTakesWhatConvertedAndKeepsTheRest) {
  auto* mng = GameObject::Create("Mng")->AddComponent<Mng>();
  mng->Ids(AdFormat::banner) = {DataIdAd("banner_a", 0.001, Network::admob), DataIdAd("banner_b", 0.0005, Network::admob)};
  mng->remote.timeCappingInterstitial = 30;
  Source(R"({"entries": {"capping_inter": "soon", "show_ads": "false", "banner_ads_new": [{"id": "banner_a", "ecpm": 2.5}]}})");
  Make();
  fb->applyToWaterfall = [](const RemoteAdConfig& c) { ApplyRemoteAdConfig(*Mng::ins(), c); };
  Tick();
  EXPECT_EQ(mng->remote.timeCappingInterstitial, 30);
  EXPECT_FALSE(mng->remote.isShowAds);
  EXPECT_DOUBLE_EQ(mng->Ids(AdFormat::banner)[0].revenue, 0.0025);
  EXPECT_DOUBLE_EQ(mng->Ids(AdFormat::banner)[1].revenue, 0.0005);
}

// ---- the analytics rate limit ----

struct RateCase {
  const char* label;
  std::vector<double> logAt;   ///< seconds after the first call
  std::vector<double> sentAt;  ///< seconds after the first call
  friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.label; }
};

class RateLimit : public Services, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateLimit, SendsOneEventEveryHalfSecondInOrder) {
  Make();
  fb->isInitialized = true;  // no initialisation chain to drop waiting events
  Tick(1);
  const double t0 = Time::State().unscaledTime;
  size_t next = 0;
  for (int frame = 0; frame < 80; ++frame) {
    while (next < GetParam().logAt.size() && Time::State().unscaledTime - t0 >= GetParam().logAt[next] - 1e-6)
      fb->Log("e" + std::to_string(next++), std::vector<Parameter>{{"version", "1.0.0"}});
    Tick(1);
  }
  std::vector<double> sent;
  std::vector<std::string> order;
  for (const auto& r : FirebaseAnalytics::Records()) {
    sent.push_back(std::round((r["time"].get<double>() - t0) * 20) / 20);  // to the frame
    order.push_back(r["name"]);
  }
  EXPECT_EQ(sent, GetParam().sentAt);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], "e" + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(MngFirebase, RateLimit,
                         ::testing::Values(RateCase{"four_in_one_frame", {0, 0, 0, 0}, {0, 0.5, 1.0, 1.5}},
                                           RateCase{"a_call_after_the_window_goes_at_once", {0, 0.6}, {0, 0.6}},
                                           RateCase{"a_call_inside_the_window_waits_for_its_end", {0, 0.3}, {0, 0.5}},
                                           RateCase{"a_backlog_keeps_the_pace", {0, 0.3, 0.4, 1.7}, {0, 0.5, 1.0, 1.7}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Services, EventsStillWaitingWhenTheDefaultsAreSetAreDropped) {
  Source(kFull);
  Make();
  fb->Log("first");
  fb->Log("second");
  fb->Log("third");
  Tick(40);
  ASSERT_TRUE(fb->isInitialized);
  ASSERT_EQ(FirebaseAnalytics::Records().size(), 1u);
  EXPECT_EQ(FirebaseAnalytics::Records()[0]["name"], "first");
  EXPECT_TRUE(fb->eventWaitLogs.empty());
}

}  // namespace
