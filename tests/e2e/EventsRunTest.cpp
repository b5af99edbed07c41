// Whole headless games and the services: the bot wins map 1 against the loopback event receiver,
// whose log shows the start event with the version first, then the game's and the ads' events in
// the order the game logged them, each once, with its segments whole; and --remote-config sets the
// waterfall, while a source that cannot be read leaves it as it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/platform/Json.h"
#include "game/core/DataGame.h"
#include "tests/support/EventReceiver.h"
#include "tests/support/GameRun.h"
#include "tests/support/Paths.h"

namespace {

struct ServicesRun : GameRun {
  // The machine running the tests may have no network but loopback.
  void SetUp() override { Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork); }
  void TearDown() override { Application::SetReachabilityOverride(std::nullopt); }
};

TEST_F(ServicesRun, AWonMapReachesTheReceiverStartEventFirstThenEveryEventInOrder) {
  EventReceiver rx;
  ASSERT_TRUE(rx.ok());
  DataGame::DataPlayer p = DataGame::NewPlayer();
  p.tutorialComplete = true;
  p.listMap = {{0, "Grandma's House", false, true}, {1, "Corner Shop", false, false}};
  Store(p);
  Json settings = *JsonUtil::ParseFile(DataDir() + "/settings.json");
  settings["eventServer"] = rx.address();
  std::ofstream(dir / "settings.json") << settings.dump(2);
  ASSERT_EQ(Run({"--autoplay", "--seconds", "400", "--settings", (dir / "settings.json").string()}), 0);

  // What the game logged, in order, and the point where the bot's first run was over.
  std::vector<std::string> logged;
  size_t wonAt = std::string::npos;
  std::ifstream in(dir / "run.log");
  for (std::string line; std::getline(in, line);) {
    if (const size_t at = line.find("] event: "); at != std::string::npos) logged.push_back(line.substr(at + 9));
    if (line.find("autoplay: run 1 over; 1 won") != std::string::npos) wonAt = logged.size();
  }
  ASSERT_NE(wonAt, std::string::npos) << "the bot won map 1";
  ASSERT_GT(wonAt, 0u);

  const std::vector<std::string> received = rx.Names();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front(), "OpenGame_1_0_0");
  const std::vector<std::string> rest(received.begin() + 1, received.end());
  ASSERT_LE(rest.size(), logged.size());
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), logged.begin())) << "the receiver saw the game's events in its order, once each";
  EXPECT_GE(rest.size(), wonAt) << "every event up to the won run arrived";
  bool interstitial = false, banner = false;
  for (const std::string& n : rest) {
    interstitial = interstitial || n.rfind("ShowInterAd", 0) == 0;
    banner = banner || n.rfind("ShowBannerAd: ", 0) == 0;
  }
  EXPECT_TRUE(banner && interstitial) << "ad events of the run: " << ::testing::PrintToString(rest);

  const std::string device = rx.Requests().front()["event"]["device"];
  EXPECT_EQ(device.size(), 32u);
  for (const Json& r : rx.Requests()) {
    ASSERT_TRUE(r.contains("event")) << r.dump();
    EXPECT_EQ(r["method"], "POST");
    EXPECT_EQ(r["event"]["version"], "1_0_0");
    EXPECT_EQ(r["event"]["device"], device);
    EXPECT_EQ(r["event"]["country"], "");
    const std::string time = r["event"]["time"];
    EXPECT_TRUE(!time.empty() && time.find_first_not_of("0123456789") == std::string::npos) << time;
  }
}

TEST_F(ServicesRun, ARemoteConfigurationFileSetsTheWaterfallAndOneThatCannotBeReadLeavesIt) {
  std::ofstream(dir / "off.json") << R"({"entries": {"capping_inter": "77", "show_ads": "false",
      "banner_ads_new": [{"id": "ca-app-pub-1000000000000001/3100000001", "ecpm": 9.5}]}})";
  auto run = [&](const std::string& source) {
    std::filesystem::remove_all(dir / "save");
    std::filesystem::remove(dir / "run.log");
    EXPECT_EQ(Run({"--seconds", "2", "--remote-config", source}), 0) << source;
    std::ifstream in(dir / "run.log");
    return std::make_pair(EndState()["ads"], std::string(std::istreambuf_iterator<char>(in), {}));
  };
  const auto [off, offLog] = run((dir / "off.json").string());
  EXPECT_NE(offLog.find("Fetch SS for unknown reason"), std::string::npos);
  EXPECT_EQ(off["isShowAds"], false);
  EXPECT_DOUBLE_EQ(off["revenues"]["banner"][0]["revenue"].get<double>(), 0.0095);

  for (const std::string& bad : {std::string("/dev/zero"), (dir / "none.json").string()}) {
    const auto [kept, keptLog] = run(bad);
    EXPECT_NE(keptLog.find("Fetch failed for unknown reason"), std::string::npos) << bad;
    EXPECT_EQ(kept["isShowAds"], true) << bad;
    EXPECT_DOUBLE_EQ(kept["revenues"]["banner"][0]["revenue"].get<double>(), 0.0012) << bad;
  }
}

}  // namespace
