#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "sdk/firebase/Analytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/RemoteConfig.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using namespace firebase::remote_config;
using firebase::FutureStatus;
using firebase::analytics::FirebaseAnalytics;
using firebase::analytics::Parameter;

// ---- typed readings ----

struct ReadingCase {
  // Each optional is the expected answer of one reader; nullopt means that reader must refuse the
  // text, which is different from a value of false or 0.
  const char* text;
  std::optional<bool> boolean;
  std::optional<int64_t> number;
  std::optional<double> real;
};

class Readings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(Readings, FollowTheVendorsRules) {
  const ReadingCase& c = GetParam();
  EXPECT_EQ(ToBoolean(c.text), c.boolean) << '"' << c.text << '"';
  EXPECT_EQ(ToLong(c.text), c.number) << '"' << c.text << '"';
  EXPECT_EQ(ToDouble(c.text), c.real) << '"' << c.text << '"';
}

const double kInf = HUGE_VAL;
// The readers differ: "1" is read by all three, "30" is no boolean, "30.5" is only a double. Space
// around a value is ignored, space inside it is not. 9223372036854775808 is one above INT64_MAX,
// so it is refused as a long yet still reads as a double. "0x1p3" is a hexadecimal float, 1 * 2^3
// = 8, while "0x10" lacks the exponent and is refused. "1e999" overflows to infinity instead of
// failing.
INSTANTIATE_TEST_SUITE_P(RemoteValues, Readings,
                         ::testing::Values(ReadingCase{"1", true, 1, 1.0}, ReadingCase{"0", false, 0, 0.0},
                                           ReadingCase{"TRUE", true, std::nullopt, std::nullopt},
                                           ReadingCase{" yes ", true, std::nullopt, std::nullopt},
                                           ReadingCase{"Off", false, std::nullopt, std::nullopt},
                                           ReadingCase{"", false, std::nullopt, std::nullopt},
                                           ReadingCase{"maybe", std::nullopt, std::nullopt, std::nullopt},
                                           ReadingCase{"30", std::nullopt, 30, 30.0}, ReadingCase{"+30", std::nullopt, 30, 30.0},
                                           ReadingCase{" -7\n", std::nullopt, -7, -7.0},
                                           ReadingCase{"30.5", std::nullopt, std::nullopt, 30.5},
                                           ReadingCase{"1e3", std::nullopt, std::nullopt, 1000.0},
                                           ReadingCase{"3 0", std::nullopt, std::nullopt, std::nullopt},
                                           ReadingCase{"9223372036854775807", std::nullopt, INT64_MAX, 9223372036854775807.0},
                                           ReadingCase{"-9223372036854775808", std::nullopt, INT64_MIN, -9223372036854775808.0},
                                           ReadingCase{"9223372036854775808", std::nullopt, std::nullopt, 9223372036854775808.0},
                                           ReadingCase{"2.5d", std::nullopt, std::nullopt, 2.5},
                                           ReadingCase{"0x1p3", std::nullopt, std::nullopt, 8.0},
                                           ReadingCase{"1e999", std::nullopt, std::nullopt, kInf},
                                           ReadingCase{"-Infinity", std::nullopt, std::nullopt, -kInf},
                                           ReadingCase{"inf", std::nullopt, std::nullopt, std::nullopt},
                                           ReadingCase{"0x10", std::nullopt, std::nullopt, std::nullopt}));

// Stands outside the table because NaN is not equal to itself, so EXPECT_EQ on it would fail.
TEST(RemoteValues, NaNReadsAsADoubleOnly) {
  EXPECT_TRUE(std::isnan(ToDouble("NaN").value_or(0)));
  EXPECT_FALSE(ToLong("NaN"));
  EXPECT_FALSE(ToBoolean("NaN"));
}

// ---- documents ----

struct DocumentCase {
  const char* name;
  const char* text;
  bool ok;
};

class Documents : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(Documents, AreTakenWholeOrRefusedWithAReason) {
  std::string why;
  auto v = ParseRemoteDocument(GetParam().text, why);
  EXPECT_EQ(v.has_value(), GetParam().ok) << why;
  if (!GetParam().ok) {
    EXPECT_FALSE(why.empty());
  }
}

// A document needs an object called entries, which may be empty. A key starts with a letter or
// underscore and holds no space; a null value is refused although numbers are taken.
INSTANTIATE_TEST_SUITE_P(RemoteValues, Documents,
                         ::testing::Values(DocumentCase{"good", R"({"entries": {"a": "1", "_b": 2}, "state": "UPDATE"})", true},
                                           DocumentCase{"empty_entries", R"({"entries": {}})", true},
                                           DocumentCase{"not_json", R"({"entries": )", false},
                                           DocumentCase{"not_an_object", R"([1, 2])", false},
                                           DocumentCase{"no_entries", R"({"values": {}})", false},
                                           DocumentCase{"entries_not_an_object", R"({"entries": []})", false},
                                           DocumentCase{"null_value", R"({"entries": {"a": null}})", false},
                                           DocumentCase{"key_with_a_space", R"({"entries": {"a b": "1"}})", false},
                                           DocumentCase{"key_starting_with_a_digit", R"({"entries": {"1a": "1"}})", false},
                                           DocumentCase{"empty_key", R"({"entries": {"": "1"}})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteValues, ValuesAreKeptAsTheServiceKeepsThemAsText) {
  std::string why;
  auto v = ParseRemoteDocument(R"({"entries": {"s": "a b", "n": 30, "f": 2.5, "b": true, "list": [{"id": "x", "ecpm": 2.5}]}})", why);
  ASSERT_TRUE(v) << why;
  EXPECT_EQ(v->at("s"), "a b");
  EXPECT_EQ(v->at("n"), "30");
  EXPECT_EQ(v->at("f"), "2.5");
  EXPECT_EQ(v->at("b"), "true");
  // Nested values are written compactly and with sorted keys, so ecpm comes before id although the
  // input has them the other way round.
  EXPECT_EQ(v->at("list"), R"([{"ecpm":2.5,"id":"x"}])");
  EXPECT_FALSE(ParseRemoteDocument(std::string(kMaxDocumentBytes + 1, ' '), why));
  EXPECT_FALSE(ParseRemoteDocument(std::string(300, '[') + std::string(300, ']'), why));
}

// ---- fetching ----

struct Fetching : ::testing::Test {
  Engine engine;
  // Declared before useClock, which is given its address; members are destroyed in reverse, so the
  // scope ends while the clock still exists.
  FakeClock clock;
  ClockScope useClock{&clock};  // restored when the test ends, however it ends
  TempDir dir{"firebase"};
  FirebaseRemoteConfig& rc = *FirebaseRemoteConfig::DefaultInstance();

  void SetUp() override {
    // Pins the network state, so results do not depend on the machine that runs the tests; one
    // test overrides it again to go offline.
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Logging::SetStderr(false);
  }
  void TearDown() override {
    Application::SetReachabilityOverride(std::nullopt);
    FirebaseRemoteConfig::SetSource("");
    Logging::SetStderr(true);
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is handed over. An existing file is replaced.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  /// Ticks until the task completes (at most 5 real seconds).
  template <class T>
  void Await(const firebase::Future<T>& f) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (f.status() == FutureStatus::Pending && std::chrono::steady_clock::now() < end) {
      // Waiting on Http gives a running request time to answer; the tick then lets the future
      // complete. There may be no Http object, hence the check.
      if (Http* h = Http::Current()) h->Wait(5);
      engine.Tick(1.f / 60.f);
    }
    ASSERT_EQ(f.status(), FutureStatus::Complete);
  }
  /// Fetches with cache expiration 0 and activates on success.
  LastFetchStatus FetchAndActivate() {
    auto f = rc.FetchAsync(0);
    Await(f);
    // Activating only after a success leaves the earlier values active when a fetch fails, which
    // the failure test looks at. The status is read once the future is complete.
    if (rc.Info().lastFetchStatus == LastFetchStatus::Success) Await(rc.ActivateAsync());
    return rc.Info().lastFetchStatus;
  }
};

TEST_F(Fetching, AFetchedFileGivesRemoteValuesOnceActivated) {
  FirebaseRemoteConfig::SetSource(Write("rc.json", R"({"entries": {"capping_inter": "45", "show_ads": "true"}})"));
  Await(rc.SetDefaultsAsync({{"fallback", "7"}}));
  auto f = rc.FetchAsync(0);
  EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Pending);
  Await(f);
  EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
  // A fetch alone changes nothing that GetValue() returns: the key is still unknown here, with not
  // even a default.
  EXPECT_EQ(rc.GetValue("capping_inter").Source(), ValueSource::StaticValue) << "not active before ActivateAsync";
  auto activated = rc.ActivateAsync();
  Await(activated);
  EXPECT_TRUE(*activated.result());
  EXPECT_EQ(rc.GetValue("capping_inter").LongValue(), 45);
  EXPECT_EQ(rc.GetValue("capping_inter").Source(), ValueSource::RemoteValue);
  EXPECT_EQ(rc.GetValue("fallback").Source(), ValueSource::DefaultValue);
  // A key with neither a remote value nor a default still yields a usable value: 0, false or empty
  // text, marked StaticValue.
  const ConfigValue missing = rc.GetValue("nothing");
  EXPECT_EQ(missing.Source(), ValueSource::StaticValue);
  EXPECT_EQ(missing.LongValue(), 0);
  EXPECT_EQ(missing.BooleanValue(), false);
  EXPECT_EQ(missing.StringValue(), "");
  EXPECT_EQ(rc.Info().fetchTime, clock.UtcNowTicks());
  auto again = rc.ActivateAsync();
  Await(again);
  EXPECT_FALSE(*again.result()) << "nothing new to activate";
}

TEST_F(Fetching, FailuresAreErrorsAndKeepTheActiveValues) {
  FirebaseRemoteConfig::SetSource(Write("rc.json", R"({"entries": {"k": "1"}})"));
  ASSERT_EQ(FetchAndActivate(), LastFetchStatus::Success);
  const std::string bad = Write("bad.json", R"({"entries": {"k": null}})");
  // Opening a pipe that has no writer for reading would normally block, so this source has to be
  // refused without waiting on it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const std::string& source : {bad, (dir / "none.json").string(), dir.string(), (dir / "fifo").string(), std::string()}) {
    FirebaseRemoteConfig::SetSource(source);
    EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Failure) << source;
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Error) << source;
    EXPECT_EQ(rc.GetValue("k").StringValue(), "1") << source;
  }
  FirebaseRemoteConfig::SetSource(Write("rc.json", R"({"entries": {"k": "2"}})"));
  // The file itself is fine and holds "2", so the failure comes from the missing network, which
  // matters for file sources too.
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Failure);
  EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Error);
}

TEST_F(Fetching, TheCacheServesYoungValuesAndExpirationZeroAlwaysReads) {
  const std::string file = Write("rc.json", R"({"entries": {"k": "1"}})");
  FirebaseRemoteConfig::SetSource(file);
  ASSERT_EQ(FetchAndActivate(), LastFetchStatus::Success);
  Write("rc.json", R"({"entries": {"k": "2"}})");
  // The values are now 60 s old and FetchAsync(3600) accepts up to an hour, so the changed file is
  // not read and k stays 1.
  clock.Advance(60);
  auto cached = rc.FetchAsync(3600);
  Await(cached);
  Await(rc.ActivateAsync());
  EXPECT_EQ(rc.GetValue("k").StringValue(), "1");
  EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Success);
  EXPECT_EQ(rc.GetValue("k").StringValue(), "2");
}

// Five reads of the source within an hour, then throttled until the first of them is an hour old.
TEST_F(Fetching, TheSixthReadWithinAnHourIsThrottled) {
  FirebaseRemoteConfig::SetSource(Write("rc.json", R"({"entries": {"k": "1"}})"));
  // The reads happen at 0, 60, 120, 180 and 240 s, and the sixth is tried at 300 s. It is refused
  // until the first read leaves the window.
  const int64_t first = clock.UtcNowTicks();
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(FetchAndActivate(), LastFetchStatus::Success) << i;
    clock.Advance(60);
  }
  EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Failure);
  EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(rc.Info().throttledEndTime, first + FirebaseRemoteConfig::kQuotaWindowTicks);
  // Exactly at the end of the window the first read no longer counts, leaving four, so a fifth is
  // allowed again.
  clock.SetTicks(first + FirebaseRemoteConfig::kQuotaWindowTicks);
  EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Success);
}

// While a second fetch is in flight, the first one's completion reads Pending.
TEST_F(Fetching, TheLastFetchStatusIsPendingWhileAnotherFetchIsInFlight) {
  FirebaseRemoteConfig::SetSource(Write("rc.json", R"({"entries": {"k": "1"}})"));
  // Both fetches start before any tick, so the second is still open when the first completes and
  // its callback reads the status.
  auto first = rc.FetchAsync(0);
  std::optional<LastFetchStatus> seen;
  first.OnCompletion([&](const firebase::Future<void>&) {
    seen = rc.Info().lastFetchStatus;
  });
  auto second = rc.FetchAsync(0);
  Await(first);
  EXPECT_EQ(seen, LastFetchStatus::Pending);
  Await(second);
  EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(Fetching, AnHttpSourceIsReadAndItsThrottleRespected) {
  httplib::Server svr;
  // Each connection closes after one answer, so no idle connection is left to hold up the
  // shutdown.
  svr.set_keep_alive_max_count(1);
  int answers = 0;
  svr.Get("/rc", [&](const httplib::Request&, httplib::Response& res) {
    if (++answers == 2) {
      res.status = 429;
      res.set_header("Retry-After", "120");
      return;
    }
    res.set_content(R"({"entries": {"k": "web"}})", "application/json");
  });
  const int port = svr.bind_to_any_port("127.0.0.1");
  std::thread t([&] { svr.listen_after_bind(); });
  while (!svr.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  FirebaseRemoteConfig::SetSource("http://127.0.0.1:" + std::to_string(port) + "/rc");
  EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Success);
  EXPECT_EQ(rc.GetValue("k").StringValue(), "web");
  const int64_t at = clock.UtcNowTicks();
  EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Failure);
  EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  // Retry-After is in seconds: 120 of them in ticks, counted from the time of the refused fetch.
  EXPECT_EQ(rc.Info().throttledEndTime, at + 120 * Clock::kTicksPerSecond);
  EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Failure) << "still throttled: the source is not asked";
  EXPECT_EQ(answers, 2);
  clock.Advance(121);
  EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Success);
  // stop() makes listen_after_bind() return, and the join has to follow it: the other way round it
  // would wait forever, and a std::thread destroyed unjoined ends the program.
  svr.stop();
  t.join();
}

TEST(Firebase, TheDependencyCheckAnswersInALaterFrameWithItsStatus) {
  Engine engine;
  firebase::FirebaseApp::SetDependencyStatusForTesting(firebase::DependencyStatus::UnavilableMissing);
  auto f = firebase::FirebaseApp::CheckAndFixDependenciesAsync();
  std::optional<firebase::DependencyStatus> got;
  f.OnCompletion([&](const auto& done) { got = *done.result(); });
  // Nothing is delivered inside the call itself; the answer comes with the tick below, so callers
  // cannot count on it at once.
  EXPECT_FALSE(got);
  engine.Tick(0.02f);
  EXPECT_EQ(got, firebase::DependencyStatus::UnavilableMissing);
  EXPECT_STREQ(firebase::DependencyStatusName(*got), "UnavilableMissing");
  firebase::FirebaseApp::SetDependencyStatusForTesting(firebase::DependencyStatus::Available);
}

// ---- analytics ----

struct EventCase {
  const char* label;
  std::string name;
  std::vector<Parameter> params;
  bool taken;
};

// Builds n parameters with distinct, valid names p0, p1 and so on, so that only their number can
// cause a refusal.
std::vector<Parameter> Many(size_t n) {
  std::vector<Parameter> p;
  for (size_t i = 0; i < n; ++i) p.emplace_back("p" + std::to_string(i), static_cast<int64_t>(i));
  return p;
}

class EventRules : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventRules, FollowTheService) {
  Engine engine;
  Logging::SetStderr(false);
  EXPECT_EQ(FirebaseAnalytics::LogEvent(GetParam().name, GetParam().params), GetParam().taken);
  EXPECT_EQ(FirebaseAnalytics::Records().size(), GetParam().taken ? 1u : 0u);
  Logging::SetStderr(true);
}

const std::string k40(40, 'a');
// The limits are tested from both sides: 40 and 41 characters in a name, 25 and 26 parameters, 100
// and 101 characters of text. Event names start with a letter, hold no space or colon, and do not
// begin with firebase_, google_ or ga_; the ga_ ban covers parameter names too.
INSTANTIATE_TEST_SUITE_P(
    Analytics, EventRules,
    ::testing::Values(EventCase{"plain", "inter_show_all_game_para", {{"version", "1.0.0"}}, true},
                      EventCase{"ad_impression", "ad_impression", {{"ad_platform", "AdMob"}, {"value", 0.0025}, {"currency", "USD"}}, true},
                      EventCase{"forty_characters", k40, {}, true}, EventCase{"forty_one", k40 + "a", {}, false},
                      EventCase{"empty", "", {}, false}, EventCase{"starts_with_a_digit", "1event", {}, false},
                      EventCase{"starts_with_underscore", "_event", {}, false}, EventCase{"a_space", "show ad", {}, false},
                      EventCase{"a_colon", "ShowInterAd:Admob", {}, false}, EventCase{"prefix_firebase", "firebase_x", {}, false},
                      EventCase{"prefix_google", "google_x", {}, false}, EventCase{"prefix_ga", "ga_x", {}, false},
                      EventCase{"reserved_name", "session_start", {}, false},
                      EventCase{"twenty_five_parameters", "e", Many(25), true}, EventCase{"twenty_six", "e", Many(26), false},
                      EventCase{"bad_parameter_name", "e", {{"ga_x", "v"}}, false},
                      EventCase{"text_of_100", "e", {{"t", std::string(100, 'x')}}, true},
                      EventCase{"text_of_101", "e", {{"t", std::string(101, 'x')}}, false},
                      EventCase{"text_of_50_emoji_counts_100", "e", {{"t", [] {
                                                                         std::string s;
                                                                         // Four bytes of UTF-8 each, 200 in all, yet
                                                                         // accepted: the limit is not in bytes. In UTF-16 an
                                                                         // emoji takes two units, so 50 of them make just
                                                                         // 100.
                                                                         for (int i = 0; i < 50; ++i) s += "\xF0\x9F\x98\x80";
                                                                         return s;
                                                                       }()}},
                                true},
                      EventCase{"text_of_100_accents", "e", {{"t", [] {
                                                               std::string s;
                                                               // Two bytes each, so again 200 bytes, but one UTF-16
                                                               // unit each and so exactly 100.
                                                               for (int i = 0; i < 100; ++i) s += "\xC3\xA9";
                                                               return s;
                                                             }()}},
                                true},
                      EventCase{"not_a_number", "e", {{"v", std::nan("")}}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Analytics, TheFiveHundredAndFirstDistinctNameIsRefusedKnownNamesStillGo) {
  Engine engine;
  Logging::SetStderr(false);
  // Uses up all 500 names, e0 to e499. e500 would be the 501st, while e7 is already known and adds
  // nothing to the count.
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(FirebaseAnalytics::LogEvent("e" + std::to_string(i)));
  EXPECT_FALSE(FirebaseAnalytics::LogEvent("e500"));
  EXPECT_TRUE(FirebaseAnalytics::LogEvent("e7"));
  Logging::SetStderr(true);
}

TEST(Analytics, EachEventIsOneJsonLineInTheSaveFolder) {
  TempDir dir("analytics");
  Application::persistentDataPath() = dir.string();
  {
    Engine engine;
    EXPECT_TRUE(FirebaseAnalytics::LogEvent("banner_show_all_game_para", {{"version", "1.0.0"}}));
    EXPECT_TRUE(FirebaseAnalytics::LogEvent("start"));
  }
  Application::persistentDataPath() = "";
  std::ifstream in(dir / FirebaseAnalytics::kFileName);
  std::vector<Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "banner_show_all_game_para");
  EXPECT_EQ(lines[0]["params"]["version"], "1.0.0");
  // Without parameters the line still carries an empty object, not a null or a missing field.
  EXPECT_EQ(lines[1]["params"], Json::object());
}

}  // namespace
