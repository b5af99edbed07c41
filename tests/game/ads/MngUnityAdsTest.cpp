// The Unity Ads adapter over the sandbox's Unity Ads stand-in, with the waterfall manager.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/ads/unityads/MngUnityAds.h"
#include "game/services/MngAdjust.h"
#include "sdk/adjust/Adjust.h"
#include "sdk/sandbox/AdSandbox.h"

namespace {

struct UnityFixture : ::testing::Test {
  // Has to outlive its use through Prefs, which holds a pointer to it until TearDown takes it
  // back.
  PrefsStore prefs;
  std::unique_ptr<Engine> engine;
  Mng* mng = nullptr;
  MngUnityAds* unity = nullptr;
  std::vector<std::string> analytics;

  /// Unity Ads starts in 0.1 s and its placements fill after 0.1 s unless `units` says otherwise.
  void Build(const std::string& units = "") {
    std::string error;
    auto inv = SandboxInventory::Parse(R"({"networks": {"unityads": {"init": 0.1, "default": {"latency": 0.1, "ecpm": 5, "show": 3, "reward": 2},
                                         "units": {)" + units + "}}}}",
                                       "test", error);
    ASSERT_TRUE(inv) << error;
    AdSandbox::Configure(std::make_shared<const SandboxInventory>(std::move(*inv)), 3);
    Prefs::Use(&prefs);
    prefs.SetInt(Mng::kPrefOpenGame, 1);
    // The sink captures this fixture, which is why TearDown has to remove it. Only event names are
    // kept, enough for Count.
    AdServices::SetAnalyticsSink([this](const std::string& name, const AdServices::Params&) { analytics.push_back(name); });
    engine = std::make_unique<Engine>();
    // Stays open until Build returns, so the objects are created and wired inside it.
    ConstructionScope scope;
    GameObject* root = GameObject::Create("Mng");
    mng = root->AddComponent<Mng>();
    unity = GameObject::Create("MngUnityAds", &root->transform())->AddComponent<MngUnityAds>();
    unity->unityId = "5000001";
    unity->idInterstitialLow = "Interstitial_Low";
    mng->unityAds = unity;
    // One entry per format, priced differently from the sandbox's eCPM of 5 (0.005 dollars), so a
    // test can tell whose revenue was reported.
    mng->Ids(AdFormat::interstitial) = {DataIdAd("Interstitial_Android", 0.008, Network::unity)};
    mng->Ids(AdFormat::rewarded) = {DataIdAd("Rewarded_Android", 0.012, Network::unity)};
    GameObject::Create("MngAdjust")->AddComponent<MngAdjust>();
    adjust::Adjust::InitSdk({"token", "sandbox"});
  }
  // The engine goes first, while the sandbox, sink and preferences its components may use are
  // still in place. A second call does no harm, which the last test relies on.
  void TearDown() override {
    engine.reset();
    AdSandbox::Configure(nullptr, 0);
    AdServices::SetAnalyticsSink(nullptr);
    Prefs::Use(nullptr);
    Application::SetPaused(false);
  }
  void RunFor(double seconds) {
    // Rounds up to whole frames: 0.2 s is 12. The small subtraction keeps a product that lands
    // just above a whole number from costing an extra frame.
    for (int i = 0, n = static_cast<int>(std::ceil(seconds * 60 - 1e-9)); i < n; ++i) engine->Tick(1.f / 60.f);
  }
  std::vector<double> Revenues(const std::string& placement) const {
    std::vector<double> out;
    for (const auto& r : adjust::Adjust::Records())
      if (r.value("placement", "") == placement) out.push_back(r.value("revenue", -1.0));
    return out;
  }
  size_t Count(const std::string& event) const { return static_cast<size_t>(std::count(analytics.begin(), analytics.end(), event)); }
};

TEST_F(UnityFixture, ASkippedRewardedAdStillGrantsAndReportsItsEntrysRevenue) {
  Build();
  // 0.1 s for the start plus a margin; the load further down gets the same.
  RunFor(0.2);
  ASSERT_TRUE(unity->isInitialized);
  mng->LoadRewardedAd();
  RunFor(0.2);
  ASSERT_EQ(unity->statusRewarded(), StatusAds::loaded);
  ASSERT_FALSE(mng->Walk(AdFormat::rewarded).loading);
  // Taken before the show, to be compared with the id after the completion.
  const WalkId walk = mng->CurrentWalk(AdFormat::rewarded);
  int rewards = 0;
  std::vector<bool> closes;
  ASSERT_TRUE(mng->ShowRewardedAd(Mng::RewardedRequest{nullptr, [&] { ++rewards; }, [&](bool e) { closes.push_back(e); }}));
  EXPECT_TRUE(mng->isSkipResumeAd);
  RunFor(0.5);
  EXPECT_EQ(Count("video_show_all_game_para"), 1u);
  EXPECT_EQ(Count("start_inter_show_all_game_para"), 1u) << "the rewarded show goes through the interstitial listener";
  // About 0.5 s into a 3 s ad. The reward is still granted, once, because the manager's flow does
  // not ask whether the ad was watched to its end.
  AdSandbox::Current()->CloseFullScreen();  // skipped before its 2 s
  RunFor(0.1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_EQ(unity->statusRewarded(), StatusAds::none);
  EXPECT_EQ(Revenues("Rewarded"), std::vector<double>{0.012}) << "the list entry's revenue, not the SDK's";
  EXPECT_EQ(mng->CurrentWalk(AdFormat::rewarded), walk + 1) << "the completion restarts the walk";
  EXPECT_FALSE(mng->FullScreenUp());
}

TEST_F(UnityFixture, TheFallbackInterstitialReportsAMillionthOfADollar) {
  Build();
  RunFor(0.3);  // initialised: the fallback has loaded
  ASSERT_EQ(unity->statusInterstitialLow(), StatusAds::loaded);
  // Without entries the request has no waterfall ad to show and falls through to the low
  // placement.
  mng->Ids(AdFormat::interstitial).clear();
  mng->ShowInterstitialAd(false);  // nothing else to show: the end of the fallback chain
  EXPECT_TRUE(mng->FullScreenUp());
  // The show takes 3 s; the rest leaves room for its completion to be handled.
  RunFor(3.2);
  EXPECT_EQ(Revenues("Interstitial"), std::vector<double>{MngUnityAds::kLowRevenue});
  EXPECT_FALSE(mng->FullScreenUp());
  // The reload takes 0.1 s, so its result is in by now.
  RunFor(0.2);
  EXPECT_EQ(unity->statusInterstitialLow(), StatusAds::loaded) << "loaded again after the show";
}

TEST_F(UnityFixture, LoadsBeforeStartUpFailThroughAndAFailedLoadShowsNothing) {
  Build("\"Interstitial_Android\": {\"fill\": 0}");
  // The two formats fail differently: the interstitial's failure arrives inside this call, the
  // rewarded one's only once the engine ticks.
  mng->LoadInterstitialAd();  // before the SDK is ready: fails through at once
  EXPECT_FALSE(mng->Walk(AdFormat::interstitial).loading);
  mng->LoadRewardedAd();  // tried regardless, and the SDK refuses it
  EXPECT_TRUE(mng->Walk(AdFormat::rewarded).loading);
  // Three frames, still short of the 0.1 s start, so the failure is not a result of the
  // placement's fill.
  RunFor(0.05);
  EXPECT_FALSE(mng->Walk(AdFormat::rewarded).loading);
  EXPECT_EQ(unity->statusRewarded(), StatusAds::failed);

  // Now the SDK is up, so the next failure comes from the fill of 0 alone.
  RunFor(0.3);
  mng->LoadInterstitialAd();
  RunFor(0.2);
  EXPECT_EQ(unity->statusInterstitial(), StatusAds::failed);
  EXPECT_FALSE(unity->ShowInterstitialAd(mng->Ids(AdFormat::interstitial)[0]));
  EXPECT_FALSE(AdSandbox::Current()->FullScreenUp());
}

TEST_F(UnityFixture, AShowThatFailsIsOnlyLoggedAndLeavesThePlacementLoaded) {
  Build("\"Interstitial_Android\": {\"showFail\": 1}");
  RunFor(0.2);
  mng->LoadInterstitialAd();
  RunFor(0.2);
  ASSERT_EQ(unity->statusInterstitial(), StatusAds::loaded);
  // Opened just before the show, the part whose message is looked for.
  LogCapture log;
  mng->ShowInterstitialAd(false);
  RunFor(0.1);
  EXPECT_TRUE(log.Contains("Error showing Ad Unit Interstitial_Android: VIDEO_PLAYER_ERROR"));
  EXPECT_EQ(unity->statusInterstitial(), StatusAds::loaded);
  EXPECT_TRUE(mng->isSkipResumeAd) << "until the next return to the foreground";
  EXPECT_FALSE(mng->FullScreenUp()) << "the next request may show";
}

// Whatever a listener does in the middle of a completion (the reward takes the manager away, a
// report's listener clears the scene), nothing dangles and the app is left unpaused.
TEST_F(UnityFixture, ACompletionWhoseListenersTearTheManagersDownBreaksNothing) {
  // In round 0 the reward destroys the manager; in round 1 the sink also clears the whole scene
  // when ad_impression is reported.
  for (int meddle = 0; meddle < 2; ++meddle) {
    Build();
    Engine* e = engine.get();
    // Must follow Build, which installs the fixture's own sink.
    if (meddle == 1)
      AdServices::SetAnalyticsSink([e](const std::string& name, const AdServices::Params&) {
        if (name == "ad_impression") e->Clear();
      });
    RunFor(0.2);
    mng->LoadRewardedAd();
    RunFor(0.2);
    // A Ref and not the raw pointer, because the manager may be gone by the time the reward runs;
    // the reward tests it first.
    Ref<Mng> m = mng;
    ASSERT_TRUE(mng->ShowRewardedAd(Mng::RewardedRequest{nullptr,
                                                         [m] {
                                                           if (m) Destroy(m->gameObject());
                                                         },
                                                         {}}));
    RunFor(0.5);
    AdSandbox::Current()->CloseFullScreen();
    RunFor(1);
    EXPECT_EQ(Mng::ins(), nullptr);
    // Checked ahead of TearDown, which unpauses the app itself and would hide a pause left behind.
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(Time::timeScale, 1.f);
    // Gives the next round a fresh engine. After the last round the framework calls it once more.
    TearDown();
  }
}

}  // namespace
