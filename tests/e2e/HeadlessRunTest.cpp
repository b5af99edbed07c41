#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"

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
                      FlagCase{"unwritable_log", {"--headless", "--log", "/nonexistent/dir/x.log"}, 2}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
