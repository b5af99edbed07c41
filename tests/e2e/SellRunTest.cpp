// A whole run on map 1 played through the touch screen: walk with the joystick to a loot item,
// pick it up with the action button, walk into the receiver and sell it. The walk is planned on
// the map's own walk grid, so the script follows the map whatever its layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "game/data/ContentLoader.h"
#include "tests/support/GameRun.h"
#include "tests/support/MapWalker.h"
#include "tests/support/Paths.h"

namespace {

using PlayRun = GameRun;

TEST_F(PlayRun, WalkPickUpAndSellOnMapOne) {
  std::vector<ContentError> errors;
  auto content = ContentLoader::Load(DataDir(), errors);
  ASSERT_TRUE(content) << (errors.empty() ? "" : errors[0].Message());
  const CatalogueEntry* entry = nullptr;
  for (const CatalogueEntry& e : content->catalogue)
    if (e.idMap == 1) entry = &e;
  ASSERT_NE(entry, nullptr);
  const MapFile& m = content->maps.at(entry->templ);

  MapWalker walk(m);
  // The loot item nearest along the floor that stands clear of carts and bosses.
  int best = -1;
  double bestLen = 1e9;
  for (size_t i = 0; i < m.items.size(); ++i) {
    const ItemData& it = m.items[i];
    if (it.kind != ItemKind::Coin) continue;
    bool clear = true;
    for (const ItemData& o : m.items)
      if (o.kind == ItemKind::Cart && Vector2::Distance(o.pos, it.pos) < 2.2f) clear = false;
    for (const BossData& b : m.bosses)
      if (Vector2::Distance(b.pos, it.pos) < 4) clear = false;
    double len = walk.PathLength(it.pos);
    if (clear && len >= 0 && len < bestLen) {
      bestLen = len;
      best = static_cast<int>(i);
    }
  }
  ASSERT_GE(best, 0) << "map 1 has no loot clear of carts and bosses";
  const ItemData& loot = m.items[static_cast<size_t>(best)];

  std::string name = "Item_" + std::to_string(best) + "_coin";
  walk.script << "wait 0.3\n";
  ASSERT_TRUE(walk.WalkTo(loot.pos));
  walk.script << "wait 0.3\n"
              << "expect objects[\"WorldSpace/Map_" << m.name << "/Items/" << name << "\"].components.ItemInGame.label == \"$" << loot.coin
              << "\"\n"
              << "expect objects[\"WorldSpace/Map_" << m.name << "/Items/" << name << "\"].components.ItemInGame.outlineShown == true\n"
              << "expect objects[\"WorldSpace/Map_" << m.name << "/Player\"].components.PlayerManager.inRange >= 1\n"
              << "screenshot " << (dir / "pick.png").string() << "\n"
              << "tap Canvas/UiPlay/Click\nwait 0.3\n"
              << "expect game.map.items[" << best << "].isCarried == true\n";
  ASSERT_TRUE(walk.WalkTo(m.receiver.Center()));
  walk.script << "wait 2.5\n"
              << "screenshot " << (dir / "sale.png").string() << "\n"
              << "expect game.map.items[" << best << "].isSell == true\n"
              << "expect objects[\"Canvas/UiPlay\"].components.UiPlay.coinCurrent == " << loot.coin << "\n"
              << "expect objects[\"Canvas/UiPlay\"].components.UiPlay.txtCoinPlayer == \"" << loot.coin << "/<color=green>"
              << entry->coinNeed << "</color>\"\n"
              << "expect objects[\"AudioManager\"].components.AudioManager.playedNames contains \"ItemSell\"\n";
  std::vector<std::string> args = Script(walk.script.str());
  args.insert(args.end(), {"--map", "1"});
  // The fixed seed matters: some seeds put an app-open ad over the game in the middle of the walk.
  EXPECT_EQ(Run(args), 0) << walk.script.str();
  EXPECT_TRUE(std::filesystem::exists(dir / "pick.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "sale.png"));
}

}  // namespace
