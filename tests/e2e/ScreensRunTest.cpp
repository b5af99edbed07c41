// Whole games from a save where the tutorial is done (map 0 won, map 1 open): a lost run through
// the revive offer back to the home screen, driven by a script, and a won map 1 played by the bot
// from the home screen, checked in the stored record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "game/core/DataGame.h"

namespace {
namespace fs = std::filesystem;

struct ScreensRun : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("lootrun-e2e-screens-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    DataGame::DataPlayer p = DataGame::NewPlayer();
    p.tutorialComplete = true;
    p.listMap = {{0, "Grandma's House", false, true}, {1, "Corner Shop", false, false}};
    PrefsStore save((dir / "save").string());
    save.SetString(DataGame::kKey, DataGame::ToJson(p));
    ASSERT_TRUE(save.Save());
  }
  void TearDown() override {
    if (HasFailure() || std::getenv("LOOTRUN_E2E_KEEP")) std::cout << "kept " << dir.string() << "\n";
    else fs::remove_all(dir);
  }
  int Run(std::vector<std::string> args) {
    // A fixed seed keeps the sandbox's app-open ad off the screen during these runs.
    for (const std::string& a : {std::string("--headless"), std::string("--seed"), std::string("1"), std::string("--save-dir"),
                                 (dir / "save").string(), std::string("--dump-state"), (dir / "end.json").string(),
                                 std::string("--log"), (dir / "run.log").string()})
      args.push_back(a);
    std::vector<const char*> argv{"lootrun"};
    for (auto& a : args) argv.push_back(a.c_str());
    return LootrunMain(static_cast<int>(argv.size()), argv.data());
  }
  DataGame::DataPlayer Stored() {
    PrefsStore after((dir / "save").string());
    auto p = DataGame::FromJson(after.GetString(DataGame::kKey));
    EXPECT_TRUE(p.has_value());
    return p.value_or(DataGame::DataPlayer{});
  }
  Json EndState() {
    std::ifstream in(dir / "end.json");
    return Json::parse(in, nullptr, false);
  }
};

TEST_F(ScreensRun, ADeathWithOneReviveDeclinedEndsOnTheHomeScreen) {
  std::ofstream(dir / "run.txt") << R"(wait 0.5
tap Canvas/UiHome/Maps/Viewport/Content/Map1
wait 0.6
expect game.popups contains PopUpBooster
expect game.eStateGamePlay == "Ready"
tap Canvas/PopUpBooster/Container/BtnBack
wait 0.5
expect game.eStateGamePlay == "Play"
# The development key: one press is a deadly hit.
key P
wait 1.6
expect game.popups contains PopUpRevive
expect game.eStateGamePlay == "Pause"
expect objects["Canvas/PopUpRevive"].components.PopUpRevive.isReTime == true
tap Canvas/PopUpRevive/Container/BtnNothank
expect game.eStateScene == "PopUpLose"
expect objects["Canvas/Door"].active == true
expect objects["Canvas/Door"].components.UIDoor.win == false
wait 1.8
expect game.popups contains PopUpLose
wait 0.3
tap Canvas/PopUpLose/Container/BtnContinue
wait 0.5
expect game.eStateScene == "SceneHome"
expect game.eStateGamePlay == "Ready"
expect game.map == null
expect objects["Canvas/UiHome"].active == true
expect game.popups == []
)";
  ASSERT_EQ(Run({"--script", (dir / "run.txt").string()}), 0);
  DataGame::DataPlayer p = Stored();
  ASSERT_GE(p.listMap.size(), 3u);
  EXPECT_FALSE(p.listMap[1].isWinMap);
  EXPECT_TRUE(p.listMap[2].islock);
  EXPECT_EQ(p.coin, 0);
}

TEST_F(ScreensRun, TheBotWinsMapOneFromTheHomeScreenAndTheRecordKeepsIt) {
  ASSERT_EQ(Run({"--autoplay", "--autoplay-runs", "1", "--seconds", "400"}), 0);
  DataGame::DataPlayer p = Stored();
  ASSERT_GE(p.listMap.size(), 3u);
  EXPECT_TRUE(p.listMap[1].isWinMap) << "map 1 won";
  EXPECT_FALSE(p.listMap[2].islock) << "map 2 opened";
  Json end = EndState();
  ASSERT_TRUE(end.is_object());
  const Json& hud = end["objects"]["Canvas/UiPlay"]["components"]["UiPlay"];
  const int excess = hud.value("coinCurrent", -1) - hud.value("coinNeed", 0);
  EXPECT_GE(excess, 0);
  EXPECT_EQ(hud.value("excess", -1), excess);
  EXPECT_EQ(p.coin, excess) << "the balance rose by exactly the coins sold beyond the target";
  EXPECT_EQ(end["game"]["eStateScene"], "SceneHome");
  EXPECT_EQ(end["objects"]["Canvas/UiHome"]["components"]["UiHome"]["txtCoin"], std::to_string(excess))
      << "the home screen shows the new balance";
}

}  // namespace
