/*
 * Checks the ad sandbox from its inventory parser up to the AdMob and UMP style calls that run on
 * it. An inventory text sets fill chance, latency, price and show time per unit; the sandbox draws
 * outcomes from it, and the SDK objects turn those into callbacks, overlays and pauses. Tests load
 * an inventory with Start, make a request, advance simulated time, then look at the callbacks or
 * at the OnScreen snapshot. Density, reachability and the configured inventory outlive a single
 * object, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/DeviceInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "sdk/admob/BannerView.h"
#include "sdk/admob/InterstitialAd.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/admob/RewardedAd.h"
#include "sdk/sandbox/SandboxView.h"
#include "sdk/ump/ConsentForm.h"
#include "tests/sdk/SdkFixture.h"

namespace {
const std::string kUnit = "ca-app-pub-1/1";

// The unit text is spliced in unquoted and so has to be a complete JSON object. With "init" at 0 a
// load does not have to wait for a start-up.
std::string Inventory(const std::string& unit) {
  return R"({"networks": {"admob": {"init": 0, "units": {")" + kUnit + R"(": )" + unit + "}}}}";
}

// The label becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique. The field is a fragment the error has to contain, which leaves the rest of
// the wording free to change.
struct BadInventory {
  const char* label;
  const char* text;
  const char* field;
};

class InventoryErrors : public ::testing::TestWithParam<BadInventory> {};

// The parse has to fail and also say where; the full error is printed when the fragment is not
// found.
TEST_P(InventoryErrors, NameTheField) {
  std::string error;
  EXPECT_FALSE(SandboxInventory::Parse(GetParam().text, "inv.json", error));
  EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
}

// Unknown keys are errors at the top level and inside a unit, so a misspelt "fil" cannot quietly
// leave the fill at its default. List positions count from 0, which makes "maybe" sequence[1], and
// a latency range has to run from low to high.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryErrors,
    ::testing::Values(BadInventory{"not_json", "{", "inv.json"},
                      BadInventory{"unknown_top_key", R"({"network": {}})", "network"},
                      BadInventory{"fill_above_one", R"({"networks": {"admob": {"default": {"fill": 1.5}}}})", "admob.default.fill"},
                      BadInventory{"latency_backwards", R"({"networks": {"admob": {"units": {"u": {"latency": [2, 1]}}}}})", "units.u.latency"},
                      BadInventory{"negative_ecpm", R"({"networks": {"admob": {"default": {"ecpm": -1}}}})", "default.ecpm"},
                      BadInventory{"bad_outcome", R"({"networks": {"admob": {"default": {"sequence": ["fill", "maybe"]}}}})", "sequence[1]"},
                      BadInventory{"empty_errors", R"({"networks": {"admob": {"default": {"errors": []}}}})", "default.errors"},
                      BadInventory{"misspelt_unit_key", R"({"networks": {"admob": {"units": {"u": {"fil": 1}}}}})", "units.u.fil"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Inventory, UnitsOverrideTheirNetworksDefaultFieldByField) {
  std::string error;
  auto inv = SandboxInventory::Parse(
      R"({"networks": {"admob": {"default": {"fill": 0.2, "latency": 3}, "units": {"u": {"fill": 1}}}}})", "t", error);
  ASSERT_TRUE(inv) << error;
  EXPECT_EQ(inv->Unit("admob", "u").fill, 1);
  EXPECT_EQ(inv->Unit("admob", "u").latencyMin, 3);  // from the default
  EXPECT_EQ(inv->Unit("admob", "other").fill, 0.2);
  EXPECT_EQ(inv->Unit("max", "u").fill, 1);  // a network the file leaves out: built-in defaults
}

struct Draws : SdkFixture {
  // Returns n draws as text so that whole runs can be compared at once. When a second unit is
  // given, it is drawn five times first to show whether that disturbs the first. Calling TearDown
  // here lets one test run this several times, each with a new sandbox and its own seed.
  std::vector<std::string> Outcomes(uint32_t seed, const std::string& unit, int n, const std::string& before = "") {
    Start(R"({"networks": {"admob": {"default": {"fill": 0.5, "latency": [0, 10], "ecpm": [1, 5]}}}})", seed);
    AdSandbox* s = AdSandbox::Current();
    if (!before.empty())
      for (int i = 0; i < 5; ++i) s->Draw("admob", before);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      SandboxDraw d = s->Draw("admob", unit);
      out.push_back(std::to_string(d.fill) + " " + std::to_string(d.latency) + " " + std::to_string(d.ecpm));
    }
    TearDown();
    return out;
  }
};

// If all units shared one random stream, the five draws for the other unit would shift the
// results, and the last comparison would fail.
TEST_F(Draws, ASeedGivesTheSameOutcomesAndEachUnitDrawsOnItsOwn) {
  const auto a = Outcomes(7, "u", 8);
  EXPECT_EQ(a, Outcomes(7, "u", 8));
  EXPECT_NE(a, Outcomes(8, "u", 8));
  EXPECT_EQ(a, Outcomes(7, "u", 8, "another unit"));  // other units' loads never shift this one's
}

// The three listed outcomes are used up in order, giving "-F-"; after that a fill of 1 makes both
// remaining draws succeed.
TEST_F(Draws, ASequenceComesFirstThenTheFillChance) {
  Start(Inventory(R"({"sequence": ["fail", "fill", "fail"], "fill": 1})"));
  AdSandbox* s = AdSandbox::Current();
  std::string seen;
  for (int i = 0; i < 5; ++i) seen += s->Draw("admob", kUnit).fill ? 'F' : '-';
  EXPECT_EQ(seen, "-F-FF");
}

// The start-up takes 0.5 s and the load 0.25 s after it, so the answer is due at about 0.75 s. The
// checks fall at 0.5, 0.6 and 0.85 s: before the start-up has let the load through, between the
// two, and after both.
TEST_F(SdkFixture, LoadAnswersInALaterFrameAfterItsLatencyAndTheStartUp) {
  Start(R"({"networks": {"admob": {"init": 0.5, "default": {"latency": 0.25}}}})");
  bool initialised = false, answered = false;
  admob::MobileAds::Initialize([&](admob::InitializationStatus) { initialised = true; });
  admob::InterstitialAd::Load(kUnit, {}, [&](std::shared_ptr<admob::InterstitialAd> ad, std::optional<admob::LoadAdError> e) {
    answered = true;
    EXPECT_TRUE(ad);
    EXPECT_FALSE(e);
  });
  EXPECT_FALSE(initialised || answered);  // never inside the call
  RunFor(0.5);
  EXPECT_FALSE(answered);  // the load waits for the start-up
  RunFor(0.1);
  EXPECT_TRUE(initialised);
  EXPECT_FALSE(answered);
  RunFor(0.25);
  EXPECT_TRUE(answered);
}

// Callers can rely on a load call returning before its callback runs, even with no latency.
// Comparing frame numbers proves this where elapsed time could not. The error comes from the
// unit's own list.
TEST_F(SdkFixture, AZeroLatencyLoadStillAnswersInTheNextFrame) {
  Start(Inventory(R"({"latency": 0, "fill": 0, "errors": [{"code": 9, "message": "nope"}]})"));
  std::optional<admob::LoadAdError> error;
  int64_t frameAsked = Time::frameCount;
  int64_t frameAnswered = -1;
  admob::RewardedAd::Load(kUnit, {}, [&](std::shared_ptr<admob::RewardedAd>, std::optional<admob::LoadAdError> e) {
    error = e;
    frameAnswered = Time::frameCount;
  });
  Tick(2);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 9);
  EXPECT_EQ(error->message, "nope");
  EXPECT_GT(frameAnswered, frameAsked);
}

// A component that records the pause broadcasts.
struct PauseSpy : Component {
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

// Holds one loaded rewarded ad over a small game scene and logs its events as text, so a test can
// check their order. Load comes first in each test, because Show uses the ad it stores.
struct FullScreen : SdkFixture {
  std::shared_ptr<admob::RewardedAd> ad;
  PauseSpy* spy = nullptr;
  int underClicks = 0;
  std::vector<std::string> events;

  // The unit's latency has to be under 0.2 s, or the ad is not there when it is checked.
  void Load(const std::string& unit) {
    Start(Inventory(unit));
    GameObject::Create("Cam")->AddComponent<Camera>();
    spy = GameObject::Create("Spy")->AddComponent<PauseSpy>();
    // A game button under the whole screen: nothing may reach it while an ad is up.
    GameObject* canvas = GameObject::Create("GameCanvas");
    canvas->AddComponent<Canvas>();
    GameObject* b = GameObject::Create("Under", &canvas->transform());
    // Fills the canvas, so a tap at any point hits this button unless something lies above it.
    RectOf(b)->Stretch();
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.Add([this] { ++underClicks; });
    admob::RewardedAd::Load(kUnit, {}, [this](std::shared_ptr<admob::RewardedAd> a, std::optional<admob::LoadAdError>) { ad = a; });
    RunFor(0.2);
    ASSERT_TRUE(ad);
    // Subscribed after the load and before any show, so no full-screen event is missed.
    ad->OnAdFullScreenContentOpened.Add([this] { events.push_back("opened"); });
    ad->OnAdPaid.Add([this](admob::AdValue v) { events.push_back("paid " + std::to_string(v.valueMicros)); });
    ad->OnAdFullScreenContentClosed.Add([this] { events.push_back("closed"); });
    ad->OnAdFullScreenContentFailed.Add([this](admob::AdError e) { events.push_back("failed " + e.message); });
  }
  void Show() {
    ad->Show([this](admob::Reward) { events.push_back("reward"); });
  }
  // Looked up by name while an ad is up. The consent form's button carries the same name.
  GameObject* CloseButton() { return GameObject::Find("Close"); }
};

// A show time of 0 leaves the ad up until someone closes it. An ecpm of 2.5 is 0.0025 per
// impression, or 2500 micros.
TEST_F(FullScreen, TheOverlayTakesTheInputAndPausesTheAppUntilItIsClosed) {
  Load(R"({"latency": 0, "ecpm": 2.5, "show": 0, "reward": 2})");
  Tap({100, 100});
  EXPECT_EQ(underClicks, 1);
  Show();
  ad.reset();  // the game may release its pointer: the SDK holds the ad while it is up
  Tick(2);
  EXPECT_EQ(spy->seen, std::vector<bool>{true});
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 2500"}));
  Tap({100, 100});
  EXPECT_EQ(underClicks, 1);  // the backdrop took it
  nlohmann::json screen = AdSandbox::Current()->OnScreen();
  EXPECT_EQ(screen["fullScreen"]["format"], "rewarded");
  EXPECT_EQ(screen["fullScreen"]["unit"], kUnit);

  GameObject* close = CloseButton();
  ASSERT_NE(close, nullptr);
  // Read from the actual layout and kept, because the button goes away with the ad.
  Vector2 at = RectOf(close)->WorldRect().center();
  Tap(at);  // before the reward time: no reward
  Tick(2);
  EXPECT_EQ(spy->seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 2500", "closed"}));
  EXPECT_TRUE(AdSandbox::Current()->OnScreen()["fullScreen"].is_null());
  Tap({100, 100});
  EXPECT_EQ(underClicks, 2);
}

// The check at 2.1 s falls between the reward at 2 s and the end at 3 s, so the reward is seen to
// come before the close and only once. One more second passes the end.
TEST_F(FullScreen, WatchingToTheEndEarnsTheRewardAndTheAdClosesByItself) {
  Load(R"({"latency": 0, "show": 3, "reward": 2})");
  Show();
  RunFor(2.1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "reward"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 0);
  RunFor(1.0);
  EXPECT_EQ(events.back(), "closed");
  EXPECT_FALSE(AdSandbox::Current()->FullScreenUp());
}

// The unit sets no ecpm; the built-in default of 1 gives 1000 micros. Destroying the ad silences
// its events, but the pause it caused still has to end, or the game would stay frozen.
TEST_F(FullScreen, ADestroyedAdIsSilentAndAnAdShowsOnce) {
  Load(R"({"latency": 0, "show": 1})");
  Show();
  Tick(2);
  ad->Destroy();
  RunFor(1.1);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 1000"}));  // no close event from a destroyed ad
  EXPECT_EQ(spy->seen, (std::vector<bool>{true, false}));                // but the app is resumed
  ad->Show([](admob::Reward) {});
  Tick(2);
  EXPECT_EQ(events.size(), 2u);  // destroyed: not even a failure
}

// The first ad is still up when the second show is made, and the message says it was already
// shown, not that the screen is taken.
TEST_F(FullScreen, ShowingTwiceOrOverAnotherAdFails) {
  Load(R"({"latency": 0, "show": 0})");
  Show();
  Tick(2);
  Show();
  Tick(2);
  EXPECT_EQ(events.back(), "failed The ad has already been shown.");
}

TEST_F(SdkFixture, ABannerIsDrawnWhereItIsPlacedAndPaysOnlyOnceSeen) {
  Start(Inventory(R"({"latency": 0.1, "ecpm": 1.5})"));
  auto banner = admob::BannerView::Create(kUnit, admob::AdSize::CurrentOrientationAnchoredAdaptive(admob::AdSize::FullWidth),
                                          admob::AdPosition::Bottom);
  int loaded = 0, paid = 0;
  banner->OnBannerAdLoaded.Add([&] { ++loaded; });
  banner->OnAdPaid.Add([&](admob::AdValue v) {
    ++paid;
    EXPECT_EQ(v.valueMicros, 1500);
  });
  banner->LoadAd({});
  // Hidden before the load can answer, so the ad arrives in a banner that is not visible.
  banner->Hide();
  RunFor(0.5);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(paid, 0);  // loaded while hidden: not on screen, no impression
  EXPECT_TRUE(AdSandbox::Current()->OnScreen()["views"].empty());
  banner->Show();
  Tick(2);
  EXPECT_EQ(paid, 1);
  nlohmann::json views = AdSandbox::Current()->OnScreen()["views"];
  ASSERT_EQ(views.size(), 1u);
  // The adaptive size takes the full 1280 pixel width, and a bottom banner starts at y = 0.
  EXPECT_EQ(views[0]["rect"], nlohmann::json::array({0.0, 0.0, 1280.0, 90.0}));
  banner->Hide();
  banner->Show();
  Tick(2);
  EXPECT_EQ(paid, 1);  // one impression per load
  // Releasing the last pointer removes both the drawn view and its game object, without a separate
  // destroy call.
  banner.reset();
  Tick();
  EXPECT_TRUE(AdSandbox::Current()->OnScreen()["views"].empty());
  EXPECT_EQ(GameObject::Find("AdView AdMob banner"), nullptr);
}

struct DensityCase {
  float density;
  float x, y, w, h;  // expected pixel rect of a 300×250 dp MREC at (490, 440) dp on a 1280×720 screen
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class MrecDensity : public SdkFixture, public ::testing::WithParamInterface<DensityCase> {};

// Positions are given in dp from the top left while the drawn rect counts pixels from the bottom,
// so y = 720 - top - height. At density 1 that is 720 - 440 - 250 = 30; at 0.5 the inputs halve
// first, giving 720 - 220 - 125 = 375.
TEST_P(MrecDensity, PositionsAndSizesFollowTheDensityAndBadOnesCountAsOne) {
  Start(Inventory(R"({"latency": 0})"));
  DeviceInfo::SetDensity(GetParam().density);
  auto mrec = admob::BannerView::Create(kUnit, admob::AdSize::MediumRectangle(), 490, 440);
  mrec->LoadAd({});
  Tick(3);
  nlohmann::json views = AdSandbox::Current()->OnScreen()["views"];
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]["rect"], nlohmann::json::array({GetParam().x, GetParam().y, GetParam().w, GetParam().h}));
  EXPECT_FLOAT_EQ(mrec->GetWidthInPixels(), GetParam().w);
  DeviceInfo::SetDensity(1);
}

// A density of 0, a negative one and NaN all expect the same rect as density 1.
INSTANTIATE_TEST_SUITE_P(Cases, MrecDensity,
                         ::testing::Values(DensityCase{1, 490, 720 - 440 - 250, 300, 250}, DensityCase{0.5f, 245, 720 - 220 - 125, 150, 125},
                                           DensityCase{0, 490, 30, 300, 250}, DensityCase{-2, 490, 30, 300, 250},
                                           DensityCase{std::nanf(""), 490, 30, 300, 250}));

// A huge finite value is cut to a million pixels either way and keeps its sign. Infinity is not
// cut but becomes 0, like NaN.
TEST(SandboxView, HugeAndNonFiniteCoordinatesStayInRange) {
  EXPECT_EQ(SandboxView::ToPixels(1e30f), 1'000'000);
  EXPECT_EQ(SandboxView::ToPixels(-1e30f), -1'000'000);
  EXPECT_EQ(SandboxView::ToPixels(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(SandboxView::ToPixels(std::nanf("")), 0);
}

// The form is asked for inside the update callback, since whether it is required is known only
// then. With "formSeconds" at 0 it stays until the button is tapped, and ads may be requested only
// after that.
TEST_F(SdkFixture, AConsentFormCoversTheGameUntilAnsweredWithoutPausingIt) {
  Start(R"({"consent": {"required": true, "latency": 0.2, "formSeconds": 0}})");
  std::vector<std::string> steps;
  ump::ConsentInformation::Update({}, [&](std::optional<ump::FormError> e) {
    steps.push_back(e ? "update failed" : "updated");
    ump::ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<ump::FormError> f) { steps.push_back(f ? "form error" : "answered"); });
  });
  RunFor(0.3);
  EXPECT_EQ(steps, std::vector<std::string>{"updated"});
  EXPECT_FALSE(ump::ConsentInformation::CanRequestAds());
  // The form is tracked apart from full-screen ads: it takes the input but neither pauses the app
  // nor counts as an ad on screen.
  EXPECT_TRUE(AdSandbox::Current()->FormUp());
  EXPECT_FALSE(AdSandbox::Current()->FullScreenUp()) << "the form leaves the ad slot free";
  EXPECT_FALSE(Application::isPaused());
  GameObject* button = GameObject::Find("Close");
  ASSERT_NE(button, nullptr);
  Tap(RectOf(button)->WorldRect().center());
  Tick();
  EXPECT_EQ(steps, (std::vector<std::string>{"updated", "answered"}));
  EXPECT_TRUE(ump::ConsentInformation::CanRequestAds());
}

TEST_F(SdkFixture, AFailedConsentUpdateReportsItsMessage) {
  Start(R"({"consent": {"updateError": "offline", "latency": 0}})");
  std::optional<ump::FormError> error;
  ump::ConsentInformation::Update({}, [&](std::optional<ump::FormError> e) { error = e; });
  Tick(2);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "offline");
}
}  // namespace

namespace {
// ---------------------------------------------------------------- the device

TEST_F(SdkFixture, ABannerClickedLeavesForTheBrowserAndAShownBannerRefreshesOnItsOwnTimer) {
  Start(Inventory(R"({"latency": 0.1, "ecpm": 1.5, "refresh": 5})"));
  auto banner = admob::BannerView::Create(kUnit, admob::AdSize::Banner(), admob::AdPosition::Bottom);
  int loaded = 0, paid = 0, clicks = 0;
  banner->OnBannerAdLoaded.Add([&] { ++loaded; });
  banner->OnAdPaid.Add([&](admob::AdValue) { ++paid; });
  banner->OnAdClicked.Add([&] { ++clicks; });
  banner->LoadAd({});
  RunFor(0.3);
  ASSERT_EQ(paid, 1);
  EXPECT_TRUE(AdSandbox::Current()->Click());
  Tick(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Application::isPaused()) << "in the browser";
  RunFor(1.1);
  EXPECT_FALSE(Application::isPaused());
  RunFor(4);  // 5 s after its impression it loads again by itself, and pays again
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(paid, 2);
  banner->Hide();
  // Longer than the refresh time, so a refresh falls due while the banner is hidden. It is held
  // back and starts on Show, and its 0.1 s load ends within the last 0.3 s.
  RunFor(6);
  EXPECT_EQ(loaded, 2) << "no refresh while hidden";
  banner->Show();
  RunFor(0.3);
  EXPECT_EQ(loaded, 3) << "the refresh that fell due while hidden";
}

// Being away and being offline are separate switches. Offline, a load fails with code 2 and a null
// ad although the unit itself sets no failure.
TEST_F(SdkFixture, TheAppAwayIsPausedAndTheDeviceOfflineFailsEveryLoad) {
  Start(Inventory(R"({"latency": 0.1})"));
  AdSandbox* s = AdSandbox::Current();
  s->SetBackground(true);
  EXPECT_TRUE(Application::isPaused());
  s->SetBackground(false);
  EXPECT_FALSE(Application::isPaused());
  s->SetOffline(true);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  std::optional<admob::LoadAdError> error;
  admob::InterstitialAd::Load(kUnit, {}, [&](std::shared_ptr<admob::InterstitialAd> ad, std::optional<admob::LoadAdError> e) {
    EXPECT_EQ(ad, nullptr);
    error = e;
  });
  RunFor(0.3);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 2);
  s->SetOffline(false);
  EXPECT_NE(Application::internetReachability(), NetworkReachability::NotReachable);
  // Clears the process-wide override so that later tests do not inherit a network state from this
  // one.
  Application::SetReachabilityOverride(std::nullopt);
}

// The device keeps the density exactly as given, even 0, and only the view code replaces it with
// 1. Configuring with a null inventory brings back the built-in id and density, which also cleans
// up for later tests.
TEST(Device, TheInventoryGivesTheDevicesIdAndDensity) {
  std::string error;
  auto inv = SandboxInventory::Parse(R"({"device": {"id": "abc", "density": 0}})", "t", error);
  ASSERT_TRUE(inv) << error;
  AdSandbox::Configure(std::make_shared<const SandboxInventory>(std::move(*inv)), 0);
  EXPECT_EQ(DeviceInfo::SecureId(), "abc");
  EXPECT_EQ(DeviceInfo::density(), 0.f);
  EXPECT_EQ(SandboxView::Density(), 1.f) << "a density of 0 counts as 1 where it divides";
  AdSandbox::Configure(nullptr, 0);
  EXPECT_NE(DeviceInfo::SecureId(), "abc");
  EXPECT_EQ(DeviceInfo::density(), 1.f);
}

// A file that is not JSON is named by line and column; what the parser read last (a key, a token)
// is never in the line.
TEST(Inventory, ABrokenFileIsReportedByLineAndColumnOnly) {
  std::string error;
  EXPECT_FALSE(SandboxInventory::Parse("{\"networks\": {\n  \"admob\": secret-token-42}}", "inv.json", error));
  EXPECT_EQ(error, "inv.json: not valid JSON at line 2, column 12");
}
}  // namespace
