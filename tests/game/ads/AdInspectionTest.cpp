#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/RichText.h"
#include "game/ads/AdInspection.h"
#include "game/ui/AdInspector.h"
#include "tests/game/ads/SpyAdapters.h"

namespace {

// Index 2 of 0.004, 0.002, 0.001: T = 0.001 + 0.3 × 0.001 (the float factor).
struct Inspection : MngFixture {
  void SetUp() override {
    MngFixture::SetUp();
    AdWalk& w = mng->Walk(AdFormat::interstitial);
    w.index = 2;
    w.status = StatusAds::loaded;
    max->interstitialReady = true;
    max->revenueInterstitial = 0.0014;
    mintegral->interstitial = SlotMintegral{"p_u", 1.2, 0};
  }
  const AdInspection::Format& Inter(const AdInspection& a) {
    for (const auto& f : a.formats)
      if (f.format == AdFormat::interstitial) return f;
    throw std::runtime_error("no interstitial block");
  }
};

TEST_F(Inspection, ReadsTheWalkTheThresholdAndBothBidsWithoutAskingForAnything) {
  Take();
  const AdInspection a = AdInspection::Read(*mng);
  EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);  // reading loads, shows and hides nothing
  const AdInspection::Format& f = Inter(a);
  ASSERT_EQ(f.entries.size(), 3u);
  EXPECT_EQ(f.entries[0].status, "failed");
  EXPECT_EQ(f.entries[1].status, "failed");
  EXPECT_EQ(f.entries[2].status, "loaded");
  ASSERT_TRUE(f.threshold);
  EXPECT_DOUBLE_EQ(*f.threshold, 0.001 + static_cast<double>(0.3f) * 0.001);
  ASSERT_TRUE(f.max && f.mintegral);
  EXPECT_TRUE(f.max->beatsThreshold);         // 0.0014 > 0.0013
  EXPECT_FALSE(f.mintegral->beatsThreshold);  // 1.2 / 1000 < 0.0013
  EXPECT_EQ(f.mintegral->slot, "p_u");

  const nlohmann::json bids = a.BidsJson();
  EXPECT_EQ(bids["interstitial"]["index"], 2);
  EXPECT_EQ(bids["interstitial"]["max"]["beatsThreshold"], true);
  EXPECT_EQ(bids["interstitial"]["mintegral"]["slot"], "p_u");
  EXPECT_TRUE(bids["banner"]["threshold"].is_null());  // the banner walk has not begun
  EXPECT_FALSE(bids.contains("open"));                 // no bidder serves app-open ads
  EXPECT_EQ(mng->DumpAds()["bids"], bids);
}

TEST_F(Inspection, TheBlockShowsEachEntryTheThresholdAndTheBids) {
  const AdInspection a = AdInspection::Read(*mng);
  size_t i = 0;
  while (a.formats[i].format != AdFormat::interstitial) ++i;
  const std::string text = RichText::Strip(AdInspector::FormatBlock(a, i));
  EXPECT_NE(text.find("INTERSTITIAL   index 2  loaded"), std::string::npos) << text;
  EXPECT_NE(text.find("> 2  admob  inter2  $0.00100  loaded"), std::string::npos) << text;
  EXPECT_NE(text.find("   0  admob  inter0  $0.00400  failed"), std::string::npos) << text;
  EXPECT_NE(text.find("T  $0.00130"), std::string::npos) << text;
  EXPECT_NE(text.find("MAX  $0.00140  ready  beats T"), std::string::npos) << text;
  EXPECT_NE(text.find("Mintegral  $0.00120  p_u  ready\n"), std::string::npos) << text;
}

}  // namespace
