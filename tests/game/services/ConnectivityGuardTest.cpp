// The connectivity guards over the platform's reachability: the offline layer from the start,
// its recovery and the services it restarts, a loss after recovery noticed only on a return to
// the foreground, the Wi-Fi button, one guard per app; and the simpler notice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/backend/Platform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/scenes/GuardBuilder.h"
#include "game/services/LostConnect.h"
#include "game/services/Reconnect.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// Builds a guard on a platform whose network state the test sets itself. Online should come before
// Make, so that the guard's first check finds the state the test wants.
struct Guard : ::testing::Test {
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
  LogCapture log;
  Reconnect* guard = nullptr;
  int restarts = 0;

  void SetUp() override {
    Prefs::Use(&prefs);
    platform = std::make_unique<Platform>(engine, PlatformOptions{});
    Logging::SetStderr(false);
  }
  void TearDown() override {
    // The scene goes first, while the platform and the preferences its objects may use still
    // exist.
    engine.Clear();
    platform.reset();
    // The override belongs to the application and not to this fixture, so it would carry over into
    // the next test.
    Application::SetReachabilityOverride(std::nullopt);
    Prefs::Use(nullptr);
    Logging::SetStderr(true);
  }
  static void Online(bool on) {
    Application::SetReachabilityOverride(on ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
  }
  void Make() {
    guard = GuardBuilder::BuildReconnect();
    // Takes the place of the builder's own restart, so the tests can count recoveries without
    // starting any service.
    guard->restartAds = [this] { ++restarts; };
  }
  void Run(float seconds) {
    // Rounds to the nearest frame, because 0.9 s divided by 1/60 may come out slightly under 54
    // and truncation would lose a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) engine.Tick(kDt);
  }
  bool Shown() const { return guard->Showing(); }
  float PanelScale() const { return guard->popup->transform().localScale.x; }
  // Pausing and then resuming is what the guard sees as a return to the foreground.
  static void ComeBack() {
    Application::SetPaused(true);
    Application::SetPaused(false);
  }
};

TEST_F(Guard, StartingOfflineShowsTheLayerAfterASecondAndTheNetworkComingBackHidesIt) {
  Online(false);
  Make();
  Run(0.9f);
  EXPECT_FALSE(Shown());
  Run(0.2f);
  ASSERT_TRUE(Shown());
  EXPECT_LT(PanelScale(), 1) << "the panel bounces in from 0.8";
  Run(0.6f);
  EXPECT_FLOAT_EQ(PanelScale(), 1);
  // A marker: if a later check played the bounce again, the scale would move away from 0.9 and end
  // at 1.
  guard->popup->transform().localScale = {0.9f, 0.9f, 1};
  Run(3);  // three more checks find the device offline
  EXPECT_FLOAT_EQ(PanelScale(), 0.9f) << "only the first showing bounces";
  EXPECT_EQ(restarts, 0);
  Online(true);
  // Slightly over a second, so one repeating check is sure to fall within it.
  Run(1.05f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(restarts, 1) << "remote configuration and the MAX ad loading restart";
  EXPECT_FALSE(guard->IsInvoking(&Reconnect::CheckAgain)) << "the check stops once the network came back";
  // A loss after the recovery waits for the next return to the foreground.
  Online(false);
  Run(5);
  EXPECT_FALSE(Shown());
  ComeBack();
  // No frame has run since the return, so the guard must check at once and not wait for its timer.
  EXPECT_TRUE(Shown());
  Online(true);
  ComeBack();
  EXPECT_FALSE(Shown());
  // A recovery found on a return to the foreground counts like one found by the repeating check.
  EXPECT_EQ(restarts, 2);
}

TEST_F(Guard, TheButtonOpensTheWifiSettingsAndChecksAgainEverySecond) {
  Online(true);
  Make();
  // Being online at the first check ends the repeating one and adds no restart, which is why the
  // count at the end is only 1.
  Run(1.1f);
  EXPECT_FALSE(Shown());
  Online(false);
  ComeBack();
  ASSERT_TRUE(Shown());
  guard->Connect();
  EXPECT_TRUE(log.Contains("android: startActivity android.settings.WIFI_SETTINGS"));
  EXPECT_TRUE(guard->IsInvoking(&Reconnect::CheckAgain));
  Online(true);
  Run(1.05f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(guard->IsInvoking(&Reconnect::CheckAgain));
}

TEST_F(Guard, OnePerAppKeptAcrossScenesAndNothingBreaksWithoutTheManagers) {
  Online(false);
  // The next scene builds a guard of its own, which has to give way to the one carried over.
  engine.RegisterScene("Next", [] { GuardBuilder::BuildReconnect(); });
  guard = GuardBuilder::BuildReconnect();  // the builder's own restart: no waterfall, no remote config here
  engine.LoadScene("Next");
  Run(1.1f);
  EXPECT_EQ(Reconnect::ins(), guard);
  EXPECT_EQ(engine.FindObjectsOfType<Reconnect>(true).size(), 1u);
  ASSERT_TRUE(Shown());
  Online(true);
  Run(1.05f);
  EXPECT_FALSE(Shown());
  engine.Clear();
  // The flag is static, so it would outlast the engine if clearing the scene did not reset it.
  EXPECT_FALSE(Reconnect::isInitialized) << "the next app's guard is a first one again";
}

TEST_F(Guard, TheSimplerNoticeLooksOnlyOnReturnAndAfterItsButton) {
  Online(false);
  LostConnect* notice = GuardBuilder::BuildLostConnect();
  GuardBuilder::BuildLostConnect();
  Run(3);
  EXPECT_EQ(engine.FindObjectsOfType<LostConnect>(true).size(), 1u) << "a second notice goes";
  EXPECT_FALSE(notice->lost->activeSelf()) << "no check runs by itself";
  ComeBack();
  ASSERT_TRUE(notice->lost->activeSelf());
  notice->Connect();
  // Two checks pass while still offline; the notice has to stay up and the check has to keep
  // going.
  Run(2);
  EXPECT_TRUE(notice->lost->activeSelf());
  Online(true);
  Run(1.05f);
  EXPECT_FALSE(notice->lost->activeSelf());
  // The check ends with the recovery, so after that the notice again waits for a return to the
  // foreground.
  EXPECT_FALSE(notice->IsInvoking(&LostConnect::CheckAgain));
}

}  // namespace
