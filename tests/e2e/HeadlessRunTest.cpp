#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "engine/platform/Prefs.h"

#include <fstream>

namespace {

int RunLootrun(std::vector<std::string> args) {
  std::vector<const char*> argv{"lootrun"};
  for (auto& a : args) argv.push_back(a.c_str());
  return LootrunMain(static_cast<int>(argv.size()), argv.data());
}

struct FlagCase {
  const char* label;
  std::vector<std::string> args;
  int exitCode;
};

class Flags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(Flags, ExitCodes) {
  auto save = std::filesystem::temp_directory_path() / ("lootrun-e2e-" + std::to_string(::getpid()));
  std::vector<std::string> args = GetParam().args;
  args.push_back("--save-dir");
  args.push_back(save.string());
  EXPECT_EQ(RunLootrun(args), GetParam().exitCode);
  std::filesystem::remove_all(save);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Flags,
    ::testing::Values(FlagCase{"empty_scene_ticks", {"--headless", "--frames", "30", "--seed", "3"}, 0},
                      FlagCase{"seconds", {"--headless", "--seconds", "0.5", "--dt", "0.05"}, 0},
                      FlagCase{"unknown_flag", {"--headless", "--nope"}, 2},
                      FlagCase{"bad_number", {"--headless", "--frames", "many"}, 2},
                      FlagCase{"negative_frames", {"--headless", "--frames", "-1"}, 2},
                      FlagCase{"zero_dt", {"--headless", "--dt", "0"}, 2},
                      FlagCase{"both_limits", {"--headless", "--frames", "1", "--seconds", "1"}, 2},
                      FlagCase{"unknown_scene", {"--headless", "--scene", "Nowhere"}, 2},
                      FlagCase{"unwritable_log", {"--headless", "--log", "/nonexistent/dir/x.log"}, 2},
                      FlagCase{"straight_into_a_locked_map", {"--headless", "--frames", "10", "--map", "4"}, 0},
                      FlagCase{"coming_soon_map", {"--headless", "--frames", "1", "--map", "7"}, 2},
                      FlagCase{"unknown_map", {"--headless", "--frames", "1", "--map", "70"}, 2},
                      FlagCase{"missing_data", {"--headless", "--frames", "1", "--data-dir", "/nonexistent"}, 2},
                      FlagCase{"engine_only_scene", {"--headless", "--frames", "3", "--scene", "Empty"}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

struct ScriptCase {
  const char* label;
  std::vector<std::string> args;
  const char* script;
  int exitCode;
};

class GameScripts : public ::testing::TestWithParam<ScriptCase> {};

// A whole headless run driven by a script whose expect lines read the game's own dump section.
TEST_P(GameScripts, ExpectReadsTheGameSection) {
  auto dir = std::filesystem::temp_directory_path() / ("lootrun-e2e-script-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "run.txt") << GetParam().script;
  std::vector<std::string> args = GetParam().args;
  for (const std::string& a : std::vector<std::string>{"--headless", "--save-dir", (dir / "save").string(), "--script", (dir / "run.txt").string(),
                        "--dump-state", (dir / "end.json").string()})
    args.push_back(a);
  EXPECT_EQ(RunLootrun(args), GetParam().exitCode);
  EXPECT_TRUE(std::filesystem::exists(dir / "end.json"));
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameScripts,
    ::testing::Values(ScriptCase{"home_screen", {}, "wait 0.2\n"
                                                     "expect game.eStateScene == \"SceneHome\"\n"
                                                     "expect game.map == null\n"
                                                     "expect objects[\"DataGame\"].components.DataGame.record.namePlayer == \"You\"\n",
                                 0},
                      ScriptCase{"dark_map", {"--map", "2"}, "wait 0.2\n"
                                                             "expect game.eStateScene == \"ScenePlay\"\n"
                                                             "expect game.eStateGamePlay == \"Play\"\n"
                                                             "expect game.indexMap == 2\n"
                                                             "expect game.light.dark == true\n"
                                                             "expect game.map.items[0].isSell == false\n"
                                                             "expect game.map.bosses[0].started == true\n",
                                 0},
                      ScriptCase{"failed_expect", {"--map", "1"}, "wait 0.1\nexpect game.indexMap == 5\n", 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Save, CorruptRecordDoesNotStopTheGameAndIsKept) {
  auto save = std::filesystem::temp_directory_path() / ("lootrun-e2e-corrupt-" + std::to_string(::getpid()));
  std::filesystem::remove_all(save);
  std::filesystem::create_directories(save);
  std::ofstream(save / "prefs.json") << R"({"Data": "{\"namePlayer\":\"Ann\",\"coin\":"})";
  EXPECT_EQ(RunLootrun({"--headless", "--frames", "5", "--save-dir", save.string()}), 0);
  PrefsStore after(save.string());
  EXPECT_EQ(after.GetString("DataUnreadable"), R"({"namePlayer":"Ann","coin":)");
  EXPECT_NE(after.GetString("Data").find(R"("namePlayer":"You")"), std::string::npos);
  std::filesystem::remove_all(save);
}

}  // namespace
