// Shared main of the test programs: quiet logs unless LOOTRUN_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("LOOTRUN_TEST_LOG")) Logging::SetStderr(false);
  return RUN_ALL_TESTS();
}
