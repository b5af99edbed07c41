// A whole headless game against the loopback event receiver: the bot wins map 1 from the home
// screen, and the receiver's log shows the start event with the version first, then the game's
// and the ads' events in the order the game logged them, each once, with its segments whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "engine/platform/Application.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "game/core/DataGame.h"
#include "tests/support/EventReceiver.h"
#include "tests/support/Paths.h"

namespace {
namespace fs = std::filesystem;

TEST(EventsRun, AWonMapReachesTheReceiverStartEventFirstThenEveryEventInOrder) {
  EventReceiver rx;
  ASSERT_TRUE(rx.ok());
  const fs::path dir = fs::temp_directory_path() / ("lootrun-e2e-events-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  DataGame::DataPlayer p = DataGame::NewPlayer();
  p.tutorialComplete = true;
  p.listMap = {{0, "Grandma's House", false, true}, {1, "Corner Shop", false, false}};
  {
    PrefsStore save((dir / "save").string());
    save.SetString(DataGame::kKey, DataGame::ToJson(p));
    ASSERT_TRUE(save.Save());
  }
  Json settings = *JsonUtil::ParseFile(DataDir() + "/settings.json");
  settings["eventServer"] = rx.address();
  std::ofstream(dir / "settings.json") << settings.dump(2);

  // The machine running the tests may have no network but loopback.
  Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  std::vector<std::string> args{"lootrun", "--headless", "--autoplay", "--seconds", "400", "--seed", "1", "--save-dir",
                                (dir / "save").string(), "--settings", (dir / "settings.json").string(), "--log",
                                (dir / "run.log").string()};
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  ASSERT_EQ(LootrunMain(static_cast<int>(argv.size()), argv.data()), 0);
  Application::SetReachabilityOverride(std::nullopt);

  // What the game logged, in order, and the point where the bot's first run was over.
  std::vector<std::string> logged;
  size_t wonAt = std::string::npos;
  std::ifstream in(dir / "run.log");
  for (std::string line; std::getline(in, line);) {
    if (const size_t at = line.find("] event: "); at != std::string::npos) logged.push_back(line.substr(at + 9));
    if (line.find("autoplay: run 1 over; 1 won") != std::string::npos) wonAt = logged.size();
  }
  ASSERT_NE(wonAt, std::string::npos) << "the bot won map 1; the log is in " << dir;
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
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
