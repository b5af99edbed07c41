#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/Engine.h"
#include "game/services/MngAdjust.h"
#include "sdk/adjust/Adjust.h"

namespace {
struct Window : ::testing::Test {
  Engine engine;
  MngAdjust* adjust = nullptr;
  void SetUp() override {
    adjust = GameObject::Create("MngAdjust")->AddComponent<MngAdjust>();
    adjust::Adjust::InitSdk({"token", "sandbox"});
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(0.05f);
  }
  /// Each tracked record as "kind@time", the time in tenths of a second.
  std::vector<std::string> Tracked() const {
    std::vector<std::string> out;
    for (const auto& r : adjust::Adjust::Records())
      out.push_back(r["kind"].get<std::string>() + "@" + std::to_string(std::lround(r["time"].get<double>() * 10)));
    return out;
  }
  void Revenue(double value = 0.001) { adjust->SendRevenue("applovin_max_sdk", value, "AdMob Network", "unit", "BannerAds"); }
};

TEST_F(Window, TwoReportsInOneFrameGoHalfASecondApart) {
  Tick(1);
  Revenue();
  Revenue();
  Tick(20);
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"ad_revenue@1", "ad_revenue@6"}));
}

TEST_F(Window, WaitingRevenueGoesBeforeAWaitingEvent) {
  Tick(1);
  Revenue();
  adjust->SendEvent("abc123", {{"k", "v"}});
  Revenue();
  Tick(30);
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"ad_revenue@1", "ad_revenue@6", "event@11"}));
  EXPECT_EQ(adjust::Adjust::Records().back()["callbackParameters"]["k"], "v");
}

TEST_F(Window, AReportAfterTheWindowClosedIsTrackedAtOnce) {
  Tick(1);
  Revenue();
  Tick(12);  // 0.6 s later
  Revenue();
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"ad_revenue@1", "ad_revenue@7"}));
}

TEST_F(Window, RevenueThatIsNotAFiniteAmountIsNotReportedAndOpensNoWindow) {
  Tick(1);
  Revenue(-0.001);
  Revenue(std::nan(""));
  Revenue(std::numeric_limits<double>::infinity());
  EXPECT_FALSE(adjust->IsInvoking(&MngAdjust::LimitSend));
  Revenue(0);
  EXPECT_EQ(Tracked(), (std::vector<std::string>{"ad_revenue@1"}));
  EXPECT_TRUE(adjust->revWaitSends.empty());
}

TEST(MngAdjust, ALaterInstanceDestroysItself) {
  Engine engine;
  auto* first = GameObject::Create("A")->AddComponent<MngAdjust>();
  GameObject::Create("B")->AddComponent<MngAdjust>();
  engine.Tick(0.02f);
  EXPECT_EQ(MngAdjust::ins(), first);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
}
}  // namespace
