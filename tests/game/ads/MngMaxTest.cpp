#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/ads/admob/MngAdmob.h"
#include "game/ads/admob/MngUMP.h"
#include "game/ads/max/CollapFake.h"
#include "game/ads/max/MngMax.h"
#include "sdk/max/MaxSdk.h"
#include "sdk/sandbox/AdSandbox.h"
#include "tests/game/ads/AdapterFixture.h"

namespace {

// ---------------------------------------------------------------- pure rules

TEST(MngMax, RetryGapsGrowByTwoSecondsUpToTwelve) {
  const std::vector<std::pair<int, float>> table{{1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 10}, {6, 12}, {7, 12}, {50, 12}};
  for (auto [attempt, seconds] : table) EXPECT_EQ(MngMax::RetryDelay(attempt), seconds) << "after " << attempt << " failures";
}

struct KeyCase {
  const char* label;
  std::string stored;
  std::string key;
};

class SdkKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdkKeys, TheStoredFormGivesTheKeyOrNothing) {
  LogCapture log;
  EXPECT_EQ(MngMax::DataToKey(GetParam().stored), GetParam().key);
  for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find(GetParam().stored), std::string::npos) << "logged the stored form: " << e.text;
}

// "sandbox-key-0123" in Base64 is "c2FuZGJveC1rZXktMDEyMw==", with the filler after its ninth character.
INSTANTIATE_TEST_SUITE_P(Cases, SdkKeys,
                         ::testing::Values(KeyCase{"stored_form", "c2FuZGJveLr0xC1rZXktMDEyMw==", "sandbox-key-0123"},
                                           KeyCase{"no_filler", "c2FuZGJveC1rZXktMDEyMw==", ""},
                                           KeyCase{"filler_elsewhere", "Lr0xc2FuZGJveC1rZXktMDEyMw==", ""},
                                           KeyCase{"not_base64", "c2FuZGJveLr0x!1rZXktMDEyMw==", ""},
                                           KeyCase{"padding_inside", "c2FuZGJveLr0xC1=ZXktMDEyMw==", ""}, KeyCase{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- the adapter over the sandbox

constexpr const char* kKey = "c2FuZGJveLr0xC1rZXktMDEyMw==";

struct MaxFixture : AdapterFixture {
  MngMax* max = nullptr;

  /// The manager with AdMob (its fallback units only) and MAX, over an inventory whose MAX units
  /// are given by `maxUnits` (the inside of "units": {...}).
  void Build(const std::string& maxUnits) {
    Begin(R"({"networks": {
        "admob": {"init": 0.1, "default": {"latency": 0.1, "ecpm": 0.2}},
        "max": {"init": 0.1, "default": {"latency": 0, "ecpm": 5, "errors": [{"code": 204, "message": "No Fill"}]}, "units": {)" +
          maxUnits + "}}}}");
    GameObject* a = GameObject::Create("MngAdmob", Root());
    auto* admob = a->AddComponent<MngAdmob>();
    admob->ump = a->AddComponent<MngUMP>();
    admob->idBannerLow = "ca-app-pub-1/91";
    admob->idMrecLow = "ca-app-pub-1/92";
    mng->admob = admob;
    max = GameObject::Create("MngMax", Root())->AddComponent<MngMax>();
    max->MaxSdkKey = kKey;
    max->InterstitialAdUnitId = "inter";
    max->RewardedAdUnitId = "reward";
    max->BannerAdUnitId = "banner";
    max->MRecAdUnitId = "mrec";
    mng->max = max;
    Built();
  }
  /// The banners and MRECs drawn now, as "network format unit".
  std::vector<std::string> Drawn() const {
    std::vector<std::string> out;
    const nlohmann::json views = AdSandbox::Current()->OnScreen()["views"];
    for (const auto& v : views)
      out.push_back(v["network"].get<std::string>() + " " + v["format"].get<std::string>() + " " + v["unit"].get<std::string>());
    return out;
  }
};

// Seven failures, then a fill; the ad shown and hidden reloads, fails once more and the gap is 2 s
// again. Latency 0: each load answers in the frame after it.
TEST_F(MaxFixture, FailedLoadsRetryAfterGrowingGapsAndASuccessResetsThem) {
  Build(R"("inter": {"sequence": ["fail", "fail", "fail", "fail", "fail", "fail", "fail", "fill", "fail", "fill"], "show": 1})");
  std::vector<double> failedAt, loadedAt;
  maxsdk::FullScreenEvents& events = maxsdk::MaxSdk::Events().Interstitial;
  events.OnAdLoadFailedEvent.Add([&](std::string, maxsdk::ErrorInfo) { failedAt.push_back(Time::unscaledTime); });
  events.OnAdLoadedEvent.Add([&](std::string, maxsdk::AdInfo) { loadedAt.push_back(Time::unscaledTime); });
  RunFor(0.2);
  ASSERT_EQ(failedAt.size(), 1u);
  RunFor(2 + 4 + 6 + 8 + 10 + 12 + 12 + 0.5);
  ASSERT_EQ(failedAt.size(), 7u);
  const std::vector<double> gaps{2, 4, 6, 8, 10, 12};
  for (size_t k = 0; k < gaps.size(); ++k) EXPECT_NEAR(failedAt[k + 1] - failedAt[k], gaps[k] + 1.0 / 60, 1.5 / 60) << "gap " << k + 1;
  ASSERT_TRUE(max->IsInterstitialLoaded());
  EXPECT_EQ(max->interstitialRetryAttempt, 0);
  EXPECT_DOUBLE_EQ(max->revenueInterstitial, 0.005);

  max->ShowInterstitialAd(nullptr);
  RunFor(1.2);  // shown, hidden: the reload fails
  ASSERT_EQ(failedAt.size(), 8u);
  EXPECT_EQ(max->revenueInterstitial, 0);  // nothing loaded: MAX wins no comparison meanwhile
  RunFor(2.1);
  ASSERT_TRUE(max->IsInterstitialLoaded());
  ASSERT_EQ(loadedAt.size(), 2u);
  EXPECT_NEAR(loadedAt[1] - failedAt.back(), 2 + 1.0 / 60, 1.5 / 60);
}

TEST_F(MaxFixture, LoadAllAdStartsALoadInsteadOfASecondRetryChain) {
  Build(R"("inter": {"fill": 0}, "reward": {"fill": 0})");
  std::vector<double> failedAt;
  maxsdk::MaxSdk::Events().Interstitial.OnAdLoadFailedEvent.Add([&](std::string, maxsdk::ErrorInfo) { failedAt.push_back(Time::unscaledTime); });
  RunFor(1);  // one failure at 0.12 s, its retry due at 2.12 s
  ASSERT_EQ(failedAt.size(), 1u);
  EXPECT_EQ(max->rewardedRetryAttempt, 0);  // no interstitial has loaded: no rewarded load yet
  max->LoadAllAd();
  RunFor(0.1);
  ASSERT_EQ(failedAt.size(), 2u);  // the load it started failed at once; the old retry is gone
  EXPECT_EQ(max->interstitialRetryAttempt, 2);
  EXPECT_EQ(max->rewardedRetryAttempt, 1);
  RunFor(4.5);
  ASSERT_EQ(failedAt.size(), 3u);  // one chain: 4 s after the second failure, nothing at 2.12 s
  EXPECT_NEAR(failedAt[2] - failedAt[1], 4 + 1.0 / 60, 1.5 / 60);
}

TEST_F(MaxFixture, ARewardReachesOnlyTheCallbackOfTheAdThatEarnedIt) {
  Build(R"("inter": {"fill": 1}, "reward": {"show": 10, "reward": 4})");
  RunFor(0.3);  // the first interstitial loaded, which started the rewarded loads
  ASSERT_TRUE(max->IsRewardedAdLoaded());
  int first = 0, second = 0;
  max->ShowRewardedAd([&] { ++first; });
  EXPECT_TRUE(max->WaitingForReward());
  RunFor(2);
  AdSandbox::Current()->CloseFullScreen();  // closed early
  RunFor(0.2);
  EXPECT_FALSE(max->WaitingForReward());  // the hide ended the wait
  ASSERT_TRUE(max->IsRewardedAdLoaded());

  Time::timeScale = 0;  // the game had paused time
  max->ShowRewardedAd([&] { ++second; });
  RunFor(4.2);
  EXPECT_EQ(Time::timeScale, 0);  // held under the ad
  RunFor(6);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Time::timeScale, 1);  // the reward restored normal speed for after the ad
}

TEST_F(MaxFixture, ARewardThatArrivesWithTheHideIsStillGrantedOnce) {
  Build(R"("inter": {"fill": 1}, "reward": {"show": 3, "reward": 3})");
  RunFor(0.3);
  int granted = 0;
  max->ShowRewardedAd([&] { ++granted; });
  // At the 3 s mark the reward and the close come in the frames that follow, before the wait polls.
  RunFor(3.3);
  EXPECT_EQ(granted, 1);
  RunFor(1);
  EXPECT_EQ(granted, 1);
}

struct FailureCase {
  const char* label;
  bool maxOnScreen;  // the manager put MAX in the banner place, else the AdMob waterfall banner
  std::vector<std::string> drawnAfter;
};

class BannerFailure : public MaxFixture, public ::testing::WithParamInterface<FailureCase> {};

// MAX's banner reloads every 15 s and the second load fails.
TEST_P(BannerFailure, SwapsInTheFallbackOnlyWhereMaxHoldsThePlace) {
  Build(R"("banner": {"sequence": ["fill", "fail"]})");
  mng->Ids(AdFormat::banner) = {DataIdAd("ca-app-pub-1/20", 0.01, Network::admob)};
  RunFor(0.5);  // MAX is up with its banner; the AdMob waterfall banner loaded
  mng->isShowBanner = true;
  mng->LoadBannerAd();
  RunFor(0.3);
  ASSERT_TRUE(max->isBannerLoaded);
  mng->ShowBannerNetwork(GetParam().maxOnScreen ? Network::max : Network::admob);
  RunFor(0.1);
  EXPECT_EQ(Drawn(), std::vector<std::string>{GetParam().maxOnScreen ? "MAX banner banner" : "AdMob banner ca-app-pub-1/20"});
  RunFor(maxsdk::MaxSdk::kRefreshSeconds);
  EXPECT_FALSE(max->isBannerLoaded);
  EXPECT_EQ(Drawn(), GetParam().drawnAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerFailure,
                         ::testing::Values(FailureCase{"max_on_screen", true, {"AdMob banner ca-app-pub-1/91"}},
                                           FailureCase{"another_network_on_screen", false, {"AdMob banner ca-app-pub-1/20"}}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

TEST(CollapFake, FitsItsPanelToTheMarkerAt250DpAndKeepsOneInstance) {
  Engine engine;
  DeviceInfo::SetDensity(2);
  GameObject::Create("Cam")->AddComponent<Camera>()->orthographicSize = 6;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* popup = GameObject::Create("Popup", &canvas->transform());
  RectOf(popup)->Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {100, 100});
  GameObject* point = GameObject::Create("Point", &canvas->transform());
  RectOf(point)->Place({0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* panel = canvas->AddComponent<CollapFake>();
  panel->popup = RectOf(popup);
  panel->point = RectOf(point);
  GameObject* later = GameObject::Create("Later");
  later->AddComponent<CollapFake>();
  engine.Tick(1.f / 60);
  EXPECT_EQ(CollapFake::ins(), panel);
  EXPECT_EQ(GameObject::Find("Later"), nullptr);
  EXPECT_NEAR(point->transform().position().y, Camera::main()->ScreenToWorldPoint({0, 500, 0}).y, 1e-3);
  EXPECT_EQ(RectOf(popup)->size(), (Vector2{720, RectOf(point)->anchoredPosition().y + 50}));
  DeviceInfo::SetDensity(1);
  engine.Clear();
}

}  // namespace
