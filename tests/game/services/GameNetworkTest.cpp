#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "game/services/GameNetwork.h"
#include "tests/support/EventReceiver.h"

namespace {
const std::string kDevice = "0123456789ABCDEF0123456789ABCDEF";

// ---- the request path ----

struct PathCase {
  const char* label;
  const char* version;
  const char* device;
  const char* country;
  std::string name;
  const char* time;
  const char* path;
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.label; }
};

class Paths : public ::testing::TestWithParam<PathCase> {};

TEST_P(Paths, EncodeEveryVariablePart) {
  const PathCase& c = GetParam();
  EXPECT_EQ(GameNetwork::EventPath(c.version, c.device, c.country, c.name, c.time), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    GameNetwork, Paths,
    ::testing::Values(
        PathCase{"plain", "1.0.0", "ABC", "", "ShowInterAd", "638", "/logevent/qubrix1_0_0/ABC//ShowInterAd/638"},
        PathCase{"version_with_dots", "2.10.3", "ABC", "", "x", "1", "/logevent/qubrix2_10_3/ABC//x/1"},
        PathCase{"version_with_a_space", "1.0 beta", "ABC", "", "x", "1", "/logevent/qubrix1_0%20beta/ABC//x/1"},
        PathCase{"empty_country_leaves_two_slashes", "1.0.0", kDevice.c_str(), "", "OpenGame_1_0_0", "639028224000000000",
                 "/logevent/qubrix1_0_0/0123456789ABCDEF0123456789ABCDEF//OpenGame_1_0_0/639028224000000000"},
        PathCase{"space_and_colon", "1.0.0", "ABC", "", "ShowInterAd: Admob", "1", "/logevent/qubrix1_0_0/ABC//ShowInterAd%3A%20Admob/1"},
        PathCase{"revenue_keeps_its_point", "1.0.0", "ABC", "", "showInter_0.0025", "1", "/logevent/qubrix1_0_0/ABC//showInter_0.0025/1"},
        PathCase{"revenue_with_an_exponent", "1.0.0", "ABC", "", "showInter_1e-06", "1", "/logevent/qubrix1_0_0/ABC//showInter_1e-06/1"},
        PathCase{"separators_and_percent", "1.0.0", "ABC", "", "a/b?c#d%e", "1", "/logevent/qubrix1_0_0/ABC//a%2Fb%3Fc%23d%25e/1"},
        PathCase{"every_special_character", "1.0.0", "ABC", "", " !\"#$%&'()*+,/:;<=>?@[\\]^`{|}-._~", "1",
                 "/logevent/qubrix1_0_0/ABC//%20%21%22%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D-._~/1"},
        PathCase{"non_ascii", "1.0.0", "ABC", "", "Caf\xC3\xA9", "1", "/logevent/qubrix1_0_0/ABC//Caf%C3%A9/1"},
        PathCase{"control_characters", "1.0.0", "ABC", "", "a\nb\tc\x7F", "1", "/logevent/qubrix1_0_0/ABC//a%0Ab%09c%7F/1"},
        PathCase{"dot_segment", "1.0.0", "ABC", "", ".", "1", "/logevent/qubrix1_0_0/ABC//%2E/1"},
        PathCase{"dot_dot_segment", "1.0.0", "..", "", "..", "1", "/logevent/qubrix1_0_0/%2E%2E//%2E%2E/1"},
        PathCase{"three_dots_are_a_name", "1.0.0", "ABC", "", "...", "1", "/logevent/qubrix1_0_0/ABC//.../1"},
        PathCase{"empty_name", "1.0.0", "ABC", "", "", "1", "/logevent/qubrix1_0_0/ABC///1"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- answers and the retry schedule ----

TEST(GameNetwork, RetriesWaitOneTwoFourUpToSixtySeconds) {
  const std::vector<double> expected{1, 2, 4, 8, 16, 32, 60, 60, 60};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(GameNetwork::RetryDelay(static_cast<int>(i) + 1), expected[i]) << i + 1;
  EXPECT_EQ(GameNetwork::RetryDelay(1000000), 60);
}

struct AnswerCase {
  HttpResult result;
  long status;
  GameNetwork::Outcome outcome;
};

TEST(GameNetwork, AnswersAreDeliveredRetriedOrDropped) {
  using O = GameNetwork::Outcome;
  const AnswerCase cases[] = {{HttpResult::Ok, 200, O::Delivered},      {HttpResult::Ok, 204, O::Delivered},
                              {HttpResult::Ok, 301, O::Drop},           {HttpResult::Ok, 400, O::Drop},
                              {HttpResult::Ok, 404, O::Drop},           {HttpResult::Ok, 408, O::Retry},
                              {HttpResult::Ok, 429, O::Retry},          {HttpResult::Ok, 500, O::Retry},
                              {HttpResult::Ok, 503, O::Retry},          {HttpResult::Timeout, 0, O::Retry},
                              {HttpResult::CouldNotConnect, 0, O::Retry}, {HttpResult::Failed, 0, O::Retry},
                              {HttpResult::Refused, 0, O::Drop}};
  for (const AnswerCase& c : cases) {
    HttpResponse r;
    r.result = c.result;
    r.status = c.status;
    EXPECT_EQ(GameNetwork::Classify(r), c.outcome) << HttpResultName(c.result) << " " << c.status;
  }
}

// ---- the client in a running engine ----

struct Client : ::testing::Test {
  Engine engine;
  FakeClock clock;
  ClockScope useClock{&clock};  // restored when the test ends, however it ends
  LogCapture log;
  GameNetwork* net = nullptr;
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    Application::version = "1.0.0";
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    GameNetwork::eventServerSaves.clear();
    Logging::SetStderr(false);
  }
  void TearDown() override {
    engine.Clear();
    Application::SetReachabilityOverride(std::nullopt);
    GameNetwork::eventServerSaves.clear();
    Logging::SetStderr(true);
  }
  void Make(const std::string& address) { net = GameObject::Create("GameNetwork")->AddComponent<GameNetwork>(address, kDevice); }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (Http* h = Http::Current()) h->Wait(2);
      clock.Advance(kDt);
      engine.Tick(kDt);
    }
  }
  /// Ticks until `done` holds; false after `seconds` of real time.
  template <class F>
  bool TickUntil(F done, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Tick();
    }
    return true;
  }
  std::string Ticks() const { return std::to_string(clock.UtcNowTicks()); }
};

// One event, three tries: it arrives once, with the time at which it was logged.
TEST_F(Client, AnEventAnswered500TwiceIsTriedAgainAfterOneThenTwoSecondsAndArrivesOnce) {
  EventReceiver rx("500,500,200");
  ASSERT_TRUE(rx.ok());
  const std::string loggedAt = Ticks();
  Make(rx.address());
  ASSERT_TRUE(TickUntil([&] { return rx.Requests().size() == 3 && net->eventServers.empty(); }));
  Tick(60 * 3);
  const auto requests = rx.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const Json& r : requests) {
    EXPECT_EQ(r["event"]["name"], "OpenGame_1_0_0");
    EXPECT_EQ(r["event"]["time"], loggedAt);
    EXPECT_EQ(r["event"]["device"], kDevice);
    EXPECT_EQ(r["method"], "POST");
  }
  EXPECT_EQ(requests[2]["answer"], "200");
  EXPECT_EQ(log.Count("answered 500; next try in 1 s"), 1u);
  EXPECT_EQ(log.Count("answered 500; next try in 2 s"), 1u);
}

// A 400 is not tried again: the event goes, the next one follows; saved events come after the start event.
TEST_F(Client, AnEventAnswered400IsDroppedAfterOneTryAndTheNextOneFollows) {
  EventReceiver rx("400");
  ASSERT_TRUE(rx.ok());
  GameNetwork::SaveEvent("ShowBannerAd: admob");
  GameNetwork::SaveEvent("showBanner_0.0012");
  Make(rx.address());
  ASSERT_TRUE(TickUntil([&] { return net->eventServers.empty(); }));
  Tick(120);
  EXPECT_EQ(rx.Names(), (std::vector<std::string>{"OpenGame_1_0_0", "ShowBannerAd: admob", "showBanner_0.0012"}));
  EXPECT_TRUE(log.Contains("OpenGame_1_0_0: answered 400; the event is dropped"));
}

// A stalled request is abandoned at the client's timeout, tried again, and the next event still arrives.
TEST_F(Client, AStalledRequestIsAbandonedInTimeAndTheNextEventStillArrives) {
  EventReceiver rx("stall");
  ASSERT_TRUE(rx.ok());
  Make(rx.address());
  net->timeoutSeconds = 0.5;
  net->LogEvent("ShowInterAd");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(TickUntil([&] { return log.Contains("OpenGame_1_0_0: timed out; next try in 1 s"); }));
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(waited, 0.45);
  EXPECT_LT(waited, 5.0);
  ASSERT_TRUE(TickUntil([&] { return net->eventServers.empty(); }));
  EXPECT_EQ(rx.Names(), (std::vector<std::string>{"OpenGame_1_0_0", "OpenGame_1_0_0", "ShowInterAd"}));
}

// The server goes down, events are logged (three in one frame), it comes back 5 s later: each
// event arrives once, in order, with the time it was logged.
TEST_F(Client, EventsLoggedWhileTheServerIsDownArriveOnceInOrderWhenItIsBack) {
  auto first = std::make_unique<EventReceiver>();
  ASSERT_TRUE(first->ok());
  const int port = first->port();
  Make(first->address());
  ASSERT_TRUE(TickUntil([&] { return net->eventServers.empty(); }));
  first->Kill();
  const std::string loggedAt = Ticks();
  net->LogEvent("ShowInterAd");
  net->LogEvent("ShowInterAd: Admob");
  net->LogEvent("showInter_0.012");
  Tick(60 * 5);
  EXPECT_EQ(net->eventServers.size(), 3u);
  EventReceiver second("", port);
  ASSERT_TRUE(second.ok());
  ASSERT_TRUE(TickUntil([&] { return net->eventServers.empty(); }));
  Tick(120);
  EXPECT_EQ(first->Names(), (std::vector<std::string>{"OpenGame_1_0_0"}));
  EXPECT_EQ(second.Names(), (std::vector<std::string>{"ShowInterAd", "ShowInterAd: Admob", "showInter_0.012"}));
  for (const Json& r : second.Requests()) EXPECT_EQ(r["event"]["time"], loggedAt);
  EXPECT_EQ(second.Requests()[1]["target"], "/logevent/qubrix1_0_0/" + kDevice + "//ShowInterAd%3A%20Admob/" + loggedAt);
}

TEST_F(Client, DestroyedWithARequestInFlightItIsAbandonedAndNothingCallsBack) {
  EventReceiver rx("stall");
  ASSERT_TRUE(rx.ok());
  Make(rx.address());
  ASSERT_TRUE(TickUntil([&] { return rx.Requests().size() == 1; }));
  ASSERT_TRUE(net->isSending);
  Destroy(net->gameObject());
  Tick(3);
  EXPECT_EQ(GameNetwork::ins(), nullptr);
  EXPECT_EQ(Http::Current()->InFlight(), 0u);
}

// The receiver cuts the connection and closes its port for a second: the event is tried again
// until the port is back, and arrives.
TEST_F(Client, ACutConnectionIsTriedAgainUntilThePortIsBack) {
  EventReceiver rx("refuse@1");
  ASSERT_TRUE(rx.ok());
  Make(rx.address());
  ASSERT_TRUE(TickUntil([&] { return net->eventServers.empty(); }));
  const auto names = rx.Names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "OpenGame_1_0_0");
  EXPECT_EQ(names[1], "OpenGame_1_0_0");
  EXPECT_TRUE(log.Contains("OpenGame_1_0_0: failed; next try in 1 s"));
}

// Names that would read as path steps still arrive as six segments, as they were logged.
TEST_F(Client, DotNamesAndSeparatorsReachTheServerAsTheyWereLogged) {
  EventReceiver rx;
  ASSERT_TRUE(rx.ok());
  Make(rx.address());
  net->idDevice = ".";
  for (const char* name : {"..", ".", "a/b?c#d", "50% off"}) net->LogEvent(name);
  ASSERT_TRUE(TickUntil([&] { return net->eventServers.empty(); }));
  EXPECT_EQ(rx.Names(), (std::vector<std::string>{"OpenGame_1_0_0", "..", ".", "a/b?c#d", "50% off"}));
  for (const Json& r : rx.Requests()) {
    EXPECT_EQ(r["segments"].size(), 6u) << r["target"];
    EXPECT_EQ(r["event"]["device"], ".");
  }
}

TEST_F(Client, WhileOfflineTheQueueWaitsWithoutTrying) {
  EventReceiver rx;
  ASSERT_TRUE(rx.ok());
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  Make(rx.address());
  net->LogEvent("ShowRewardAd");
  Tick(60 * 5);
  EXPECT_TRUE(rx.Requests().empty());
  EXPECT_EQ(net->eventServers.size(), 2u);
  Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(TickUntil([&] { return net->eventServers.empty(); }));
  EXPECT_EQ(rx.Names(), (std::vector<std::string>{"OpenGame_1_0_0", "ShowRewardAd"}));
}

struct HeldCase {
  const char* address;
  const char* line;
};

// Without a usable address the events are held and one line says why; a password is never logged.
TEST_F(Client, WithoutAUsableAddressEventsAreHeldAndOneLineSaysSo) {
  const HeldCase cases[] = {{"", "no event server address is set"},
                            {"http://user:secret@127.0.0.1:1", "the event server address is refused (the address holds a user name)"},
                            {"ftp://127.0.0.1/", "the event server address is refused (only http and https"},
                            {"http://127.0.0.1:1/?k=v", "the event server address is refused (the address holds a query"}};
  for (const HeldCase& c : cases) {
    log.Clear();
    Make(c.address);
    net->LogEvent("ShowOpenAd");
    Tick(60 * 3);
    EXPECT_EQ(net->eventServers.size(), 2u) << c.address;
    EXPECT_EQ(log.Count(c.line), 1u) << c.address;
    EXPECT_FALSE(log.Contains("secret"));
    engine.Clear();
  }
}

TEST_F(Client, TheQueueHoldsAThousandEventsDroppingTheOldestWithALine) {
  for (int i = 0; i < 1005; ++i) GameNetwork::SaveEvent("saved" + std::to_string(i));
  EXPECT_EQ(GameNetwork::eventServerSaves.size(), GameNetwork::kMaxQueued);
  EXPECT_EQ(GameNetwork::eventServerSaves.front().name, "saved5");
  Make("");
  EXPECT_EQ(net->eventServers.size(), GameNetwork::kMaxQueued);
  EXPECT_EQ(net->eventServers.front().name, "saved5") << "the start event made room for the saved ones";
  net->LogEvent("last");
  EXPECT_EQ(net->eventServers.front().name, "saved6");
  EXPECT_EQ(net->eventServers.back().name, "last");
  EXPECT_EQ(log.Count("is dropped"), 7u);
}

struct Waterfall : Component {};

TEST_F(Client, ASecondClientDestroysItselfAndTheWaterfallIsSwitchedBackOn) {
  Make("");
  GameNetwork* first = net;
  auto* waterfall = GameObject::Create("Mng")->AddComponent<Waterfall>();
  waterfall->SetEnabled(false);
  first->wallterfall = waterfall;
  Make("");
  Tick();
  EXPECT_EQ(GameNetwork::ins(), first);
  EXPECT_EQ(engine.FindObjectsOfType<GameNetwork>().size(), 1u);
  EXPECT_TRUE(waterfall->enabled());
}

}  // namespace
