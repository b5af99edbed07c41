// The bidding networks in whole games with all four networks built: a Mintegral interstitial whose
// close reports its bid; a skin earned through a MAX rewarded ad, refused when the ad is closed
// early and granted once when it is watched; a MAX banner reload that fails while Mintegral's banner
// is up; the ad inspector opened by its flag and its key. Frame by frame: never two banners and
// never two full-screen ads at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/render/RichText.h"
#include "engine/ui/Text.h"
#include "game/ads/Mng.h"
#include "game/ui/AdInspector.h"
#include "game/ui/ScreenAds.h"
#include "sdk/adjust/Adjust.h"
#include "sdk/firebase/Analytics.h"
#include "sdk/sandbox/AdSandbox.h"
#include "tests/support/AdRun.h"
#include "tests/support/GameRun.h"

namespace {

// Nothing fills but what `networks` says (JSON members of "networks", after the defaults given
// here, which they replace by name); full-screen ads close themselves after 3 s.
std::string Inventory(const std::string& networks) {
  return R"({"networks": {)" + networks + R"(},
    "consent": {"required": false}})";
}
constexpr const char* kNoAdmob = R"("admob": {"init": 0.1, "default": {"fill": 0, "latency": 0.1}})";
constexpr const char* kNoUnity = R"("unityads": {"init": 0.1, "default": {"fill": 0, "latency": 0.1}})";

struct Bidding : AdRun {
  std::string twoBanners;  ///< the first moment two banners were drawn, if any

  void Play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Run(1.f / 60);
      if (!twoBanners.empty()) continue;
      int banners = 0;
      const nlohmann::json views = AdSandbox::Current()->OnScreen()["views"];
      for (const auto& v : views) banners += v["format"] == "banner";
      if (banners > 1) twoBanners = std::to_string(Time::unscaledTime) + " s: " + views.dump();
    }
  }
  std::vector<nlohmann::ordered_json> Impressions(const std::string& platform) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& r : firebase::analytics::FirebaseAnalytics::Records())
      if (r["name"] == "ad_impression" && r["params"]["ad_platform"] == platform) out.push_back(r);
    return out;
  }
};

TEST_F(Bidding, AMintegralInterstitialsCloseReportsItsBidToAnalyticsAndAttribution) {
  Start(Inventory(std::string(kNoAdmob) + ", " + kNoUnity + R"(,
    "max": {"init": 0.1, "default": {"fill": 0, "latency": 0.2}},
    "mintegral": {"init": 0.1, "default": {"fill": 0, "latency": 0.2},
                  "units": {"1201_2201": {"fill": 1, "ecpm": 7.5, "show": 3}}})"));
  Play(7);  // the interstitial walk ran out; the slot 1201_2201 bid at 3 s and loaded
  ASSERT_EQ(Ads()["bids"]["interstitial"]["mintegral"]["slot"], "1201_2201") << Ads()["bids"].dump();
  Mng::ins()->ShowInterstitialAd(false);
  Play(0.2f);
  ASSERT_EQ(Ads()["onScreen"]["fullScreen"]["network"], "Mintegral");
  Play(3.2f);
  ASSERT_FALSE(AdSandbox::Current()->FullScreenUp());

  // Analytics takes an event every 0.5 s while others wait: the impression comes in its turn.
  for (int i = 0; i < 20 && Impressions("Mintergral").empty(); ++i) Play(0.5f);
  const auto impressions = Impressions("Mintergral");
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0]["params"]["ad_unit_name"], "1201_2201");
  EXPECT_EQ(impressions[0]["params"]["ad_format"], "InterstitialMin");
  EXPECT_DOUBLE_EQ(impressions[0]["params"]["value"].get<double>(), 0.0075);
  int attributed = 0;
  for (const auto& r : adjust::Adjust::Records())
    if (r.value("network", "") == "Mintergral") {
      ++attributed;
      EXPECT_DOUBLE_EQ(r["revenue"].get<double>(), 0.0075);
      EXPECT_EQ(r["placement"], "Interstitial");
      EXPECT_EQ(r["unit"], "1201_2201");
    }
  EXPECT_EQ(attributed, 1);
  const nlohmann::json slots = Ads()["mintegral"]["interstitials"];
  for (const auto& s : slots)
    if (s["id"] == "1201_2201") {
      EXPECT_EQ(s["ecpm"], 0) << "used up until its next bid";
    }
  ExpectOneAdAtATime();
}

// The interstitial walk stands on its third entry (0.012, 0.008, 0.003 dollars): T is 0.003 + 0.3 ×
// 0.005 with the float factor, 0.0045000000596... A bidder beats it only when it pays more.
struct ThresholdCase {
  const char* label;
  double maxEcpm, mintegralEcpm;  // 0: that bidder has nothing
  const char* shown;              // the network whose interstitial comes up
};

class InterstitialThreshold : public Bidding, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(InterstitialThreshold, ABidderJustOverTShowsAndJustUnderTheWaterfallDoes) {
  const ThresholdCase& c = GetParam();
  auto bidder = [](double ecpm) { return ecpm > 0 ? R"({"fill": 1, "ecpm": )" + std::to_string(ecpm) + "}" : std::string(R"({"fill": 0})"); };
  Start(Inventory(R"("admob": {"init": 0.1, "default": {"fill": 0, "latency": 0.1},
                               "units": {"ca-app-pub-1000000000000001/3300000002": {"fill": 1, "ecpm": 3, "show": 3}}}, )" +
                  std::string(kNoUnity) + R"(,
    "max": {"init": 0.1, "default": {"fill": 0, "latency": 0.2}, "units": {"a1b2c3d4e5f60001": )" + bidder(c.maxEcpm) + R"(}},
    "mintegral": {"init": 0.1, "default": {"fill": 0, "latency": 0.2}, "units": {"1201_2201": )" + bidder(c.mintegralEcpm) + "}}"));
  Play(7);
  const nlohmann::json bids = Ads()["bids"]["interstitial"];
  ASSERT_EQ(bids["index"], 2) << bids.dump();
  ASSERT_DOUBLE_EQ(bids["threshold"].get<double>(), 0.003 + static_cast<double>(0.3f) * 0.005);
  Mng::ins()->ShowInterstitialAd(false);
  Play(0.2f);
  EXPECT_EQ(Ads()["onScreen"]["fullScreen"]["network"], c.shown) << bids.dump();
  ExpectOneAdAtATime();
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialThreshold,
                         ::testing::Values(ThresholdCase{"max_just_under", 4.5, 0, "AdMob"}, ThresholdCase{"max_just_over", 4.5001, 0, "MAX"},
                                           ThresholdCase{"mintegral_just_under", 0, 4.5, "AdMob"},
                                           ThresholdCase{"mintegral_just_over", 0, 4.5001, "Mintegral"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The skin shop asks for its rewarded ad as every screen does (ScreenAds), owning the request.
struct ShopStandIn : Component {};

TEST_F(Bidding, ASkinFromAMaxRewardedAdIsRefusedWhenClosedEarlyAndGrantedOnceWhenWatched) {
  Start(Inventory(std::string(kNoAdmob) + ", " + kNoUnity + R"(,
    "max": {"init": 0.1, "default": {"fill": 1, "latency": 0.3, "ecpm": 4},
            "units": {"a1b2c3d4e5f60002": {"ecpm": 15, "show": 6, "reward": 4}}},
    "mintegral": {"init": 0.1, "default": {"fill": 0}})"));
  Play(2);  // MAX's first interstitial loaded, which started its rewarded loads
  auto* shop = GameObject::Create("Shop")->AddComponent<ShopStandIn>();
  int granted = 0, refused = 0;
  auto ask = [&] {
    ScreenAds::ShowRewardedAd(
        shop,
        [&] {
          ++granted;
          gm->dataGame->UpdateSkin("Skin2");
        },
        [&] { ++refused; });
  };
  ask();
  Play(0.2f);
  ASSERT_EQ(Ads()["onScreen"]["fullScreen"]["network"], "MAX");
  Play(2);
  AdSandbox::Current()->CloseFullScreen();  // before the 4 s of its reward
  Play(1);
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(refused, 1);

  ask();
  Play(0.2f);
  ASSERT_EQ(Ads()["onScreen"]["fullScreen"]["network"], "MAX");
  Play(6.5f);  // the reward at 4 s, the close at 6 s
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(refused, 1);
  const auto& skins = gm->DataPlayer().listSkin;
  EXPECT_EQ(std::count(skins.begin(), skins.end(), "Skin2"), 1);
  Play(10);  // no later reward reaches either request
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(refused, 1);
  ExpectOneAdAtATime();
}

// MAX's banner fills, then its reloads fail; Mintegral's banner pays more and takes the place at
// the first refresh after it loaded. A failed MAX reload then must not draw the AdMob fallback
// banner beside it.
TEST_F(Bidding, AMaxBannerReloadFailingWhileMintegralsBannerIsUpDrawsNoSecondBanner) {
  Start(Inventory(R"("admob": {"init": 0.1, "default": {"fill": 0, "latency": 0.1},
                               "units": {"ca-app-pub-1000000000000001/2000000002": {"fill": 1, "ecpm": 0.1}}}, )" +
                  std::string(kNoUnity) + R"(,
    "max": {"init": 0.1, "default": {"fill": 0, "latency": 0.2},
            "units": {"a1b2c3d4e5f60003": {"sequence": ["fill", "fill", "fail", "fail"], "ecpm": 0.5, "refresh": 15}}},
    "mintegral": {"init": 0.1, "default": {"fill": 0, "latency": 0.2},
                  "units": {"1101_2101": {"fill": 1, "ecpm": 1.4}}})"));
  Play(5);
  ASSERT_EQ(AdSandbox::Current()->OnScreen()["views"][0]["network"], "MAX");
  Play(27);  // the refresh at 25 s puts Mintegral up; MAX's third load fails at about 30.5 s
  const nlohmann::json views = AdSandbox::Current()->OnScreen()["views"];
  ASSERT_EQ(views.size(), 1u) << views.dump();
  EXPECT_EQ(views[0]["network"], "Mintegral");
  EXPECT_FALSE(Ads()["max"]["isBannerLoaded"].get<bool>());
  EXPECT_EQ(twoBanners, "");
}

// --ad-inspector opens the inspector at start; F9 closes and opens it; it reads the walks.
class Inspector : public GameRun {};

TEST_F(Inspector, TheFlagOpensItAndTheKeyTogglesIt) {
  ASSERT_EQ(Run({"--ad-inspector", "--seconds", "8"}, 1), 0);
  Json open = EndState()["objects"];
  EXPECT_EQ(open["AdInspector/Panel"]["active"], true);
  const std::string inter = RichText::Strip(open["AdInspector/Panel/Format2"]["components"]["Text"]["plain"].get<std::string>());
  EXPECT_NE(inter.find("INTERSTITIAL"), std::string::npos) << inter;
  EXPECT_NE(inter.find("MAX"), std::string::npos) << inter;

  ASSERT_EQ(Run(Script("wait 1\nexpect objects[\"AdInspector/Panel\"].active == false\nkey F9\nwait 0.5\n"
                       "expect objects[\"AdInspector/Panel\"].active == true\nkey F9\nwait 0.1\n"
                       "expect objects[\"AdInspector/Panel\"].active == false\n")),
            0);
}

}  // namespace
