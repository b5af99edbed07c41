#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/time/Clock.h"
#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/ads/admob/AdMobUtility.h"
#include "game/ads/admob/MngAdmob.h"
#include "game/ads/admob/MngUMP.h"
#include "game/services/MngAdjust.h"
#include "sdk/adjust/Adjust.h"
#include "sdk/sandbox/AdSandbox.h"
#include "sdk/ump/ConsentInformation.h"

namespace {

// ---------------------------------------------------------------- device id

TEST(AdMobUtility, CharactersFrom128OnAreQuestionMarks) {
  // a, é (one UTF-16 unit), an emoji (two units), a byte that is not UTF-8.
  EXPECT_EQ(AdMobUtility::GetASCIIBytes("a\xc3\xa9\xf0\x9f\x98\x80\xff"), (std::vector<uint8_t>{'a', '?', '?', '?', '?'}));
}

struct DigestCase {
  std::string input, md5;
};

class Digests : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Digests, MatchMd5) { EXPECT_EQ(AdMobUtility::CalculateMD5Hash(GetParam().input), GetParam().md5); }

INSTANTIATE_TEST_SUITE_P(Known, Digests,
                         ::testing::Values(DigestCase{"", "d41d8cd98f00b204e9800998ecf8427e"},
                                           DigestCase{"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
                                           DigestCase{std::string(80, '1').replace(0, 80, "12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
                                                      "57edf4a22be3c955ac49da2e2107b67a"},  // more than one block
                                           DigestCase{"\xc3\xa9", "d1457b72c3fb323a2671125aef3eab5d"}));  // é hashes as "?"

TEST(AdMobUtility, TheTestDeviceIdIsTheUpperCaseDigestOfTheSecureId) {
  DeviceInfo::SetSecureIdOverride("9774d56d682e549c");
  EXPECT_EQ(AdMobUtility::GetTestDeviceId(), "CF95DC53F383F9A836FD749F3EF439CD");
  DeviceInfo::SetSecureIdOverride(std::nullopt);
}

// ---------------------------------------------------------------- the adapter over the sandbox

const std::string kOpen = "ca-app-pub-1/10", kBanner0 = "ca-app-pub-1/20", kBanner1 = "ca-app-pub-1/21", kMrec = "ca-app-pub-1/30",
                  kInter0 = "ca-app-pub-1/40", kInter1 = "ca-app-pub-1/41", kReward = "ca-app-pub-1/50";

struct AdmobFixture : ::testing::Test {
  PrefsStore prefs;
  FakeClock clock;
  ClockScope useClock{&clock};  // restored when the test ends, however it ends
  std::unique_ptr<Engine> engine;
  Mng* mng = nullptr;
  MngAdmob* admob = nullptr;
  std::vector<std::string> analytics;

  /// Builds the manager with the AdMob adapter over an inventory whose units fill after 0.1 s
  /// unless `units` (the inside of "units": {...}) says otherwise.
  void Build(const std::string& units = "", const std::string& consent = "{}") {
    std::string error;
    auto inv = SandboxInventory::Parse(R"({"networks": {"admob": {"init": 0.1, "default": {"latency": 0.1, "ecpm": 2}, "units": {)" + units +
                                           "}}}, \"consent\": " + consent + "}",
                                       "test", error);
    ASSERT_TRUE(inv) << error;
    AdSandbox::Configure(std::make_shared<const SandboxInventory>(std::move(*inv)), 3);
    Prefs::Use(&prefs);
    AdServices::SetAnalyticsSink([this](const std::string& name, const AdServices::Params&) { analytics.push_back(name); });
    engine = std::make_unique<Engine>();
    ConstructionScope scope;
    GameObject* root = GameObject::Create("Mng");
    mng = root->AddComponent<Mng>();
    GameObject* a = GameObject::Create("MngAdmob", &root->transform());
    admob = a->AddComponent<MngAdmob>();
    admob->ump = a->AddComponent<MngUMP>();
    admob->idOpenAdLow = "ca-app-pub-1/90";
    admob->idBannerLow = "ca-app-pub-1/91";
    admob->idMrecLow = "ca-app-pub-1/92";
    admob->idInterstitialLow = "ca-app-pub-1/93";
    mng->admob = admob;
    mng->max = GameObject::Create("MngMax", &root->transform())->AddComponent<AdapterMax>();
    mng->Ids(AdFormat::open) = {DataIdAd(kOpen, 0.004, Network::admob)};
    mng->Ids(AdFormat::banner) = {DataIdAd(kBanner0, 0.002, Network::admob), DataIdAd(kBanner1, 0.001, Network::admob)};
    mng->Ids(AdFormat::mrec) = {DataIdAd(kMrec, 0.002, Network::admob)};
    mng->Ids(AdFormat::interstitial) = {DataIdAd(kInter0, 0.01, Network::admob)};
    mng->Ids(AdFormat::rewarded) = {DataIdAd(kReward, 0.02, Network::admob)};
    GameObject::Create("MngAdjust")->AddComponent<MngAdjust>();
    adjust::Adjust::InitSdk({"token", "sandbox"});
  }
  void TearDown() override {
    engine.reset();
    AdSandbox::Configure(nullptr, 0);
    AdServices::SetAnalyticsSink(nullptr);
    Prefs::Use(nullptr);
    Application::SetPaused(false);
  }
  void RunFor(double seconds) {
    for (int i = 0, n = static_cast<int>(std::ceil(seconds * 60 - 1e-9)); i < n; ++i) engine->Tick(1.f / 60.f);
  }
  size_t Revenues(const std::string& placement) const {
    size_t n = 0;
    for (const auto& r : adjust::Adjust::Records()) n += r.value("placement", "") == placement;
    return n;
  }
  size_t Count(const std::string& event) const { return static_cast<size_t>(std::count(analytics.begin(), analytics.end(), event)); }
  nlohmann::json Views() const { return AdSandbox::Current()->OnScreen()["views"]; }
};

struct ExpiryCase {
  const char* label;
  int64_t secondsLater;
  bool shown;
};

class OpenAdExpiry : public AdmobFixture, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(OpenAdExpiry, AnAppOpenAdIsUsableForFourHours) {
  Build();
  RunFor(0.5);  // initialised, the app-open walk has loaded its ad
  ASSERT_TRUE(admob->appOpenAd.ad);
  clock.Advance(static_cast<double>(GetParam().secondsLater));
  EXPECT_EQ(admob->ShowOpenAds(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenAdExpiry,
                         ::testing::Values(ExpiryCase{"three_hours_59", 3 * 3600 + 59 * 60, true}, ExpiryCase{"a_second_before", 4 * 3600 - 1, true},
                                           ExpiryCase{"exactly_four_hours", 4 * 3600, false},
                                           ExpiryCase{"four_hours_and_a_second", 4 * 3600 + 1, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Game time holds while the ad is up, so "half a second after paying" comes after the close.
TEST_F(AdmobFixture, ARewardedAdClosedEarlyGrantsNothingAndItsWalkRestartsHalfASecondAfterPaying) {
  Build("\"" + kReward + R"(": {"show": 0, "reward": 3})");
  RunFor(0.3);
  mng->LoadRewardedAd();
  RunFor(0.3);
  ASSERT_TRUE(admob->rewardedView.ad);
  ASSERT_FALSE(mng->Walk(AdFormat::rewarded).loading);
  int rewards = 0;
  const WalkId walk = mng->CurrentWalk(AdFormat::rewarded);
  mng->ShowRewardedAd([&] { ++rewards; });
  EXPECT_TRUE(mng->isSkipResumeAd);
  RunFor(0.1);  // opened and paid
  EXPECT_EQ(Revenues("RewardedAds"), 1u);
  EXPECT_EQ(Count("ad_impression"), 1u);
  EXPECT_EQ(mng->CurrentWalk(AdFormat::rewarded), walk);
  RunFor(0.5);
  EXPECT_EQ(mng->CurrentWalk(AdFormat::rewarded), walk);  // held under the ad
  AdSandbox::Current()->CloseFullScreen();                   // the player closes it at 0.6 s
  RunFor(0.45);
  EXPECT_EQ(mng->CurrentWalk(AdFormat::rewarded), walk);
  RunFor(0.1);
  EXPECT_EQ(mng->CurrentWalk(AdFormat::rewarded), walk + 1);  // restarted 0.5 s of game time after the paid event
  RunFor(4);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Revenues("RewardedAds"), 1u);  // one impression, one report
  EXPECT_FALSE(mng->isSkipResumeAd);       // the return from the ad used it up

  ASSERT_TRUE(admob->rewardedView.ad);  // the restarted walk loaded the next one
  mng->ShowRewardedAd([&] { ++rewards; });
  RunFor(3.2);
  EXPECT_EQ(rewards, 1);  // watched to the end
  AdSandbox::Current()->CloseFullScreen();
  RunFor(0.1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Revenues("RewardedAds"), 2u);
}

TEST_F(AdmobFixture, AFullScreenAdThatFailsToShowReleasesItsWalk) {
  Build("\"" + kInter0 + R"(": {"showFail": 1})");
  prefs.SetInt(Mng::kPrefOpenGame, 1);
  RunFor(0.3);
  mng->LoadInterstitialAd();
  RunFor(0.3);
  ASSERT_TRUE(admob->interstitialView.ad);
  const WalkId walk = mng->CurrentWalk(AdFormat::interstitial);
  LogCapture log;
  mng->ShowInterstitialAd(false);
  EXPECT_TRUE(mng->isSkipResumeAd);
  RunFor(0.1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Interstitial Show Fail Admob: " + kInter0));
  EXPECT_FALSE(mng->isSkipResumeAd);  // no ad came up, so the next return to the game is a real one
  EXPECT_EQ(mng->CurrentWalk(AdFormat::interstitial), walk + 1);
  EXPECT_TRUE(mng->Walk(AdFormat::interstitial).loading);
  EXPECT_FALSE(Application::isPaused());
}

TEST_F(AdmobFixture, ABannerLoadedWhileUnwantedStaysHiddenUntilTheNextShowBanner) {
  Build("\"ca-app-pub-1/91\": {\"fill\": 0}");  // no fallback banner
  RunFor(0.3);
  mng->LoadBannerAd();
  RunFor(0.3);
  ASSERT_EQ(mng->Walk(AdFormat::banner).status, StatusAds::loaded);
  EXPECT_TRUE(Views().empty());
  EXPECT_EQ(Revenues("BannerAds"), 0u);
  mng->ShowBanner();
  RunFor(0.1);
  ASSERT_EQ(Views().size(), 1u);
  EXPECT_EQ(Views()[0]["unit"], kBanner0);
  EXPECT_EQ(Revenues("BannerAds"), 1u);
  EXPECT_EQ(Count("banner_show_all_game_para"), 1u);
}

TEST_F(AdmobFixture, ABannerViewThatFailsAfterLoadingIsNoLongerCountedAsLoaded) {
  Build("\"" + kBanner0 + R"(": {"sequence": ["fill", "fail"]}, ")" + kBanner1 + R"(": {"latency": 1})");
  RunFor(0.3);
  mng->ShowBanner();
  mng->LoadBannerAd();
  RunFor(0.3);
  ASSERT_EQ(mng->Walk(AdFormat::banner).status, StatusAds::loaded);
  admob->bannerView.view->LoadAd({});  // the view refreshes itself and that load fails
  RunFor(0.2);
  EXPECT_NE(mng->Walk(AdFormat::banner).status, StatusAds::loaded);
  EXPECT_EQ(mng->Walk(AdFormat::banner).index, 1);  // the walk moved on instead of pointing at a destroyed view
  RunFor(1);
  EXPECT_EQ(mng->Walk(AdFormat::banner).status, StatusAds::loaded);
  EXPECT_EQ(Views().size(), 1u);
}

TEST_F(AdmobFixture, AnAnswerForARestartedWalkNeverReplacesItsAd) {
  Build("\"" + kInter0 + R"(": {"latency": 1}, ")" + kInter1 + R"(": {"latency": 0.1})");
  RunFor(0.3);
  mng->LoadInterstitialAd();  // kInter0, answering in 1 s
  mng->Ids(AdFormat::interstitial) = {DataIdAd(kInter1, 0.01, Network::admob)};
  mng->LoadInterstitialAd();  // restarted: kInter1, answering in 0.1 s
  RunFor(0.3);
  ASSERT_TRUE(admob->interstitialView.ad);
  auto current = admob->interstitialView.ad;
  EXPECT_EQ(current->GetAdUnitID(), kInter1);
  LogCapture log;
  RunFor(1);
  EXPECT_EQ(admob->interstitialView.ad, current);
  EXPECT_TRUE(log.Contains("Interstitial " + kInter0 + " answered for an earlier walk; dropped"));
  EXPECT_FALSE(mng->Walk(AdFormat::interstitial).loading);
}

TEST_F(AdmobFixture, ConsentIsGatheredOnTheFirstLaunchOnlyWhileAdsLoadAlongside) {
  prefs.SetInt("OpenGame", 1);
  Build("", R"({"required": true, "latency": 0.1, "formSeconds": 2})");
  mng->LoadBannerAd();
  RunFor(0.5);
  EXPECT_TRUE(AdSandbox::Current()->FormUp());
  EXPECT_FALSE(ump::ConsentInformation::CanRequestAds());
  EXPECT_EQ(mng->Walk(AdFormat::banner).status, StatusAds::loaded);  // nothing waited for it
  RunFor(2);
  EXPECT_TRUE(ump::ConsentInformation::CanRequestAds());
  TearDown();

  prefs.SetInt("OpenGame", 2);
  Build("", R"({"required": true, "latency": 0.1})");
  RunFor(1);
  EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), ump::ConsentStatus::Unknown);
  EXPECT_FALSE(AdSandbox::Current()->FormUp());
}

struct Meddler {
  const char* label;
  std::function<void(Engine&)> onImpression;
};

class MeddlingHandlers : public AdmobFixture, public ::testing::WithParamInterface<Meddler> {};

// Whatever a listener does in the middle of a paid event, nothing dangles and the run goes on.
TEST_P(MeddlingHandlers, BreakNothing) {
  Build("\"" + kInter0 + R"(": {"show": 0.5}, ")" + kReward + R"(": {"show": 0.5, "reward": 0.2})");
  prefs.SetInt(Mng::kPrefOpenGame, 1);
  Engine* e = engine.get();
  auto meddle = GetParam().onImpression;
  AdServices::SetAnalyticsSink([e, meddle](const std::string& name, const AdServices::Params&) {
    if (name == "ad_impression") meddle(*e);
  });
  mng->ShowBanner();
  mng->StartLoadAd();
  mng->LoadInterstitialAd();
  mng->LoadRewardedAd();
  RunFor(0.5);
  if (Mng* m = Mng::ins()) m->ShowInterstitialAd(false);
  RunFor(1);
  if (Mng* m = Mng::ins()) m->ShowRewardedAd([] {});
  RunFor(1);
  if (Mng* m = Mng::ins()) m->OnApplicationPause(false);
  RunFor(30);
  EXPECT_EQ(Application::isPaused(), AdSandbox::Current()->FullScreenUp());  // paused exactly while an ad is up
}

INSTANTIATE_TEST_SUITE_P(Cases, MeddlingHandlers,
                         ::testing::Values(Meddler{"destroys_the_manager",
                                                   [](Engine&) {
                                                     if (Mng* m = Mng::ins()) Destroy(m->gameObject());
                                                   }},
                                           Meddler{"restarts_every_walk",
                                                   [](Engine&) {
                                                     if (Mng* m = Mng::ins()) {
                                                       m->LoadBannerAd();
                                                       m->LoadInterstitialAd();
                                                       m->LoadRewardedAd();
                                                       m->LoadOpenAd();
                                                     }
                                                   }},
                                           Meddler{"asks_for_every_format",
                                                   [](Engine&) {
                                                     if (Mng* m = Mng::ins()) {
                                                       m->ShowMRec();
                                                       m->ShowInterstitialAd(false);
                                                       m->ShowRewardedAd([] {});
                                                     }
                                                   }},
                                           Meddler{"clears_the_scene", [](Engine& e) { e.Clear(); }}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdmobFixture, DestroyingTheAdapterMidLoadAndMidShowLeavesNothingBehind) {
  Build();
  prefs.SetInt(Mng::kPrefOpenGame, 1);
  RunFor(0.3);
  mng->ShowBanner();
  mng->LoadBannerAd();
  mng->LoadInterstitialAd();
  RunFor(0.3);
  mng->ShowInterstitialAd(false);
  mng->LoadRewardedAd();  // still loading when the adapter goes
  RunFor(0.05);
  ASSERT_FALSE(Views().empty());
  Destroy(admob->gameObject());
  RunFor(2);
  EXPECT_TRUE(Views().empty());
  EXPECT_EQ(mng->admob, nullptr);
  mng->ShowBanner();  // the manager carries on without it
  mng->ShowInterstitialAd(false);
  RunFor(7);
  EXPECT_FALSE(AdSandbox::Current()->FullScreenUp());  // the shown ad closed by itself
  EXPECT_FALSE(Application::isPaused());
}
}  // namespace
