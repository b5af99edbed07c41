// The engine names no layer but "Default"; its tests name the layers they use, laid out as a
// game would (a player, items, sight-blocking layers and a family of "wallA" layers for masks).
#include <gtest/gtest.h>

#include "engine/physics/Layers.h"

namespace {
struct TestLayers : ::testing::Environment {
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(LayerMask::SetLayerNames(
        {"Default", "UI", "Player", "Boss", "Item", "wall", "wallA1", "wallA2", "wallA3", "wallA4"}, why))
        << why;
  }
};
[[maybe_unused]] const auto* const kLayers = ::testing::AddGlobalTestEnvironment(new TestLayers);
}  // namespace
