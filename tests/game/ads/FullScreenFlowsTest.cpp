// The manager's full-screen requests against recording adapters: the interstitial cap, its retry,
// the bidding choice and its ties, the rewarded order and its reward, and the app-open ad at start
// and on the return to the foreground.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/ads/AdServices.h"
#include "tests/game/ads/SpyAdapters.h"

namespace {

struct Flows : MngFixture {
  FakeClock clock;
  ClockScope useClock{&clock};  // restored when the test ends, however it ends
  void SetUp() override {
    MngFixture::SetUp();
    prefs.SetInt(Mng::kPrefOpenGame, 1);
  }
  void TearDown() override {
    AdServices::SetLoadingScreen(nullptr, {}, {});
    MngFixture::TearDown();
  }
  /// The format's walk as if its entry `i` had loaded.
  void LoadedAt(AdFormat f, int i) {
    Walk(f).index = i;
    Walk(f).loading = false;
    Walk(f).status = StatusAds::loaded;
  }
};

// ---------------------------------------------------------------- the cap

struct CapCase {
  const char* label;
  double lastAgo;  ///< seconds since the last capped interstitial; NaN: none yet
  bool capping;
  bool shown, stamped;
};

class InterstitialCap : public Flows, public ::testing::WithParamInterface<CapCase> {};

TEST_P(InterstitialCap, LetsARequestThroughOrNot) {
  const CapCase& c = GetParam();
  LoadedAt(AdFormat::interstitial, 0);
  admob->showInterstitial = true;
  const int64_t before = std::isnan(c.lastAgo) ? -1 : clock.UtcNowTicks() - static_cast<int64_t>(c.lastAgo * Clock::kTicksPerSecond);
  mng->timeShowInterLast = before;
  Take();
  mng->ShowInterstitialAd(c.capping);
  EXPECT_EQ(Called("admob.ShowInterstitialAd inter0"), c.shown) << ::testing::PrintToString(calls);
  EXPECT_EQ(mng->timeShowInterLast, c.stamped ? clock.UtcNowTicks() : before);
  EXPECT_EQ(mng->isCappingInter, c.capping) << "written whether or not the cap let it through";
}

const double kNone = std::nan("");
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialCap,
                         ::testing::Values(CapCase{"first_capped_request", kNone, true, true, true},
                                           CapCase{"below_the_cap", 29.9, true, false, false},
                                           CapCase{"at_the_cap", 30, true, true, true},
                                           CapCase{"above_the_cap", 40, true, true, true},
                                           CapCase{"clock_set_back", -5, true, true, true},
                                           CapCase{"uncapped_below_the_cap", 10, false, true, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Flows, NoInterstitialRequestActsBeforeTheFirstWinOrWhileAnAdIsUp) {
  LoadedAt(AdFormat::interstitial, 0);
  admob->showInterstitial = true;
  prefs.SetInt(Mng::kPrefOpenGame, 0);
  Take();
  mng->ShowInterstitialAd(false);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(mng->isCappingInter);

  prefs.SetInt(Mng::kPrefOpenGame, 1);
  mng->isCappingInter = true;  // a capped interstitial is up
  mng->OnFullScreenShown(AdFormat::interstitial);
  mng->ShowInterstitialAd(false);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(mng->isCappingInter) << "its close still restarts the break-time clock";
  int resets = 0;
  mng->onCappedInterstitialClosed.Add([&] { ++resets; });
  mng->OnFullScreenGone(AdFormat::interstitial, true);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(mng->timeShowInterLast, clock.UtcNowTicks()) << "the cap counts from the close";
}

// ---------------------------------------------------------------- the retry

TEST_F(Flows, ARequestThatShowedNothingTriesAgainHalfASecondLaterOnce) {
  Take();
  mng->ShowInterstitialAd(true);  // index -1: the walk restarts, the fallbacks show nothing
  EXPECT_TRUE(Called("admob.LoadInterstitialAd inter0"));
  EXPECT_TRUE(Called("unity.LoadInterstitialLowAd"));
  mintegral->interstitial = SlotMintegral{"m", 1, 0};  // a Mintegral ad is ready by then
  Take();
  Tick(27);
  EXPECT_FALSE(Called("mintegral.ShowInterstitialAd m"));
  Tick(4);
  EXPECT_TRUE(Called("mintegral.ShowInterstitialAd m"));
  Take();
  Tick(60);
  EXPECT_TRUE(Take().empty()) << "one retry";
}

TEST_F(Flows, ARequestThatShowedCancelsItsRetry) {
  LoadedAt(AdFormat::interstitial, 0);
  admob->showInterstitial = true;
  mng->ShowInterstitialAd(false);
  mintegral->interstitial = SlotMintegral{"m", 1, 0};
  Take();
  Tick(60);
  EXPECT_FALSE(Called("mintegral.ShowInterstitialAd m"));
}

// ---------------------------------------------------------------- the bidding choice

struct Choice {
  const char* label;
  AdFormat format;
  int index;                  ///< the walk's loaded entry; -1 none
  double maxRevenue;          ///< 0: MAX has nothing
  double mintegralEcpm;       ///< 0: Mintegral has nothing
  const char* shown;
};

class BiddingChoice : public Flows, public ::testing::WithParamInterface<Choice> {};

TEST_P(BiddingChoice, GoesWhereTheRulesSay) {
  const Choice& c = GetParam();
  const bool inter = c.format == AdFormat::interstitial;
  if (c.index >= 0) LoadedAt(c.format, c.index);
  admob->showInterstitial = admob->showRewarded = true;
  if (c.maxRevenue > 0) {
    (inter ? max->interstitialReady : max->rewardedReady) = true;
    (inter ? max->revenueInterstitial : max->revenueRewarded) = c.maxRevenue;
  }
  if (c.mintegralEcpm > 0) (inter ? mintegral->interstitial : mintegral->rewarded) = SlotMintegral{"m", c.mintegralEcpm, 0};
  Take();
  if (inter) mng->ShowInterstitialAd(false);
  else mng->ShowRewardedAd([] {});
  EXPECT_TRUE(Called(c.shown)) << ::testing::PrintToString(calls);
}

// Index 2 of 0.004, 0.002, 0.001: T = 0.0013. Index 0: no bidding. Index -1: the bidders decide.
INSTANTIATE_TEST_SUITE_P(
    Cases, BiddingChoice,
    ::testing::Values(Choice{"inter_first_entry_beats_any_bid", AdFormat::interstitial, 0, 1, 1000, "admob.ShowInterstitialAd inter0"},
                      Choice{"inter_above_T_tie_to_max", AdFormat::interstitial, 2, 0.002, 2, "max.ShowInterstitialAd"},
                      Choice{"inter_no_entry_tie_to_mintegral", AdFormat::interstitial, -1, 0.002, 2, "mintegral.ShowInterstitialAd m"},
                      Choice{"inter_no_entry_max_pays_more", AdFormat::interstitial, -1, 0.003, 2, "max.ShowInterstitialAd"},
                      Choice{"rewarded_first_entry_beats_any_bid", AdFormat::rewarded, 0, 1, 1000, "admob.ShowRewardedAd reward0"},
                      Choice{"rewarded_above_T_tie_to_mintegral", AdFormat::rewarded, 2, 0.002, 2, "mintegral.ShowRewardedAd m"},
                      Choice{"rewarded_above_T_max_pays_more", AdFormat::rewarded, 2, 0.003, 2, "max.ShowRewardedAd"},
                      Choice{"rewarded_below_T_the_entry", AdFormat::rewarded, 2, 0.0012, 1.2, "admob.ShowRewardedAd reward2"},
                      Choice{"rewarded_no_entry_tie_to_mintegral", AdFormat::rewarded, -1, 0.002, 2, "mintegral.ShowRewardedAd m"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- the rewarded order and its reward

struct Order {
  const char* label;
  Network entry;
  bool loading;
  std::vector<std::string> asked;  ///< the show calls, in order
  bool shown;
};

class RewardedOrder : public Flows, public ::testing::WithParamInterface<Order> {};

TEST_P(RewardedOrder, AsksOnlyTheEntrysOwnNetworkThenTheBidders) {
  const Order& o = GetParam();
  mng->Ids(AdFormat::rewarded) = {DataIdAd("r0", 0.01, o.entry)};
  LoadedAt(AdFormat::rewarded, 0);
  Walk(AdFormat::rewarded).loading = o.loading;
  admob->showRewarded = unity->showRewarded = true;  // both hold an ad: only the entry's shows
  max->rewardedReady = true;
  Take();
  EXPECT_EQ(mng->ShowRewardedAd(Mng::RewardedRequest{}), o.shown);
  Calls shows;
  for (const std::string& c : calls)
    if (c.find(".Show") != std::string::npos) shows.push_back(c);
  EXPECT_EQ(shows, o.asked);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedOrder,
                         ::testing::Values(Order{"admob_entry", Network::admob, false, {"admob.ShowRewardedAd r0"}, true},
                                           Order{"unity_entry", Network::unity, false, {"unity.ShowRewardedAd r0"}, true},
                                           Order{"walking_goes_to_the_bidders", Network::admob, true, {"max.ShowRewardedAd"}, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Flows, NothingReadyShowsNothingAndRunsNoCallback) {
  bool called = false;
  Mng::RewardedRequest r{nullptr, [&] { called = true; }, [&](bool) { called = true; }};
  EXPECT_FALSE(mng->ShowRewardedAd(r));  // index -1: the walk restarts instead
  EXPECT_TRUE(Called("admob.LoadRewardedAd reward0"));
  mng->OnRewardedAdClose();
  EXPECT_FALSE(called);
}

TEST_F(Flows, AShownAdsRewardIsGrantedOnceAndItsCloseSaysSo) {
  LoadedAt(AdFormat::rewarded, 0);
  admob->showRewarded = true;
  int rewards = 0;
  std::vector<bool> closes;
  ASSERT_TRUE(mng->ShowRewardedAd(Mng::RewardedRequest{nullptr, [&] { ++rewards; }, [&](bool e) { closes.push_back(e); }}));
  mng->OnFullScreenShown(AdFormat::rewarded);
  EXPECT_FALSE(mng->ShowRewardedAd(Mng::RewardedRequest{})) << "one full-screen ad at a time";
  admob->onReward();
  admob->onReward();
  EXPECT_EQ(rewards, 1);
  mng->OnFullScreenGone(AdFormat::rewarded, true);
  EXPECT_EQ(closes, std::vector<bool>{true});
  LogCapture log;
  admob->onReward();  // a network's late reward for an ad that has gone
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(log.Contains("Rewarded: a reward for a request that has ended; dropped"));
}

TEST_F(Flows, ARewardForAScreenThatIsGoneIsDroppedWithALine) {
  LoadedAt(AdFormat::rewarded, 0);
  admob->showRewarded = true;
  GameObject* screen = GameObject::Create("Popup");
  bool called = false;
  ASSERT_TRUE(mng->ShowRewardedAd(Mng::RewardedRequest{screen, [&] { called = true; }, [&](bool) { called = true; }}));
  Destroy(screen);
  Tick();
  LogCapture log;
  admob->onReward();
  mng->OnFullScreenGone(AdFormat::rewarded, true);
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains("Rewarded: the reward arrived after its screen was gone; dropped"));
}

TEST_F(Flows, AFailedShowEndsItsRequestUnrewarded) {
  LoadedAt(AdFormat::rewarded, 0);
  admob->showRewarded = true;
  std::vector<bool> closes;
  mng->ShowRewardedAd(Mng::RewardedRequest{nullptr, {}, [&](bool e) { closes.push_back(e); }});
  mng->OnFullScreenShown(AdFormat::rewarded);
  mng->OnFullScreenGone(AdFormat::rewarded, false);
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_FALSE(mng->FullScreenUp());
}

// ---------------------------------------------------------------- app-open

struct OpenCase {
  const char* label;
  bool loadingScreen, consentPending, shownAtLoad;
};

class OpenAtStart : public Flows, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenAtStart, ShowsOnlyBehindTheLoadingScreensFirstRunAfterConsent) {
  const OpenCase& c = GetParam();
  admob->showOpen = true;
  GameObject* screen = GameObject::Create("LoadScene");
  if (c.loadingScreen) AdServices::SetLoadingScreen(screen->AddComponent<Component>(), [] {}, [] {});
  mng->SetConsentPending(c.consentPending);
  mng->LoadOpenAd();
  Take();
  mng->LoadAdLoaded(AdFormat::open, admob->lastWalk);
  EXPECT_EQ(Called("admob.ShowOpenAds"), c.shownAtLoad);
  EXPECT_EQ(mng->isEndShowAOA, c.shownAtLoad);
  mng->SetConsentPending(false);
  EXPECT_EQ(Called("admob.ShowOpenAds"), c.loadingScreen) << "once the consent step is over";
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenAtStart,
                         ::testing::Values(OpenCase{"behind_the_loading_screen", true, false, true},
                                           OpenCase{"waits_for_consent", true, true, false},
                                           OpenCase{"never_over_the_game", false, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Flows, TheLastOpenEntryFailingShowsTheFallbackOnlyBehindTheLoadingScreen) {
  mng->LoadOpenAd();
  for (int i = 0; i < 3; ++i) mng->LoadAdFail(AdFormat::open, admob->lastWalk);
  EXPECT_FALSE(Called("admob.ShowOpenAdsLow"));
  EXPECT_TRUE(mng->isStartLoadAd);
}

TEST_F(Flows, AReturnWithNothingReadyRestartsTheOpenWalkAndAsksForAnUncappedInterstitial) {
  const WalkId walk = mng->CurrentWalk(AdFormat::open);
  admob->showInterstitialLow = true;
  LogCapture log;
  Take();
  mng->OnApplicationPause(true);
  mng->OnApplicationPause(false);
  EXPECT_TRUE(Called("admob.ShowOpenAds"));
  EXPECT_TRUE(Called("admob.ShowOpenAdsLow"));
  EXPECT_EQ(mng->CurrentWalk(AdFormat::open), walk + 1);
  EXPECT_TRUE(Called("admob.ShowInterstitialAdLow"));
  EXPECT_FALSE(mng->isCappingInter);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "App open ad is not ready yet."));
  EXPECT_FALSE(mng->isEndShowAOA);
}

TEST_F(Flows, TheGamesTimeHoldsWhileTheAppIsPausedAndComesBackAsItWas) {
  Time::timeScale = 0.5f;
  mng->OnApplicationPause(true);
  EXPECT_EQ(Time::timeScale, 0.f);
  mng->OnApplicationPause(true);
  mng->OnApplicationPause(false);
  EXPECT_EQ(Time::timeScale, 0.5f);
  Time::timeScale = 1;
}

}  // namespace
