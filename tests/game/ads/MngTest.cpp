/*
 * Drives the waterfall manager over recording adapters and checks which network it asks to load,
 * show or hide an ad. The tests play the ad SDKs themselves: a load request is answered by handing
 * the recorded walk id back to LoadAdLoaded or LoadAdFail, and rival bids are written straight
 * into the fake MAX and Mintegral adapters. Expectations mostly read the shared call list, so many
 * tests first empty it with Take to drop what set-up or an earlier step recorded. Walks, price
 * boundaries and ties run from tables of cases; timing, positions and full-screen requests have
 * tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/DeviceInfo.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "tests/game/ads/SpyAdapters.h"

namespace {

// ---------------------------------------------------------------- walks

struct WalkCase {
  // Ends up in the generated test name, so it must be unique in its suite and hold nothing but
  // letters, digits and underscores.
  const char* label;
  AdFormat format;
  int fillAt;  ///< the entry that loads; -1: every entry fails
  // After a run-out this is -1 for banner and MREC, but the last index, 2, for the other formats.
  int index;   ///< where the index ends
};

class Walks : public MngFixture, public ::testing::WithParamInterface<WalkCase> {};

// Answers one walk step by step. In banner_fill_third, banner0 and banner1 are reported as failed
// and banner2 as loaded, so three ids are collected and the index stays at 2.
TEST_P(Walks, MoveOnPerFailureAndStopAtTheFirstFill) {
  const WalkCase& c = GetParam();
  const std::string call = std::string("admob.Load") +
                           (c.format == AdFormat::open ? "OpenAd" : c.format == AdFormat::banner ? "BannerAd"
                            : c.format == AdFormat::mrec ? "MrecAd" : c.format == AdFormat::interstitial ? "InterstitialAd"
                            : "RewardedAd");
  Take();
  mng->LoadAd(c.format);
  std::vector<std::string> loaded;
  // Five rounds for three entries: a walk that loaded past its end would collect a fourth id and
  // fail the count below, and the bound keeps an endless walk from hanging the test.
  for (int step = 0; step < 5; ++step) {
    Calls now = Take();
    // The space after the name matters: without it the separate call LoadInterstitialAdLow would
    // count as a step of the interstitial walk.
    auto it = std::find_if(now.begin(), now.end(), [&](const std::string& s) { return s.rfind(call + " ", 0) == 0; });
    if (it == now.end()) break;
    loaded.push_back(admob->lastId);
    // The id just pushed sits at size - 1, which is at least 0, so a fillAt of -1 matches no step
    // and each entry is reported as failed.
    if (static_cast<int>(loaded.size()) - 1 == c.fillAt) {
      mng->LoadAdLoaded(c.format, admob->lastWalk);  // what the adapter reports of a loaded ad
      break;
    }
    // This report is what makes the manager ask for the next entry; the next round's Take picks
    // that request up.
    mng->LoadAdFail(c.format, admob->lastWalk);
  }
  // A fill at index 1 means entries 0 and 1 were asked for, so 2 loads; a run-out asks for all 3.
  const size_t tried = c.fillAt < 0 ? 3 : static_cast<size_t>(c.fillAt) + 1;
  // Fatal on a mismatch, because the loop below reads loaded[k] for each k up to tried.
  ASSERT_EQ(loaded.size(), tried);
  const char* prefix = c.format == AdFormat::open ? "open" : c.format == AdFormat::banner ? "banner" : c.format == AdFormat::mrec ? "mrec"
                       : c.format == AdFormat::interstitial ? "inter" : "reward";
  for (size_t k = 0; k < tried; ++k) EXPECT_EQ(loaded[k], prefix + std::to_string(k));
  const bool filled = c.fillAt >= 0;
  const AdWalk& w = mng->Walk(c.format);
  EXPECT_EQ(w.index, c.index);
  EXPECT_FALSE(w.loading);
  EXPECT_EQ(w.status, filled ? StatusAds::loaded : StatusAds::failed);
  // The app-open run-out shows what is there and starts the other walks.
  if (c.format == AdFormat::open) {
    EXPECT_EQ(mng->isStartLoadAd, !filled);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Walks,
                         ::testing::Values(WalkCase{"open_fill_first", AdFormat::open, 0, 0}, WalkCase{"open_fill_second", AdFormat::open, 1, 1},
                                           WalkCase{"open_run_out", AdFormat::open, -1, 2},
                                           WalkCase{"banner_fill_first", AdFormat::banner, 0, 0},
                                           WalkCase{"banner_fill_third", AdFormat::banner, 2, 2},
                                           WalkCase{"banner_run_out", AdFormat::banner, -1, -1},
                                           WalkCase{"mrec_fill_second", AdFormat::mrec, 1, 1}, WalkCase{"mrec_run_out", AdFormat::mrec, -1, -1},
                                           WalkCase{"interstitial_fill_second", AdFormat::interstitial, 1, 1},
                                           WalkCase{"interstitial_run_out_stays_on_last", AdFormat::interstitial, -1, 2},
                                           WalkCase{"rewarded_fill_first", AdFormat::rewarded, 0, 0},
                                           WalkCase{"rewarded_run_out_stays_on_last", AdFormat::rewarded, -1, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

// A walk id belongs to a whole walk, not to one entry: the id of the first load is still valid
// while entry 1 loads. A restart issues a new id, and answers with the old one must be dropped, or
// a late failure would push the new walk past an entry that is still loading.
TEST_F(MngFixture, AnAnswerOfARestartedWalkChangesNothing) {
  mng->LoadInterstitialAd();
  const WalkId first = admob->lastWalk;
  mng->LoadAdFail(AdFormat::interstitial, first);  // entry 1 is now loading for the first walk
  ASSERT_EQ(mng->Walk(AdFormat::interstitial).index, 1);
  mng->LoadInterstitialAd();  // restarted (a dismissed MAX ad, a paid impression)
  ASSERT_EQ(mng->Walk(AdFormat::interstitial).index, 0);
  // Drops the restart's own load request, so that the empty list expected below speaks for the
  // late answer alone.
  Take();
  mng->LoadAdFail(AdFormat::interstitial, first);  // entry 1's late answer
  EXPECT_EQ(mng->Walk(AdFormat::interstitial).index, 0);
  EXPECT_TRUE(mng->Walk(AdFormat::interstitial).loading);
  EXPECT_TRUE(Take().empty());  // no load started for it
  EXPECT_FALSE(mng->IsCurrentWalk(AdFormat::interstitial, first));
  mng->LoadAdFail(AdFormat::interstitial, admob->lastWalk);  // the current walk still moves on
  EXPECT_EQ(mng->Walk(AdFormat::interstitial).index, 1);
}

TEST_F(MngFixture, EntriesOfNetworksWithoutALoadAreSkippedNotWaitedFor) {
  // The one load call has to get past the first two entries by itself: no tick runs before the
  // expectations, so a manager that waited for either network would still stand on index 0 or 1.
  mng->Ids(AdFormat::rewarded) = {DataIdAd("m", 0.01, Network::mintegral), DataIdAd("u", 0.005, Network::unity), DataIdAd("a", 0.001, Network::admob)};
  mng->LoadRewardedAd();
  // Mintegral cannot load from the list, the null Unity Ads fails at once, AdMob gets the last entry.
  EXPECT_EQ(mng->Walk(AdFormat::rewarded).index, 2);
  EXPECT_TRUE(Called("admob.LoadRewardedAd a"));
  EXPECT_TRUE(mng->Walk(AdFormat::rewarded).loading);
}

TEST_F(MngFixture, EmptyListsLeaveTheirFormatFailedWithoutReadingAnEntry) {
  // Counts as the first win. Without it an interstitial request is turned away early and would say
  // nothing about empty lists.
  prefs.SetInt(Mng::kPrefOpenGame, 1);
  mng->Ids(AdFormat::open).clear();
  mng->Ids(AdFormat::banner).clear();
  mng->Ids(AdFormat::mrec).clear();
  mng->Ids(AdFormat::interstitial).clear();
  mng->Ids(AdFormat::rewarded).clear();
  Take();
  mng->StartLoadAd();
  Tick(60 * 11);  // the interstitial and rewarded walks start after 5 and 10 s
  EXPECT_EQ(mng->Walk(AdFormat::banner).index, -1);
  EXPECT_EQ(mng->Walk(AdFormat::banner).status, StatusAds::failed);
  EXPECT_EQ(mng->Walk(AdFormat::mrec).status, StatusAds::failed);
  EXPECT_FALSE(mng->Walk(AdFormat::interstitial).loading);
  EXPECT_FALSE(mng->Walk(AdFormat::rewarded).loading);
  EXPECT_FALSE(Called("max.ShowMRec"));  // nobody asked for an MREC
  mng->LoadOpenAd();  // no loading screen: nothing to show over the game
  EXPECT_FALSE(Called("admob.ShowOpenAds"));
  mng->ShowOpenAd(false);
  EXPECT_TRUE(mng->isEndShowAOA);
  // Requests over empty lists end quietly.
  mng->ShowInterstitialAd(true);
  // The callback fails the test when it runs, which catches a reward granted without an ad.
  mng->ShowRewardedAd([] { FAIL() << "no rewarded ad exists"; });
  mng->ShowMRec();
  EXPECT_TRUE(Called("max.HideMRec"));  // cross: nothing shown
  EXPECT_FALSE(Called("max.ShowMRec"));
  // Set directly instead of through ShowMRec, so the MAX call expected below can come from nothing
  // but the failed load.
  mng->isShowMrec = true;
  mng->LoadMrecAd();
  EXPECT_TRUE(Called("max.ShowMRec"));  // wanted now: the MAX MREC stands in
}

// ---------------------------------------------------------------- the bidding threshold

TEST(Threshold, AppliesOnlyBelowTheFirstEntry) {
  auto list = ThreeUnits("x");
  // There is no threshold before an entry is reached (-1), on the first entry, past the end (3 in
  // a list of 3) or in an empty list.
  EXPECT_FALSE(Mng::Threshold(list, -1));
  EXPECT_FALSE(Mng::Threshold(list, 0));
  EXPECT_FALSE(Mng::Threshold(list, 3));
  EXPECT_FALSE(Mng::Threshold({}, 1));
  // Entry 1 earns 0.002, so a bidder has to beat 0.002 plus 30 percent, about 0.0026. The factor
  // is a float widened to double, and the cast here repeats that.
  EXPECT_DOUBLE_EQ(*Mng::Threshold(list, 1), 0.002 + static_cast<double>(0.3f) * 0.002);
}

// About 0.0013. The float 0.3f widens to slightly more than the double 0.3, so this lies a hair
// above 0.001 + 0.3 * 0.001, and one case below rests on that gap.
const double kT = 0.001 + static_cast<double>(0.3f) * 0.001;  // index 2 of 0.004, 0.002, 0.001

// MAX revenue is in dollars per impression, eCPM in dollars per thousand, so the same bid is 1000
// times larger in the Mintegral field.
struct BoundaryCase {
  const char* label;
  double maxRevenue;      ///< 0: MAX has nothing
  double mintegralEcpm;   ///< 0: Mintegral has nothing
  const char* shown;      ///< the call that puts the banner on screen
};

class BannerThreshold : public MngFixture, public ::testing::WithParamInterface<BoundaryCase> {};

// The comparison is strict: a bid equal to the threshold leaves the banner with AdMob, and the
// next representable double above it, from std::nextafter, takes it.
TEST_P(BannerThreshold, ABidderMustBeatTheFloatFactor) {
  // Places the waterfall on its last entry, worth 0.001, as if a walk had filled there.
  mng->Walk(AdFormat::banner).index = 2;
  mng->Walk(AdFormat::banner).status = StatusAds::loaded;
  if (GetParam().maxRevenue > 0) {
    max->isBannerLoaded = true;
    max->revenueBanner = GetParam().maxRevenue;
  }
  if (GetParam().mintegralEcpm > 0) mintegral->banner = SlotMintegral{"m", GetParam().mintegralEcpm, 0};
  Take();
  mng->ShowBanner();
  EXPECT_TRUE(Called(GetParam().shown)) << ::testing::PrintToString(calls);
}

// The third case bids 0.0013 worked out in plain doubles. That falls just short of kT, so AdMob
// keeps the banner.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerThreshold,
    ::testing::Values(BoundaryCase{"max_at_T", kT, 0, "admob.ShowBanner"},
                      BoundaryCase{"max_just_above_T", std::nextafter(kT, 1.0), 0, "max.ShowBanner"},
                      BoundaryCase{"max_above_a_double_factor_T_only", 0.001 + 0.3 * 0.001, 0, "admob.ShowBanner"},
                      BoundaryCase{"mintegral_at_T", 0, kT * 1000, "admob.ShowBanner"},
                      BoundaryCase{"mintegral_just_above_T", 0, std::nextafter(kT * 1000, 10.0), "mintegral.ShowBanner"}),
    [](const auto& info) { return std::string(info.param.label); });

// The first entry has no threshold that could be beaten, so even a MAX bid of 1 dollar, 250 times
// the entry's 0.004, changes nothing.
TEST_F(MngFixture, TheFirstEntryIsNeverOutbid) {
  mng->Walk(AdFormat::banner).index = 0;
  mng->Walk(AdFormat::banner).status = StatusAds::loaded;
  max->isBannerLoaded = true;
  max->revenueBanner = 1;
  mng->ShowBanner();
  EXPECT_TRUE(Called("admob.ShowBanner"));
  EXPECT_FALSE(Called("max.ShowBanner"));
}

struct InterstitialBid {
  const char* label;
  double maxRevenue, mintegralEcpm;
  const char* shown;
};

class InterstitialThreshold : public MngFixture, public ::testing::WithParamInterface<InterstitialBid> {};

TEST_P(InterstitialThreshold, TheSameThresholdRulesInterstitials) {
  prefs.SetInt(Mng::kPrefOpenGame, 1);
  mng->Walk(AdFormat::interstitial).index = 2;
  // Lets AdMob's show succeed, so a request that no bidder wins ends there instead of going on to
  // the fallbacks.
  admob->showInterstitial = true;
  if (GetParam().maxRevenue > 0) {
    max->interstitialReady = true;
    max->revenueInterstitial = GetParam().maxRevenue;
  }
  if (GetParam().mintegralEcpm > 0) mintegral->interstitial = SlotMintegral{"m", GetParam().mintegralEcpm, 0};
  Take();
  mng->ShowInterstitialAd(false);
  EXPECT_TRUE(Called(GetParam().shown)) << ::testing::PrintToString(calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialThreshold,
                         ::testing::Values(InterstitialBid{"max_0_0014_wins", 0.0014, 0, "max.ShowInterstitialAd"},
                                           InterstitialBid{"mintegral_1_4_wins", 0, 1.4, "mintegral.ShowInterstitialAd m"},
                                           InterstitialBid{"max_0_0012_loses", 0.0012, 0, "admob.ShowInterstitialAd inter2"},
                                           InterstitialBid{"tie_between_bidders_to_max", 0.002, 0.002 * 1000, "max.ShowInterstitialAd"}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- banner ties and bidding wins

struct TieCase {
  const char* label;
  // Sets the bids and triggers the decision. The fixture comes in as an argument because the table
  // is built before a fixture exists.
  std::function<void(MngFixture&)> run;
  const char* shown;
};

class BannerTies : public MngFixture, public ::testing::WithParamInterface<TieCase> {};

TEST_P(BannerTies, GoWhereTheRulesSay) {
  Take();
  GetParam().run(*this);
  EXPECT_TRUE(Called(GetParam().shown)) << ::testing::PrintToString(calls);
}

// Makes both bidders offer the same money: 0.002 dollars for MAX is an eCPM of 2 for Mintegral.
void BothBid(MngFixture& f, double revenue) {
  f.max->isBannerLoaded = true;
  f.max->revenueBanner = revenue;
  f.mintegral->banner = SlotMintegral{"m", revenue * 1000, 0};
}

// Who wins a tie depends on where the choice is made: MAX above a threshold and on a refresh,
// Mintegral when the waterfall has no banner to offer. Sharing one comparison between these paths
// would break some of the cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerTies,
    ::testing::Values(
        TieCase{"above_threshold_tie_to_max",
                [](MngFixture& f) {
                  // The threshold here is about 0.0013, so both bids of 0.002 pass it and compete
                  // with each other.
                  f.mng->Walk(AdFormat::banner).index = 2;
                  BothBid(f, 0.002);
                  f.mng->ShowBanner();
                },
                "max.ShowBanner"},
        TieCase{"no_waterfall_banner_tie_to_mintegral",
                [](MngFixture& f) {
                  BothBid(f, 0.002);
                  f.mng->ShowBanner();
                },
                "mintegral.ShowBanner"},
        TieCase{"refresh_tie_to_max",
                [](MngFixture& f) {
                  f.mng->isShowBanner = true;
                  BothBid(f, 0.002);
                  // Already at the 25 s limit, so a single tick brings on the refresh.
                  f.mng->timeRefreshBannerCurrent = 25;
                  f.Tick();
                },
                "max.ShowBanner"},
        TieCase{"last_entry_failed_tie_to_mintegral",
                [](MngFixture& f) {
                  f.mng->isShowBanner = true;
                  f.mng->LoadBannerAd();
                  f.mng->LoadAdFail(AdFormat::banner, f.admob->lastWalk);
                  f.mng->LoadAdFail(AdFormat::banner, f.admob->lastWalk);
                  // Placed after two failures, so that only the failure of the last entry meets
                  // these bids.
                  BothBid(f, 0.002);
                  f.mng->LoadAdFail(AdFormat::banner, f.admob->lastWalk);
                },
                "mintegral.ShowBanner"},
        TieCase{"mid_list_mintegral_at_the_entry_revenue_wins_even_unwanted",
                [](MngFixture& f) {
                  f.mng->LoadBannerAd();
                  // An eCPM of 4 is 0.004 dollars, the same as the entry that is about to fail.
                  // Unlike at the threshold, equality is enough here, and the win ends the walk
                  // with index -1 and status failed.
                  f.mintegral->banner = SlotMintegral{"m", 0.004 * 1000, 0};
                  f.mng->LoadAdFail(AdFormat::banner, f.admob->lastWalk);
                  EXPECT_FALSE(f.mng->isShowBanner);
                  EXPECT_EQ(f.mng->Walk(AdFormat::banner).index, -1);
                  EXPECT_EQ(f.mng->Walk(AdFormat::banner).status, StatusAds::failed);
                },
                "mintegral.ShowBanner"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- display and refresh

TEST_F(MngFixture, ShowingTheMrecHidesTheBannerAndHidingItBringsTheBannerBack) {
  mng->HideBanner();
  Take();
  mng->ShowMRec();
  EXPECT_TRUE(mng->isShowMrec);
  EXPECT_FALSE(mng->isShowBanner);
  // Comparing the full list checks the order and also that no network was told to show an MREC.
  EXPECT_EQ(Take(), (Calls{"admob.HideMrec", "max.HideMRec", "admob.HideBanner", "max.HideBanner", "mintegral.HideBanner"}));  // cross
  mng->HideMRec();
  EXPECT_TRUE(mng->isShowBanner);  // even though it was hidden before the MREC
  EXPECT_TRUE(Called("max.ShowBanner"));

  // With a filled entry in the waterfall, the same request now goes to AdMob.
  mng->Walk(AdFormat::mrec).index = 1;
  mng->Walk(AdFormat::mrec).status = StatusAds::loaded;
  Take();
  mng->ShowMRec();
  EXPECT_TRUE(Called("admob.ShowMrec"));
}

TEST_F(MngFixture, TheBannerRefreshesAfter25SecondsOfDisplayOnly) {
  mng->ShowBanner();
  Tick(60 * 24);
  EXPECT_FALSE(Called("admob.LoadBannerAd banner0"));
  // 60 frames reach 25 s, and two more absorb the rounding of the summed float steps. The counter
  // may therefore already hold up to two frames again.
  Tick(60 + 2);
  EXPECT_TRUE(Called("admob.LoadBannerAd banner0"));
  EXPECT_LE(mng->timeRefreshBannerCurrent, 2 / 60.f + 1e-4);  // counting again from 0
  mng->HideBanner();
  const float kept = mng->timeRefreshBannerCurrent;
  Take();
  Tick(60 * 30);
  EXPECT_FALSE(Called("admob.LoadBannerAd banner0"));  // not counting while hidden
  EXPECT_EQ(mng->timeRefreshBannerCurrent, kept);        // nor reset
  // With ads switched off remotely, a request to show must not even mark the banner as wanted.
  mng->remote.isShowAds = false;
  mng->ShowBanner();
  EXPECT_FALSE(mng->isShowBanner);
}

TEST_F(MngFixture, MrecPositionsAreDpFromTheTopLeftAndABadDensityCountsAsOne) {
  // The view is 12 units high, twice the orthographic size, and 720 / 12 gives the 60 pixels.
  GameObject::Create("Cam")->AddComponent<Camera>()->orthographicSize = 6;  // 60 pixels per unit on 1280×720
  GameObject* p = GameObject::Create("Placeholder");
  // From the screen centre (640, 360): x = 640 - 2.5 * 60 = 490, and y, counted downwards, = 360 +
  // 1.5 * 60 = 450.
  p->transform().localPosition = {-2.5f, -1.5f, 0};
  mng->mrecAdmob = p;
  // NaN needs its own case: it compares false with everything, so a check such as d <= 0 would let
  // it through.
  for (float d : {0.f, -1.f, std::nanf("")}) {
    DeviceInfo::SetDensity(d);
    mng->SetPosMrecAdmob();
    EXPECT_FLOAT_EQ(mng->posMrecAdmob.x, 490);
    EXPECT_FLOAT_EQ(mng->posMrecAdmob.y, 450);
  }
  DeviceInfo::SetDensity(2);
  mng->SetPosMrecAdmob();
  EXPECT_FLOAT_EQ(mng->posMrecAdmob.x, 245);
  // The density is shared state outside the fixture, so it goes back to 1 for later tests.
  DeviceInfo::SetDensity(1);
  mng->mrecAdmob = nullptr;
  mng->SetPosMrecAdmob();  // no placeholder: the corner, not a crash
  EXPECT_EQ(mng->posMrecAdmob.x, 0);
}

// ---------------------------------------------------------------- full-screen requests

TEST_F(MngFixture, NoInterstitialBeforeTheFirstWinAndCappedRequestsWaitTheCap) {
  FakeClock clock;
  ClockScope useClock{&clock};  // restored when the test ends, however it ends
  mng->Walk(AdFormat::interstitial).index = 0;
  admob->showInterstitial = true;
  Take();
  mng->ShowInterstitialAd(true);
  EXPECT_TRUE(Take().empty());
  // The refused request must leave no stamp, or the first allowed one would run into the cap.
  EXPECT_EQ(mng->timeShowInterLast, -1);

  prefs.SetInt(Mng::kPrefOpenGame, 1);
  mng->ShowInterstitialAd(true);
  EXPECT_TRUE(Called("admob.ShowInterstitialAd inter0"));
  EXPECT_EQ(mng->timeShowInterLast, clock.UtcNowTicks());
  clock.Advance(10);
  Take();
  mng->ShowInterstitialAd(true);
  EXPECT_TRUE(Take().empty());  // 10 s into a 30 s cap
  mng->ShowInterstitialAd(false);
  EXPECT_TRUE(Called("admob.ShowInterstitialAd inter0"));  // uncapped passes and does not stamp
  // The stamp still dates from the first show, 10 s ago.
  EXPECT_EQ(mng->timeShowInterLast, clock.UtcNowTicks() - 10 * Clock::kTicksPerSecond);

  // A capped request whose fallback chain shows nothing still starts a cap period.
  clock.Advance(30);
  // 40 s have now passed since that stamp, so the request gets through the cap and reaches the
  // fallbacks.
  admob->showInterstitial = false;
  mng->ShowInterstitialAd(true);
  EXPECT_TRUE(Called("admob.ShowInterstitialAdLow"));
  EXPECT_EQ(mng->timeShowInterLast, clock.UtcNowTicks());
}

// The flag is good for one return: the first OnApplicationPause(false) clears it instead of
// showing an ad, and the second finds it cleared.
TEST_F(MngFixture, AReturnFromAFullScreenAdShowsNoAppOpenAdButTheNextReturnDoes) {
  mng->isSkipResumeAd = true;
  Take();
  mng->OnApplicationPause(false);
  EXPECT_FALSE(mng->isSkipResumeAd);
  EXPECT_FALSE(Called("admob.ShowOpenAds"));
  mng->OnApplicationPause(true);
  mng->OnApplicationPause(false);
  EXPECT_TRUE(Called("admob.ShowOpenAds"));
}
}  // namespace
