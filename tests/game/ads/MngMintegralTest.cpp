/*
 * Checks the Mintegral adapter in two stages: first the pure slot choice on hand-made slots, then
 * the whole adapter over a fake Java bridge. Calls from the adapter to Java land in a list of text
 * lines, and the tests play the Java side by passing messages to OnJavaMessage. A slot takes a
 * bid, becomes loaded, is shown and closes, and the tests follow its price and load state along
 * that path. Simulated time drives the bidding timers, so the lengths of the runs decide which
 * calls a test sees.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/ads/mintegral/MngMintegral.h"
#include "game/services/MngAdjust.h"
#include "sdk/adjust/Adjust.h"
#include "sdk/sandbox/AdSandbox.h"
#include "tests/game/ads/AdapterFixture.h"

namespace {

using Slot = MngMintegral::Slot;

// ---------------------------------------------------------------- the slot choice

struct S {
  const char* id;
  double ecpm;
  // 0 means ready to show; the cases use -1 for a new slot and 1 for a used one, and neither of
  // those is offered.
  int isLoaded;
  bool onScreen = false;
};

// One row of slots with both expected answers, so a case shows that the slot sent to bid and the
// slot offered for showing are chosen by different rules.
struct ChoiceCase {
  const char* label;
  std::vector<S> slots;
  std::string skip;    // the fallback interstitial's id
  std::string weakest, best;  // "" for none
};

class SlotChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SlotChoice, BidsGoToTheWeakestAndTheBestReadyIsOffered) {
  const ChoiceCase& c = GetParam();
  std::vector<Slot> slots(c.slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i].id = c.slots[i].id;
    slots[i].ecpm = c.slots[i].ecpm;
    slots[i].isLoaded = c.slots[i].isLoaded;
    slots[i].onScreen = c.slots[i].onScreen;
  }
  // Both calls return a pointer into the local vector, or null when no slot qualifies, which the
  // checks turn into an empty id.
  const Slot* w = MngMintegral::Weakest(slots, c.skip);
  const Slot* b = MngMintegral::Best(slots, c.skip);
  EXPECT_EQ(w ? w->id : "", c.weakest);
  EXPECT_EQ(b ? b->id : "", c.best);
}

// In the load state case "new" and "used" both stand at 0, so the first of them bids, while
// "ready" at 2.4 is the only one with load state 0 and is therefore offered. The skipped id is
// left out even when it has the highest price or is the only slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotChoice,
    ::testing::Values(
        ChoiceCase{"lowest_bid_bids_highest_ready_offered", {S{"a", 3, 0}, S{"b", 1, 0}, S{"c", 2, 0}}, "", "b", "a"},
        ChoiceCase{"ties_go_to_the_first", {S{"a", 3, 0}, S{"b", 3, 0}}, "", "a", "a"},
        ChoiceCase{"any_load_state_bids_only_ready_is_offered", {S{"new", 0, -1}, S{"used", 0, 1}, S{"ready", 2.4, 0}}, "", "new", "ready"},
        ChoiceCase{"the_low_slot_never", {S{"low", 0, 0}, S{"a", 5, 0}, S{"b", 4, 0}}, "low", "b", "a"},
        ChoiceCase{"the_low_slot_never_even_alone", {S{"low", 9, 0}}, "low", "", ""},
        ChoiceCase{"a_slot_on_screen_neither_bids_nor_is_offered", {S{"up", 0, 0, true}, S{"a", 1, 0}}, "", "a", "a"},
        ChoiceCase{"nothing_ready", {S{"a", 2, 1}, S{"b", 0, -1}}, "", "b", ""}, ChoiceCase{"no_slots", {}, "", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- the adapter over a recording bridge

// A bridge class that records each call as "Method arg,arg" and answers nothing.
struct RecordingBridge : JavaObject {
  // Points at the fixture's list and isn't owned here, so the list has to outlive the bridge.
  std::vector<std::string>* calls;
  explicit RecordingBridge(std::vector<std::string>* c) : JavaObject("com.drov.mintergral.Mng"), calls(c) {}
  std::optional<JavaValue> Call(const std::string& method, const JavaArgs& args) override {
    std::string line = method;
    for (size_t i = 0; i < args.size(); ++i) {
      const JavaValue& a = args[i];
      // A space comes before the first argument and commas before the rest, so a call without
      // arguments is the bare method name, as with "HideBanner".
      line += (i ? "," : " ");
      switch (a.Kind()) {
        case 's': line += a.String(); break;
        case 'i': line += std::to_string(a.Int()); break;
        case 'z': line += a.Bool() ? "true" : "false"; break;
        // Kinds without a readable value are written as their kind letter, which is where the "o"
        // in "Initialize o," comes from.
        default: line += std::string(1, a.Kind());
      }
    }
    calls->push_back(line);
    // The optional holds a default JavaValue; it is not an empty optional.
    return std::optional<JavaValue>(std::in_place);
  }
};

struct MintegralFixture : AdapterFixture {
  MngMintegral* mintegral = nullptr;
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, AdServices::Params>> analytics;

  // The bridge class is registered before the adapter is built, so that the adapter's Java object
  // is a RecordingBridge. By the time a test body starts, the Initialize call is already in the
  // list.
  void SetUp() override {
    AdServices::SetAnalyticsSink([this](const std::string& n, const AdServices::Params& p) { analytics.emplace_back(n, p); });
    JavaClassDef def;
    def.construct = [this](const JavaArgs&) -> std::shared_ptr<JavaObject> { return std::make_shared<RecordingBridge>(&calls); };
    AndroidBridge::RegisterClass("com.drov.mintergral.Mng", def);
    Begin("");
    mintegral = GameObject::Create("MngMintegral", Root())->AddComponent<MngMintegral>();
    mintegral->appId = "app-1";
    mintegral->appKey = "key-1";
    // A slot's id is its two parts joined by an underscore, so this one appears in calls and
    // messages as "pl_ul".
    mintegral->idInterstitialLow = {"pl", "ul"};
    mintegral->idBanners = {{"pb", "ub"}};
    mintegral->idInterstitials = {{"p1", "u1"}, {"p2", "u2"}, {"p1", "u1"}};  // a repeated entry is left out
    mintegral->idRewardeds = {{"pr", "ur"}};
    mng->mintegral = mintegral;
    GameObject::Create("MngAdjust")->AddComponent<MngAdjust>();
    adjust::Adjust::InitSdk({"token", "sandbox"});
    Built();
  }
  // The base fixture is torn down while the bridge class and the sink are still in place. The sink
  // captures this fixture and must be cleared before the fixture goes away.
  void TearDown() override {
    AdapterFixture::TearDown();
    AndroidBridge::UnregisterClass("com.drov.mintergral.Mng");
    AdServices::SetAnalyticsSink(nullptr);
  }
  // A true result means the method name was recognised, not that the argument was good: the
  // malformed messages below also pass this check.
  void Say(const std::string& method, const std::string& arg = "") { EXPECT_TRUE(mintegral->OnJavaMessage(method, arg)) << method; }
  // Empties the list, so each call returns just what was recorded since the one before.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  // Drops the lines of other methods as well as returning the matching ones. The match needs a
  // space after the name, so a call recorded without arguments is not found.
  std::vector<std::string> Take(const std::string& method) {
    std::vector<std::string> out;
    for (const std::string& c : Take())
      if (c.rfind(method + " ", 0) == 0) out.push_back(c);
    return out;
  }
  /// Started, with the slots made (the manager began loading ads).
  void Started() {
    // Slots need both the start report and isStartLoadAd. The short run lets them be made, and the
    // last Take discards the creation calls.
    Say("InitializationComplete");
    mng->isStartLoadAd = true;
    RunFor(0.05);
    Take();
  }
  const Slot& Inter(const char* id) {
    for (const Slot& s : mintegral->Slots(MngMintegral::Kind::interstitial))
      if (s.id == id) return s;
    throw std::runtime_error(std::string("no slot ") + id);
  }
};

// Interstitial rounds come about 3, 6 and 9 seconds after the slots are made. Each sends one bid
// to the weakest ordinary slot and another to the fallback "pl_ul". At first p1 and p2 both stand
// at 0 and the tie goes to p1; once p1 has bid 1.5, p2 is the weakest.
TEST_F(MintegralFixture, SlotsAreMadeAfterTheStartAndStartLoadAdThenBidOnTheirTimers) {
  DeviceInfo::SetDensity(2.5f);
  EXPECT_EQ(Take(), std::vector<std::string>{"Initialize o," + Application::identifier + ",app-1,key-1"});
  Say("InitializationComplete");
  RunFor(1);
  EXPECT_TRUE(Take().empty());  // the manager has not begun loading ads
  EXPECT_TRUE(mintegral->GetInterstitialAd() == std::nullopt);
  mng->isStartLoadAd = true;
  RunFor(0.05);
  // The banner size follows the density: 800 by 175 at 2.5 equals 320 by 70 at 1. The repeated p1
  // entry makes no second slot.
  EXPECT_EQ(Take(), (std::vector<std::string>{"NewInterstitial pl,ul", "NewBanner pb,ub,800,175,false", "NewInterstitial p1,u1", "NewInterstitial p2,u2",
                                              "NewRewarded pr,ur", "HideBanner"}));
  Say("InitializationComplete");  // a second report makes no second set
  RunFor(3.0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"BiddingInterstitial p1_u1", "BiddingInterstitial pl_ul"}));
  RunFor(0.3);
  EXPECT_EQ(Take(), std::vector<std::string>{"BiddingBanner pb_ub"});
  Say("InterstitialsBidSus", R"({"id": "p1_u1", "ecpm": 1.5})");
  RunFor(2.8);
  EXPECT_EQ(Take(), (std::vector<std::string>{"BiddingInterstitial p2_u2", "BiddingInterstitial pl_ul"}));  // now the weakest
  RunFor(4);
  EXPECT_EQ(Take(), (std::vector<std::string>{"BiddingInterstitial p2_u2", "BiddingInterstitial pl_ul", "BiddingRewarded pr_ur"}));
  // The density is global, so it is put back for the tests that follow.
  DeviceInfo::SetDensity(1);
}

struct BadMessage {
  const char* label;
  const char* method;
  const char* arg;
};

// The fixture already is a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadMessages : public MintegralFixture, public ::testing::WithParamInterface<BadMessage> {};

// p1_u1 is first given a price of 2 and made ready, so that a wrongly accepted message would have
// state to change. The dumps before and after must be equal, and no analytics event may be sent.
TEST_P(BadMessages, AreLoggedAndIgnoredAndMakeNoSlot) {
  Started();
  Say("InterstitialsBidSus", R"({"id": "p1_u1", "ecpm": 2})");
  Say("InterstitialLoaded", "p1_u1");
  const nlohmann::json before = [&] {
    nlohmann::json j;
    mintegral->DumpState(j);
    return j;
  }();
  LogCapture log;
  Say(GetParam().method, GetParam().arg);
  nlohmann::json after;
  mintegral->DumpState(after);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Mintergral: ")) << GetParam().label;
  EXPECT_TRUE(analytics.empty());
}

// Ids are looked up within one format: p1_u1 exists as an interstitial, yet a banner bid for it
// counts as unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMessages,
    ::testing::Values(BadMessage{"not_json", "InterstitialsBidSus", "{\"id\": \"p1_u1\", "}, BadMessage{"an_array", "InterstitialsBidSus", "[1, 2]"},
                      BadMessage{"no_ecpm", "InterstitialsBidSus", R"({"id": "p1_u1"})"},
                      BadMessage{"no_id", "InterstitialsBidSus", R"({"ecpm": 3})"},
                      BadMessage{"id_not_text", "InterstitialsBidSus", R"({"id": 7, "ecpm": 3})"},
                      BadMessage{"ecpm_as_text", "InterstitialsBidSus", R"({"id": "p1_u1", "ecpm": "3"})"},
                      BadMessage{"negative_ecpm", "InterstitialsBidSus", R"({"id": "p1_u1", "ecpm": -3})"},
                      BadMessage{"unknown_slot_bid", "InterstitialsBidSus", R"({"id": "p9_u9", "ecpm": 3})"},
                      BadMessage{"slot_of_another_format", "BannerBidSus", R"({"id": "p1_u1", "ecpm": 3})"},
                      BadMessage{"unknown_slot_loaded", "InterstitialLoaded", "p9_u9"},
                      BadMessage{"unknown_slot_closed", "RewardedClose", "p9_u9"},
                      BadMessage{"close_of_a_slot_not_shown", "InterstitialClose", "p1_u1"},
                      BadMessage{"unknown_banner_impression", "BannerImpression", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The price is per thousand impressions, so a bid of 2.4 is reported as 2.4 / 1000 = 0.0024. The
// 9.9 that arrives while the ad is up must not change that figure, and the close then sets the
// slot to price 0 and load state 1.
TEST_F(MintegralFixture, AClosedInterstitialReportsTheBidItWasShownWithAndStandsAtZero) {
  Started();
  prefs.SetInt(Mng::kPrefOpenGame, 1);
  Say("InterstitialsBidSus", R"({"id": "p2_u2", "ecpm": 2.4})");
  Say("InterstitialLoaded", "p2_u2");
  auto m = mintegral->GetInterstitialAd();
  ASSERT_TRUE(m);
  mintegral->ShowInterstitialAd(*m);
  EXPECT_EQ(Take(), std::vector<std::string>{"ShowInterstitial p2_u2"});
  EXPECT_TRUE(mng->isSkipResumeAd);
  EXPECT_FALSE(mintegral->GetInterstitialAd());  // on screen: not offered again
  Say("InterstitialsBidSus", R"({"id": "p2_u2", "ecpm": 9.9})");  // a bid that was under way
  Say("InterstitialClose", "p2_u2");
  EXPECT_EQ(Inter("p2_u2").ecpm, 0);
  EXPECT_EQ(Inter("p2_u2").isLoaded, 1);
  RunFor(0.1);
  const auto records = adjust::Adjust::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_DOUBLE_EQ(records[0]["revenue"].get<double>(), 0.0024);
  EXPECT_EQ(records[0]["placement"], "Interstitial");
  EXPECT_EQ(records[0]["network"], "Mintergral");
  ASSERT_FALSE(analytics.empty());
  EXPECT_EQ(analytics.back().second["value"], 0.0024);
  EXPECT_EQ(analytics.back().second["ad_format"], "InterstitialMin");
}

TEST_F(MintegralFixture, TheRewardRunsOnTheCloseOfItsOwnAdOnce) {
  Started();
  Say("RewardedBidSus", R"({"id": "pr_ur", "ecpm": 3})");
  Say("RewardedLoaded", "pr_ur");
  int rewards = 0;
  mintegral->ShowRewardedAd(*mintegral->GetRewardedAd(), [&] { ++rewards; });
  Say("RewardedClose", "pr_ur");  // closed early: still granted
  EXPECT_EQ(rewards, 1);
  // The callback is cleared once it has run, so a later close has nothing left to call.
  EXPECT_FALSE(mintegral->callbackReward);
  Say("RewardedBidSus", R"({"id": "pr_ur", "ecpm": 3})");
  Say("RewardedLoaded", "pr_ur");
  Say("RewardedClose", "pr_ur");  // a close for an ad not shown: nothing
  EXPECT_EQ(rewards, 1);
}

// The first run covers one bidding round, in which the fallback is on screen and just p1_u1 bids.
// After the close the next round includes pl_ul again. p1_u1 bids both times because it and p2_u2
// stay tied at 0.
TEST_F(MintegralFixture, TheFallbackIsNotOfferedABidWhileItIsOnScreen) {
  Started();
  Say("InterstitialsBidSus", R"({"id": "pl_ul", "ecpm": 0.5})");
  Say("InterstitialLoaded", "pl_ul");
  EXPECT_FALSE(mintegral->GetInterstitialAd());  // never offered as an ordinary interstitial
  ASSERT_TRUE(mintegral->ShowInterstitialLowAd());
  EXPECT_TRUE(mintegral->isInterstitialLowShowing);
  Take();
  RunFor(3.1);
  EXPECT_EQ(Take("BiddingInterstitial"), std::vector<std::string>{"BiddingInterstitial p1_u1"});
  Say("InterstitialClose", "pl_ul");
  EXPECT_FALSE(mintegral->isInterstitialLowShowing);
  RunFor(3);
  EXPECT_EQ(Take("BiddingInterstitial"), (std::vector<std::string>{"BiddingInterstitial p1_u1", "BiddingInterstitial pl_ul"}));
}

}  // namespace
