// Shared main of the test programs: quiet logs unless LOOTRUN_TEST_LOG is set, SDL without a
// display or a sound card unless the environment says otherwise, sprites painted when first drawn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("LOOTRUN_TEST_LOG")) Logging::SetStderr(false);
  // Each case runs in a process of its own under CTest: paint only the sprites a case draws.
  Sprites::PaintOnFirstUseOnly(true);
  return RUN_ALL_TESTS();
}
