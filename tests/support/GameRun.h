#pragma once
// Whole games run in this process as the `lootrun` executable runs them, each in a temporary
// folder of its own: the save, the script, the end state's dump and the log go there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "game/core/DataGame.h"
#include "tests/support/TempDir.h"

/// `lootrun` with these arguments; its exit code. The run starts straight in the game scene, past
/// the loading screen, unless the arguments name a scene (`--scene LoadScene` plays it) or a map.
inline int RunLootrun(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"lootrun"};
  if (std::find(args.begin(), args.end(), "--scene") == args.end() && std::find(args.begin(), args.end(), "--map") == args.end()) {
    argv.push_back("--scene");
    argv.push_back("GamePlay");
  }
  for (const std::string& a : args) argv.push_back(a.c_str());
  return LootrunMain(static_cast<int>(argv.size()), argv.data());
}

/// A headless run's folder and what it left there.
class GameRunner {
 public:
  TempDir dir{"e2e"};

  /// A headless run with `args`, saving into dir/save, dumping its end state into dir/end.json and
  /// logging into dir/run.log. A fixed seed: with 1, the sandbox's app-open ad stays off the screen.
  int Run(std::vector<std::string> args, int seed = 1) {
    for (const std::string& a : {std::string("--headless"), std::string("--seed"), std::to_string(seed), std::string("--save-dir"),
                                 (dir / "save").string(), std::string("--dump-state"), (dir / "end.json").string(),
                                 std::string("--log"), (dir / "run.log").string()})
      args.push_back(a);
    return RunLootrun(args);
  }
  /// Writes `text` as dir/run.txt and gives the flags that play it.
  std::vector<std::string> Script(const std::string& text) {
    std::ofstream(dir / "run.txt") << text;
    return {"--script", (dir / "run.txt").string()};
  }
  /// The end state's dump (discarded JSON when the run wrote none).
  Json EndState() const {
    std::ifstream in(dir / "end.json");
    return Json::parse(in, nullptr, false);
  }
  /// The player's record as the end state's dump shows it.
  Json Record() const {
    Json end = EndState();
    return end.is_object() ? end["objects"]["DataGame"]["components"]["DataGame"]["record"] : Json();
  }
  /// The player's record as stored in the save folder.
  DataGame::DataPlayer Stored() const {
    PrefsStore after((dir / "save").string());
    auto p = DataGame::FromJson(after.GetString(DataGame::kKey));
    EXPECT_TRUE(p.has_value()) << "the stored record does not load";
    return p.value_or(DataGame::DataPlayer{});
  }
  /// Stores `p` in the save folder, as the game would have.
  void Store(const DataGame::DataPlayer& p) {
    std::filesystem::create_directories(dir / "save");
    PrefsStore save((dir / "save").string());
    save.SetString(DataGame::kKey, DataGame::ToJson(p));
    ASSERT_TRUE(save.Save());
  }
};

class GameRun : public ::testing::Test, public GameRunner {
 protected:
  using GameRunner::Run;  // not the test's own Run
};
