// Shared main of the test programs: quiet logs unless LOOTRUN_TEST_LOG is set, SDL without a
// display or a sound card unless the environment says otherwise. (Sprites are painted when first
// drawn, so a case pays only for what it draws.)
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Log.h"

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("LOOTRUN_TEST_LOG")) Logging::SetStderr(false);
  return RUN_ALL_TESTS();
}
