// Start-up of the game's test programmes, as the game's own start-up does it: the game's sprites
// and sounds are registered and the physics layers named from the shipped data.
#include <gtest/gtest.h>

#include "game/core/GameLayers.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/Paths.h"

namespace {
struct GameStartUp : ::testing::Environment {
  void SetUp() override {
    RegisterGameAssets();
    std::string why;
    ASSERT_TRUE(LoadGameLayers(DataDir(), why)) << why;
  }
};
[[maybe_unused]] const auto* const kStartUp = ::testing::AddGlobalTestEnvironment(new GameStartUp);
}  // namespace
