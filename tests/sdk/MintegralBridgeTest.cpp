/*
 * Drives the Mintegral bridge through named calls on a Java object and checks the messages it
 * sends back to a game object. SetUp registers the bridge class under the name "MngMintegral" and
 * creates an object of that name with an Inbox, so the two names have to match for messages to
 * arrive. A unit is created from a placement and a unit id and is addressed from then on by both
 * joined with an underscore, as "p2" and "u2" give "p2_u2". Bids and loads answer only as
 * simulated time passes, and Take empties the inbox between checks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "sdk/mintegral/MintegralBridge.h"
#include "tests/sdk/SdkFixture.h"

namespace {

// The object the bridge answers: every message as "Method arg".
struct Inbox : Component, JavaMessageHandler {
  std::vector<std::string> lines;
  bool OnJavaMessage(const std::string& method, const std::string& arg) override {
    lines.push_back(arg.empty() ? method : method + " " + arg);
    return true;
  }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Units not listed, such as "pr_ur", use the defaults and so bid 2.4. With a latency of 1.0 s the
// bid price is in by 0.55 s and the load by 1.05 s.
constexpr const char* kInventory = R"({"networks": {"mintegral": {"init": 0.2,
  "default": {"latency": 1.0, "ecpm": 2.4, "show": 4},
  "units": {"p2_u2": {"ecpm": 3.5}, "pe_ue": {"fill": 0}, "pb_ub": {"ecpm": 0.9}, "pc_uc": {"ecpm": 1.2}}}}})";

struct MintegralBridge : SdkFixture {
  Inbox* inbox = nullptr;
  AndroidJavaObject bridge;

  // The class has to be registered before the Java object is made from its name; the null check
  // stops the test here if that lookup failed.
  void SetUp() override {
    Start(kInventory);
    mintegral::RegisterBridgeClass("MngMintegral");
    inbox = GameObject::Create("MngMintegral")->AddComponent<Inbox>();
    bridge = AndroidJavaObject(mintegral::kBridgeClass);
    ASSERT_FALSE(bridge.IsNull());
  }
  // Undoes SetUp in reverse: the object goes before its class, and the class before the base
  // fixture cleans up. Unregistering keeps the class from staying behind for later tests in the
  // same process.
  void TearDown() override {
    bridge = {};
    AndroidBridge::UnregisterClass(mintegral::kBridgeClass);
    SdkFixture::TearDown();
  }
  // Also drains the start-up message, so callers begin with an empty inbox. A failed ASSERT here
  // returns from this helper only, not from the test that called it.
  void Initialize() {
    bridge.Call("Initialize", {AndroidBridge::CurrentActivity(), "com.example.game", "app-1", "key-1"});
    RunFor(0.25);
    ASSERT_EQ(inbox->Take(), std::vector<std::string>{"InitializationComplete"});
  }
};

// A start without an id is only logged, without the key's text, and sends no message. It does not
// block a proper start afterwards.
TEST_F(MintegralBridge, StartsOnlyWithAnAppIdAndKey) {
  LogCapture log;
  bridge.Call("Initialize", {AndroidBridge::CurrentActivity(), "com.example.game", "", "key-1"});
  RunFor(0.5);
  EXPECT_TRUE(inbox->Take().empty());
  EXPECT_TRUE(log.Contains("mintegral: no app id or app key; the SDK did not start"));
  EXPECT_FALSE(log.Contains("key-1"));
  Initialize();
}

TEST_F(MintegralBridge, ABidAnswersItsPriceThenItsLoadAndAShowItsOpenAndClose) {
  bridge.Call("NewInterstitial", {"p1", "u1"});
  bridge.Call("BiddingInterstitial", {"p1_u1"});  // before the start-up: nothing
  Initialize();
  bridge.Call("NewInterstitial", {"p2", "u2"});
  bridge.Call("NewInterstitial", {"pe", "ue"});
  bridge.Call("BiddingInterstitial", {"p2_u2"});
  bridge.Call("BiddingInterstitial", {"p2_u2"});  // under way: ignored
  bridge.Call("BiddingInterstitial", {"pe_ue"});
  bridge.Call("BiddingInterstitial", {"nope_0"});
  RunFor(0.55);
  // "p2_u2" answers once although it was asked twice. The early "p1_u1" bid was not kept for after
  // the start-up, and the unknown "nope_0" is ignored.
  std::vector<std::string> bid = inbox->Take();
  ASSERT_EQ(bid.size(), 1u);
  // Parsed rather than compared as text, so the order of the keys does not matter here.
  EXPECT_EQ(nlohmann::json::parse(bid[0].substr(bid[0].find(' ') + 1)), (nlohmann::json{{"id", "p2_u2"}, {"ecpm", 3.5}}));
  EXPECT_EQ(bid[0].substr(0, bid[0].find(' ')), "InterstitialsBidSus");
  RunFor(0.5);
  // A unit that cannot fill sends no bid message; its failure comes when the load would have
  // ended.
  EXPECT_EQ(inbox->Take(), (std::vector<std::string>{"InterstitialLoaded p2_u2", "InterstitialLoadFail pe_ue"}));

  bridge.Call("ShowInterstitial", {"pe_ue"});  // nothing loaded there
  bridge.Call("ShowInterstitial", {"p2_u2"});
  Tick(3);
  EXPECT_EQ(inbox->Take(), std::vector<std::string>{"InterstitialShowed p2_u2"});
  EXPECT_EQ(AdSandbox::Current()->OnScreen()["fullScreen"]["unit"], "p2_u2");
  bridge.Call("BiddingInterstitial", {"p2_u2"});  // on screen: no new bid
  // Past the 4 s show time. The close is the only message, which proves that the bid made during
  // the show was dropped.
  RunFor(4.1);
  EXPECT_EQ(inbox->Take(), std::vector<std::string>{"InterstitialClose p2_u2"});
  bridge.Call("ShowInterstitial", {"p2_u2"});  // used up
  Tick(2);
  EXPECT_FALSE(AdSandbox::Current()->FullScreenUp());
}

TEST_F(MintegralBridge, RewardedAdsCloseWhenThePlayerClosesThem) {
  Initialize();
  bridge.Call("NewRewarded", {"pr", "ur"});
  bridge.Call("BiddingRewarded", {"pr_ur"});
  RunFor(1.05);
  // The text comparison works because nlohmann::json writes object keys in alphabetical order,
  // "ecpm" before "id".
  EXPECT_EQ(inbox->Take(), (std::vector<std::string>{R"(RewardedBidSus {"ecpm":2.4,"id":"pr_ur"})", "RewardedLoaded pr_ur"}));
  bridge.Call("ShowRewarded", {"pr_ur"});
  Tick(3);
  AdSandbox::Current()->CloseFullScreen();
  Tick(3);
  EXPECT_EQ(inbox->Take(), std::vector<std::string>{"RewardedClose pr_ur"});
}

// "pb_ub" at 0.9 is drawn first and replaced once "pc_uc" loads at 1.2, so each reports one
// impression. The density of 2 shows that sizes are taken as pixels and not scaled; the 640 wide
// banner is centred on 1280, which gives x = (1280 - 640) / 2 = 320.
TEST_F(MintegralBridge, TheHighestLoadedBannerIsDrawnAndReportsItsImpressionAndClicks) {
  DeviceInfo::SetDensity(2);
  Initialize();
  bridge.Call("NewBanner", {"pb", "ub", 640, 140, false});
  bridge.Call("NewBanner", {"pc", "uc", 640, 140, false});
  bridge.Call("ShowBanner");  // nothing loaded yet: drawn once one is
  EXPECT_TRUE(AdSandbox::Current()->OnScreen()["views"].empty());
  bridge.Call("BiddingBanner", {"pb_ub"});
  RunFor(1.05);
  bridge.Call("BiddingBanner", {"pc_uc"});
  RunFor(1.05);
  EXPECT_EQ(inbox->Take(), (std::vector<std::string>{R"(BannerBidSus {"ecpm":0.9,"id":"pb_ub"})", "BannerLoaded pb_ub", "BannerImpression pb_ub",
                                                     R"(BannerBidSus {"ecpm":1.2,"id":"pc_uc"})", "BannerLoaded pc_uc", "BannerImpression pc_uc"}));
  nlohmann::json views = AdSandbox::Current()->OnScreen()["views"];
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]["unit"], "pc_uc");
  EXPECT_EQ(views[0]["rect"], nlohmann::json::array({320.0, 0.0, 640.0, 140.0}));  // the pixels it was made with

  // The middle of the banner's rect: 320 + 640 / 2 and 140 / 2.
  Tap({640, 70});
  Tick();
  EXPECT_EQ(inbox->Take(), std::vector<std::string>{"BannerClick pc_uc"});
  bridge.Call("HideBanner");
  bridge.Call("ShowBanner");
  Tick(2);
  EXPECT_TRUE(inbox->Take().empty());  // the same ad: one impression
  bridge.Call("HideBanner");
  EXPECT_TRUE(AdSandbox::Current()->OnScreen()["views"].empty());
  DeviceInfo::SetDensity(1);
}

}  // namespace
