/*
 * Loads the layer table from its JSON file, first the shipped one and then a series of broken
 * ones. A refused file must give a reason that names the file and the fault, and must leave the
 * table in force untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"

namespace {
TEST(GameLayers, TheShippedTableNamesTheLayersTheGameUses) {
  std::string why;
  ASSERT_TRUE(LoadGameLayers(DataDir(), why)) << why;
  // Index 0 belongs to "Default", so every name the game uses must have a higher one.
  for (const char* n : {"Player", "Boss", "Item", "wall", "wallA1"}) EXPECT_GT(LayerMask::NameToLayer(n), 0) << n;
  // The star makes one mask of all layers with that prefix, and the bit of wallA4 must be in it.
  EXPECT_NE(LayerMask::GetMask("wallA*") & (1 << LayerMask::NameToLayer("wallA4")), 0);
}

TEST(GameLayers, ABadFileIsRefusedWithTheFileAndTheReasonAndChangesNothing) {
  namespace fs = std::filesystem;
  const TempDir dir("layers");
  struct Case {
    const char* text;  // nullptr: no file
    const char* reason;
  };
  // The text of a row is written to the file and its reason must appear in the message. "also
  // layer 1" comes from "wall" standing at both 1 and 2.
  for (const Case& c : {Case{nullptr, "cannot be read"}, Case{"{\"layers\": [", "layers.json"},
                        Case{"{\"layers\": {}}", "must be a list"}, Case{"[]", "must be a list"},
                        Case{"{\"layers\": [\"Default\", 3]}", "layers[1]"},
                        Case{"{\"layers\": [\"Default\", \"wall\", \"wall\", \"Player\", \"Boss\", \"Item\", \"wallA1\"]}", "also layer 1"},
                        Case{"{\"layers\": [\"Ground\", \"Player\", \"Boss\", \"Item\", \"wall\", \"wallA1\"]}", "layer 0"},
                        Case{"{\"layers\": [\"Default\", \"Player\", \"Boss\", \"wall\", \"wallA1\"]}", "needs \"Item\""}}) {
    fs::remove(dir / "layers.json");
    if (c.text) std::ofstream(dir / "layers.json") << c.text;
    std::string why;
    EXPECT_FALSE(LoadGameLayers(dir.string(), why)) << (c.text ? c.text : "missing");
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_NE(why.find("layers.json"), std::string::npos) << why;
    // The rows that list "Player" have it at 1 or 3, so a table taken over even in part would show
    // here.
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 2) << "the table stays as it was";
  }
}
}  // namespace
