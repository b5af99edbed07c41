/*
 * Runs the MAX layer against a simulated ad inventory and compares the events it raises, in order,
 * with expected text lines. A test first loads the inventory and subscribes a spy, then starts the
 * SDK and asks for ads. Nothing arrives until simulated time moves, so RunFor or Tick comes
 * between a request and its check. Take empties the spy, which makes the next check cover only
 * what happened since. Times passed to RunFor are the inventory's delays plus a small margin.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "sdk/max/MaxSdk.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using namespace maxsdk;

// Records every MAX event as one line: "<format> <event> <unit> <detail>".
struct MaxSpy : Component {
  std::vector<std::string> lines;

  // Must run before InitializeSdk, or the start-up event could be missed. The lambdas copy label
  // by value because the loop's pair is gone when an event fires; the string literal it points to
  // lives for the whole program.
  void Subscribe() {
    Callbacks& c = MaxSdk::Events();
    c.OnSdkInitializedEvent.Add(this, &MaxSpy::Initialized);
    // Named copies, not a structured binding: clang 14 cannot capture a binding in a lambda.
    for (const auto& entry : {std::pair<const char*, FullScreenEvents*>{"inter", &c.Interstitial}, {"reward", &c.Rewarded}}) {
      const char* label = entry.first;
      FullScreenEvents* e = entry.second;
      e->OnAdLoadedEvent.Add([this, label](std::string id, AdInfo i) { Line(label, "loaded", id, Money(i.revenue) + " " + i.networkName); });
      e->OnAdLoadFailedEvent.Add([this, label](std::string id, ErrorInfo err) { Line(label, "failed", id, ErrorCodeName(err.code)); });
      e->OnAdDisplayFailedEvent.Add(
          [this, label](std::string id, ErrorInfo err, AdInfo) { Line(label, "display failed", id, ErrorCodeName(err.code)); });
      e->OnAdDisplayedEvent.Add([this, label](std::string id, AdInfo) { Line(label, "displayed", id, ""); });
      e->OnAdRevenuePaidEvent.Add([this, label](std::string id, AdInfo i) { Line(label, "paid", id, Money(i.revenue)); });
      e->OnAdHiddenEvent.Add([this, label](std::string id, AdInfo) { Line(label, "hidden", id, ""); });
    }
    c.Rewarded.OnAdReceivedRewardEvent.Add([this](std::string id, Reward, AdInfo) { Line("reward", "reward", id, ""); });
    for (const auto& entry : {std::pair<const char*, ViewEvents*>{"banner", &c.Banner}, {"mrec", &c.MRec}}) {
      const char* label = entry.first;
      ViewEvents* e = entry.second;
      e->OnAdLoadedEvent.Add([this, label](std::string id, AdInfo i) { Line(label, "loaded", id, Money(i.revenue)); });
      e->OnAdLoadFailedEvent.Add([this, label](std::string id, ErrorInfo err) { Line(label, "failed", id, ErrorCodeName(err.code)); });
      e->OnAdRevenuePaidEvent.Add([this, label](std::string id, AdInfo i) { Line(label, "paid", id, Money(i.revenue)); });
    }
  }
  void Initialized(SdkConfiguration c) { lines.push_back(c.isSuccessfullyInitialized ? "initialised" : "not initialised"); }
  // An empty detail adds no trailing space, so a hidden ad reads "inter hidden inter" exactly.
  void Line(const char* format, const char* event, const std::string& id, const std::string& detail) {
    lines.push_back(std::string(format) + " " + event + " " + id + (detail.empty() ? "" : " " + detail));
  }
  // The inventory's ecpm is a price per thousand impressions while events carry the price of one:
  // 12 becomes 0.0120 and 1.5 becomes 0.0015. Four decimals keep such small sums visible and the
  // text comparison stable.
  static std::string Money(double usd) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", usd);
    return buf;
  }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Units take what they leave out from "default": "reward" names no source and so reports AppLovin,
// and "mrec" has no ecpm and so pays 2 / 1000 = 0.0020. A fill of 0 makes "empty" fail each time,
// and the banner's sequence fixes its first three loads as fill, fail, fill.
constexpr const char* kInventory = R"({"networks": {"max": {"init": 0.3,
  "default": {"latency": 0.5, "ecpm": 2, "source": {"name": "AppLovin", "id": "sandbox"}, "errors": [{"code": 204, "message": "No Fill"}]},
  "units": {
    "inter": {"ecpm": 12, "show": 3, "source": {"name": "Pangle"}},
    "reward": {"ecpm": 20, "show": 8, "reward": 5},
    "empty": {"fill": 0},
    "banner": {"sequence": ["fill", "fail", "fill"], "ecpm": 1.5, "latency": 0.2},
    "mrec": {"latency": 0.2}}}}})";

struct Max : SdkFixture {
  MaxSpy* spy = nullptr;
  // The inventory comes first, then the spy, then the key, and the SDK starts last. Without a key
  // the start-up still runs and still raises its event, but reports failure.
  void StartSdk(bool withKey = true) {
    Start(kInventory);
    spy = GameObject::Create("Spy")->AddComponent<MaxSpy>();
    spy->Subscribe();
    if (withKey) MaxSdk::SetSdkKey("sandbox-key");
    MaxSdk::InitializeSdk();
  }
};

TEST_F(Max, StartsUpAfterItsTimeAndOnlyWithAKey) {
  StartSdk(false);
  MaxSdk::LoadInterstitial("inter");  // asked during the start-up: waits for it
  // Just past the 0.3 s start-up. The waiting load has not answered yet; its failure comes within
  // the next 0.5 s.
  RunFor(0.31);
  EXPECT_EQ(spy->Take(), std::vector<std::string>{"not initialised"});
  RunFor(0.5);
  EXPECT_EQ(spy->Take(), std::vector<std::string>{"inter failed inter SdkNotInitialized"});
  EXPECT_FALSE(MaxSdk::IsInitialized());
  // Ends the first world by hand so that the second half starts with an SDK that was never
  // initialised. The test framework calls TearDown again after the body, this time for the second
  // Start.
  TearDown();

  Start(kInventory);
  spy = GameObject::Create("Spy")->AddComponent<MaxSpy>();
  spy->Subscribe();
  MaxSdk::LoadRewardedAd("reward");  // before InitializeSdk
  Tick(2);
  EXPECT_EQ(spy->Take(), std::vector<std::string>{"reward failed reward SdkNotInitialized"});
}

TEST_F(Max, AnInterstitialLoadsShowsPaysAndHides) {
  StartSdk();
  MaxSdk::LoadInterstitial("inter");
  MaxSdk::LoadInterstitial("inter");  // under way: ignored, one answer
  MaxSdk::LoadInterstitial("empty");
  EXPECT_TRUE(spy->Take() == std::vector<std::string>{});
  // 0.3 s of start-up plus 0.5 s of default latency, with 0.05 s to spare. Both units were asked
  // in the same frame and answer in the order they were asked.
  RunFor(0.85);
  EXPECT_EQ(spy->Take(), (std::vector<std::string>{"initialised", "inter loaded inter 0.0120 Pangle", "inter failed empty NoFill"}));
  EXPECT_TRUE(MaxSdk::IsInterstitialReady("inter"));
  MaxSdk::LoadInterstitial("inter");  // ready: the same ad answers again
  // Two frames are far less than the 0.5 s latency, so this answer cannot come from a new load.
  Tick(2);
  EXPECT_EQ(spy->Take(), std::vector<std::string>{"inter loaded inter 0.0120 Pangle"});

  MaxSdk::ShowInterstitial("inter", "Win");
  EXPECT_FALSE(MaxSdk::IsInterstitialReady("inter"));  // shown once
  Tick(2);
  EXPECT_EQ(spy->Take(), (std::vector<std::string>{"inter displayed inter", "inter paid inter 0.0120"}));
  EXPECT_TRUE(Application::isPaused());
  EXPECT_EQ(AdSandbox::Current()->OnScreen()["fullScreen"]["network"], "MAX");
  // The ad is set to show for 3 s and closes by itself, which also resumes the app.
  RunFor(3.1);
  EXPECT_EQ(spy->Take(), std::vector<std::string>{"inter hidden inter"});
  EXPECT_FALSE(Application::isPaused());
}

// The unit shows for 8 s and earns its reward at 5 s. The first ad is closed at about 3 s and
// gives none, though it is still paid for; the second runs to its end and reports the reward
// before it hides.
TEST_F(Max, TheRewardComesOnlyAfterTheWatchTime) {
  StartSdk();
  MaxSdk::LoadRewardedAd("reward");
  RunFor(0.85);
  spy->Take();
  MaxSdk::ShowRewardedAd("reward");
  RunFor(3);
  AdSandbox::Current()->CloseFullScreen();  // closed early
  Tick(2);
  EXPECT_EQ(spy->Take(), (std::vector<std::string>{"reward displayed reward", "reward paid reward 0.0200", "reward hidden reward"}));

  MaxSdk::LoadRewardedAd("reward");
  // The SDK is already up, so only the 0.5 s latency has to pass this time.
  RunFor(0.55);
  MaxSdk::ShowRewardedAd("reward");
  RunFor(8.1);
  EXPECT_EQ(spy->Take(), (std::vector<std::string>{"reward loaded reward 0.0200 AppLovin", "reward displayed reward", "reward paid reward 0.0200",
                                                   "reward reward reward", "reward hidden reward"}));
}

TEST_F(Max, ShowsThatCannotHappenFailToDisplay) {
  StartSdk();
  MaxSdk::LoadInterstitial("inter");
  MaxSdk::LoadRewardedAd("reward");
  RunFor(0.85);
  spy->Take();
  // A show without an ad fails with an event and does not take the screen, so the next
  // interstitial can still open.
  MaxSdk::ShowInterstitial("nothing");
  MaxSdk::ShowInterstitial("inter");
  MaxSdk::ShowRewardedAd("reward");  // the interstitial is up
  Tick(2);
  EXPECT_EQ(spy->Take(), (std::vector<std::string>{"inter display failed nothing FullscreenAdNotReady", "inter displayed inter", "inter paid inter 0.0120",
                                                   "reward display failed reward FullscreenAdAlreadyShowing"}));
  EXPECT_TRUE(MaxSdk::IsRewardedAdReady("reward"));  // still there for later
}

TEST_F(Max, BannersLoadThemselvesAndReloadOnTheirTimer) {
  StartSdk();
  MaxSdk::CreateBanner("banner", BannerPosition::BottomCenter);  // before the start-up: loads after it
  MaxSdk::SetBannerExtraParameter("banner", "adaptive_banner", "true");
  MaxSdk::CreateMRec("mrec", 490, 20);
  // The 0.3 s start-up and the 0.2 s latency both units set end at 0.5 s.
  RunFor(0.6);
  EXPECT_EQ(spy->Take(), (std::vector<std::string>{"initialised", "banner loaded banner 0.0015", "mrec loaded mrec 0.0020"}));
  EXPECT_TRUE(AdSandbox::Current()->OnScreen()["views"].empty());  // created hidden: nothing paid
  EXPECT_EQ(MaxSdk::VisibleHeightInPixels("banner"), 0);

  MaxSdk::ShowBanner("banner");
  Tick(2);
  EXPECT_EQ(spy->Take(), std::vector<std::string>{"banner paid banner 0.0015"});
  nlohmann::json views = AdSandbox::Current()->OnScreen()["views"];
  ASSERT_EQ(views.size(), 1u);
  // The rect is x, y, width and height with y counted from the bottom, so a bottom banner sits at
  // 0.
  EXPECT_EQ(views[0]["rect"], nlohmann::json::array({0.0, 0.0, 1280.0, 50.0}));  // adaptive: the screen's width

  // The extra 0.25 s lets the 0.2 s load finish after the timer fires. The hidden MREC reloads on
  // the same timer but is never paid for.
  RunFor(MaxSdk::kRefreshSeconds + 0.25);  // the reload fails: the ad before it stays drawn
  EXPECT_EQ(spy->Take(), (std::vector<std::string>{"banner failed banner NoFill", "mrec loaded mrec 0.0020"}));
  EXPECT_EQ(MaxSdk::VisibleHeightInPixels("banner"), 50);
  // The third entry of the sequence fills. It is a new ad in a visible banner, so it pays again.
  RunFor(MaxSdk::kRefreshSeconds + 0.25);
  EXPECT_EQ(spy->Take(), (std::vector<std::string>{"banner loaded banner 0.0015", "mrec loaded mrec 0.0020", "banner paid banner 0.0015"}));

  MaxSdk::DestroyBanner("banner");
  RunFor(MaxSdk::kRefreshSeconds + 0.25);
  EXPECT_EQ(spy->Take(), std::vector<std::string>{"mrec loaded mrec 0.0020"});
  EXPECT_TRUE(AdSandbox::Current()->OnScreen()["views"].empty());
}

}  // namespace
