/*
 * Replaces the layer name table and checks the lookups, masks and refusals that follow. The table
 * is shared by the whole test programme, so the fixture saves every name before a test and sets
 * them back after it; a test that replaces the table without the fixture would break later lookups
 * by name.
 */
#include <gtest/gtest.h>

#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"

namespace {
// Restores the test programme's table after a test replaced it.
struct LayerTable : ::testing::Test {
  std::vector<std::string> saved;
  void SetUp() override {
    for (int i = 0; i < Layers::kCount; ++i) saved.push_back(LayerMask::LayerToName(i));
  }
  void TearDown() override {
    std::string why;
    ASSERT_TRUE(LayerMask::SetLayerNames(saved, why)) << why;
  }
};

TEST_F(LayerTable, TheTableIsFilledByIndexAndBadTablesAreRefusedWhole) {
  std::string why;
  ASSERT_TRUE(LayerMask::SetLayerNames({"", "Water", "", "Lava1", "Lava2"}, why)) << why;
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0) << "layer 0 keeps its name";
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 1);
  EXPECT_EQ(LayerMask::LayerToName(2), "");
  // The star takes every name that begins with Lava: 8 | 16 = 24.
  EXPECT_EQ(LayerMask::GetMask("Lava*"), (1 << 3) | (1 << 4));
  EXPECT_EQ(LayerMask::NameToLayer("Player"), -1) << "the old table is gone";

  struct Bad {
    std::vector<std::string> names;
    const char* reason;
  };
  for (const Bad& b : {Bad{{"Default", "A", "A"}, "also layer 1"}, Bad{{"Ground"}, "layer 0"},
                       Bad{{"Default", "Any*"}, "'*'"}, Bad{std::vector<std::string>(33, ""), "at most 32"}}) {
    // Cleared so that a reason left by the case before cannot satisfy the search below.
    why.clear();
    EXPECT_FALSE(LayerMask::SetLayerNames(b.names, why)) << b.reason;
    EXPECT_NE(why.find(b.reason), std::string::npos) << why;
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 1) << "a refused table changes nothing";
  }
}

TEST_F(LayerTable, AMaskOfUnknownNamesTakesNothingAndSaysSo) {
  std::string why;
  ASSERT_TRUE(LayerMask::SetLayerNames({"", "Water", "Lava1"}, why)) << why;
  struct Case {
    const char* name;
    int mask;
    bool warned;
  };
  for (const Case& c : {Case{"Water", 1 << 1, false}, Case{"Lava*", 1 << 2, false}, Case{"Mud", 0, true},
                        Case{"Ice*", 0, true}, Case{"water", 0, true}}) {
    // A fresh capture for each case, so the warning about one name is not counted for the next.
    LogCapture logs;
    EXPECT_EQ(LayerMask::GetMask(c.name), c.mask) << c.name;
    EXPECT_EQ(logs.Contains(LogLevel::Warning, c.name), c.warned) << c.name;
  }
}
}  // namespace
