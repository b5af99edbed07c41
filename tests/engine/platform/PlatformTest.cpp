/*
 * Exercises the platform services: seeded random numbers, URL opening, reachability, pause and
 * focus events, cross-thread dispatch, JSON reading, logging and size-limited file reads. The
 * opener, the reachability override and the log rotation limit outlive a single call, so the tests
 * that change them put them back before ending. Tests that touch files work in a TempDir of their
 * own and close the log before reading it back. Table-driven tests attach the input or a label to
 * a failure, so the failing row can be found.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Engine.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Random, IntegerRangeExcludesMaxFloatRangeIncludesBoth) {
  // A fixed seed makes the 20000 draws repeatable, so the checks near the ends of the range cannot
  // pass on one run and fail on the next.
  Random::InitState(7);
  std::set<int> seen;
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    // Int arguments select the overload that leaves its maximum out, so 3 must not appear in the
    // set; the float literals on the next line select the one that includes both ends.
    seen.insert(Random::Range(0, 3));
    float f = Random::Range(0.f, 1.f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
    ASSERT_GE(f, 0.f);
    ASSERT_LE(f, 1.f);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // An empty integer range yields its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  // With uniform draws about 20 of the 20000 fall within 0.001 of each end, so both limits are met
  // with room to spare.
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

TEST(Random, SameSeedSameSequence) {
  Random::InitState(42);
  int a = Random::Range(0, 1000000);
  // Seeding again restarts the sequence; without it the next call would give the second number
  // instead of the first.
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

struct UrlCase {
  const char* url;
  bool opens;
};

TEST(Application, OpenUrlHandsOverOnlyWebAndStoreAddressesIntact) {
  std::vector<std::string> opened;
  // The opener records what it is given and reports success, so OpenURL's result and the
  // handed-over text can be checked without starting a browser.
  Application::SetUrlOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  // The refused rows carry another scheme, a blank inside the address, a leading dash or no text
  // at all.
  const UrlCase cases[] = {
      {"https://example.com/app?id=1&x=$(touch${IFS}pwned);echo", true},  // handed over as one argument, untouched
      {"market://details?id=com.lootrun.game", true},
      {"http://example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/a b", false},
      {"-https://x", false},
      {"", false},
  };
  for (const UrlCase& c : cases) {
    opened.clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    // The count catches an address handed over despite a false result, as well as one handed over
    // twice.
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    if (c.opens) {
      EXPECT_EQ(opened[0], c.url);
    }
  }
  // The lambda refers to the local vector, so it has to be unregistered before that vector goes
  // out of scope.
  Application::SetUrlOpener(nullptr);
}

TEST(Application, ReachabilityOverride) {
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  // An empty optional lifts the override, so later tests do not inherit it.
  Application::SetReachabilityOverride(std::nullopt);
}

TEST(Application, PauseAndFocusReachActiveComponents) {
  // Turns each callback into a word, so one vector comparison checks both the flag values and
  // their order.
  struct Listener : Component {
    std::vector<std::string> got;
    void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
  };
  Engine e;
  auto* on = GameObject::Create("on")->AddComponent<Listener>();
  auto* off = GameObject::Create("off")->AddComponent<Listener>();
  // Switched off before the first event, so an empty list shows that inactive objects are passed
  // over.
  off->gameObject()->SetActive(false);
  Application::SetPaused(true);
  Application::SetFocused(false);
  Application::SetPaused(false);
  Application::SetFocused(true);
  EXPECT_EQ(on->got, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
  EXPECT_TRUE(off->got.empty());
}

TEST(Dispatcher, CallbacksFromOtherThreadsRunAtFrameStartInOrder) {
  Engine e;
  std::vector<int> got;
  std::thread t([&] {
    // The index is captured by value because the callbacks run after the loop and its thread have
    // ended; the vector is captured by reference because it outlives them.
    for (int i = 0; i < 3; ++i) e.dispatcher().Post([&got, i] { got.push_back(i); });
  });
  // Joining first means all three posts are done and the vector can be read without a race; it
  // must still be empty, since posting runs nothing.
  t.join();
  EXPECT_TRUE(got.empty());
  e.Tick(0.1f);
  EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
}

TEST(Json, ParseFailuresGiveAReasonAndFieldsFallBack) {
  std::string why;
  EXPECT_FALSE(JsonUtil::Parse("{\"a\": ", &why));
  EXPECT_FALSE(why.empty());
  auto j = JsonUtil::Parse(R"({"n": 3, "f": 2.5, "s": "x", "b": true})");
  ASSERT_TRUE(j);
  EXPECT_EQ(JsonUtil::Get<int>(*j, "n", 0), 3);
  // Types are not converted into each other: the text "x" does not become a number, nor the number
  // 3 a text.
  EXPECT_EQ(JsonUtil::Get<int>(*j, "s", 9), 9);
  EXPECT_EQ(JsonUtil::Get<std::string>(*j, "n", "d"), "d");
  EXPECT_DOUBLE_EQ(JsonUtil::Get<double>(*j, "f", 0), 2.5);
  EXPECT_TRUE(JsonUtil::Get<bool>(*j, "b", false));
  // An array has no named fields, so the lookup falls back instead of throwing.
  EXPECT_EQ(JsonUtil::Get<int>(Json::array(), "n", 4), 4);
  // Beyond the type: the fallback, never a wrapped value or an undefined conversion.
  auto big = JsonUtil::Parse(R"({"f": 1e30, "i": 9999999999, "u": 18446744073709551615, "m": -1, "t": 2.9})");
  ASSERT_TRUE(big);
  EXPECT_EQ(JsonUtil::Get<int>(*big, "f", 4), 4);
  EXPECT_EQ(JsonUtil::Get<int>(*big, "i", 4), 4);
  // This is 2^64 - 1, above the largest long long; a plain cast would turn it into -1.
  EXPECT_EQ(JsonUtil::Get<long long>(*big, "u", 4), 4);
  EXPECT_EQ(JsonUtil::Get<unsigned>(*big, "m", 4u), 4u);
  // A fraction within the range is cut towards zero, so 2.9 reads as 2 and not as the fallback 4.
  EXPECT_EQ(JsonUtil::Get<int>(*big, "t", 4), 2);
}

TEST(Json, SalvagingDropsOnlyTheTextsThatDoNotRead) {
  struct Case {
    std::string text;
    std::vector<std::string> dropped;  // empty: parses as it is
    bool parses = true;
  };
  // In the first row the two lone surrogates are dropped and named by their paths, while the
  // proper pair in "c" stays.
  const Case cases[] = {
      {R"({"a": ["x", "\udc80", {"b": "\ud800", "c": "\ud83d\ude00"}], "d": 1})", {"a[1]", "a[2].b"}},
      {"{\"a\": \"\x01\", \"b\": \"\xc0\xaf\"}", {"a", "b"}},  // a raw control character, an overlong form
      {R"({"a": "\q", "b": "\u12G4", "c": [1, "\\udc80"]})", {"a", "b"}},  // an escaped backslash is no escape
      {R"({"a": "fine", "b": [1, 2]})", {}},
      {R"({"a": "\udc80")", {}, false},  // broken beyond the strings
  };
  for (const Case& c : cases) {
    std::vector<std::string> dropped;
    auto j = JsonUtil::ParseSalvaging(c.text, dropped);
    EXPECT_EQ(j.has_value(), c.parses) << c.text;
    // The order of the paths counts too. In the last row the bad string comes before the missing
    // brace, yet the list stays empty: a text that fails as a whole reports no drops.
    EXPECT_EQ(dropped, c.dropped) << c.text;
  }
}

TEST(Log, CaptureSeesLevelsAndFileGetsLines) {
  const TempDir dir("log");
  const auto path = dir / "log.txt";
  LogCapture cap;
  ASSERT_TRUE(Logging::SetFile(path.string()));
  Log("hello");
  LogWarning("careful");
  LogError("broken");
  Logging::CloseFile();
  EXPECT_TRUE(cap.Contains(LogLevel::Info, "hello"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "careful"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "broken"));
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(all.find("[error] broken"), std::string::npos);
}

// A run's log starts empty, and the file kept from an earlier run's rotation goes with it.
TEST(Log, ANewFileHoldsThisSessionAlone) {
  const TempDir dir("newlog");
  const auto path = dir / "run.log";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the logger opens it.
  std::ofstream(path) << "an earlier run\n";
  std::ofstream(path.string() + ".1") << "older still\n";
  ASSERT_TRUE(Logging::SetNewFile(path.string()));
  Log("this run");
  Logging::CloseFile();
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all.find("an earlier run"), std::string::npos) << all;
  EXPECT_NE(all.find("this run"), std::string::npos) << all;
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".1"));
}

// The file is built by a callback because its folder exists only while the test body runs, long
// after the table is set up.
struct ReadCase {
  const char* label;
  std::function<std::string(const std::filesystem::path& dir)> make;  // returns the path to read
  const char* reason;  // null: read whole
};

// GoogleTest finds this overload when it prints a parameter; without it the struct would show up
// as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }

class FileReads : public ::testing::TestWithParam<ReadCase> {};

// Only a regular file within its limit is read: a FIFO blocked the start for ever and /dev/zero
// never ended (bad_alloc).
TEST_P(FileReads, OnlyRegularFilesWithinTheLimit) {
  const TempDir dir("read");
  const std::string path = GetParam().make(dir.path());
  std::string why;
  // The limit is inclusive: 100 bytes are read whole, 101 are refused with no text at all.
  auto text = Files::Read(path, &why, 100);
  if (GetParam().reason) {
    EXPECT_FALSE(text);
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
  } else {
    ASSERT_TRUE(text) << why;
    EXPECT_EQ(text->size(), 100u);
  }
}

std::string Made(const std::filesystem::path& p, size_t bytes) {
  std::ofstream(p) << std::string(bytes, 'x');
  return p.string();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileReads,
    ::testing::Values(ReadCase{"at_the_limit", [](auto& d) { return Made(d / "f", 100); }, nullptr},
                      ReadCase{"over_the_limit", [](auto& d) { return Made(d / "f", 101); }, "larger than 100 bytes"},
                      ReadCase{"fifo",
                               [](auto& d) {
                                 ::mkfifo((d / "p").c_str(), 0600);
                                 // Nobody opens the other end, so an ordinary blocking open for
                                 // reading would hang here.
                                 return (d / "p").string();
                               },
                               "not a regular file"},
                      ReadCase{"link_to_dev_zero",
                               [](auto& d) {
                                 // The device yields bytes without end and has no meaningful size,
                                 // so a check of the size alone would not stop the read.
                                 std::filesystem::create_symlink("/dev/zero", d / "z");
                                 return (d / "z").string();
                               },
                               "not a regular file"},
                      ReadCase{"folder", [](auto& d) { return d.string(); }, "not a regular file"},
                      ReadCase{"missing", [](auto& d) { return (d / "none").string(); }, "No such file"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Log, TheFileIsKeptToTwoAtItsLimitAndAFailedWriteIsReported) {
  const TempDir dir("rotate");
  const auto path = dir / "log.txt";
  const std::string kept = path.string() + ".1";
  // The 500 lines below come to more than 23000 bytes, so a limit of 1000 makes the file rotate
  // many times.
  Logging::SetRotateBytes(1000);
  ASSERT_TRUE(Logging::SetFile(path.string()));
  for (int i = 0; i < 500; ++i) Log("line " + std::to_string(i) + std::string(40, '.'));
  Logging::CloseFile();
  // The limit is shared by later tests, so it is restored before any check can fail.
  Logging::SetRotateBytes(Logging::kRotateBytes);
  EXPECT_EQ(Logging::FileFailure(), "");
  EXPECT_LT(std::filesystem::file_size(path), 1000u);
  // The kept file gets about one line of slack over the limit.
  EXPECT_LT(std::filesystem::file_size(kept), 1100u);
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(all.find("line 499."), std::string::npos) << "the newest lines are in the file";

  // A device is never renamed, and a write it refuses closes the file with the reason.
  LogCapture cap;
  // On Linux this device can be opened, but each write to it fails as if the disk were full.
  ASSERT_TRUE(Logging::SetFile("/dev/full"));
  Log("lost");
  Log("also lost");
  EXPECT_EQ(Logging::FileFailure(), "No space left on device");
  // Two lines were logged but there is one report: the first failure closes the file, so the
  // second line causes no further complaint.
  EXPECT_EQ(cap.Count("cannot write the log file '/dev/full'"), 1u);
  Logging::CloseFile();
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  EXPECT_FALSE(std::filesystem::exists("/dev/full.1"));
}

}  // namespace
