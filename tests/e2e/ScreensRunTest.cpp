// Whole games from a save where the tutorial is done (map 0 won, map 1 open): a lost run through
// the revive offer back to the home screen, driven by a script; and map 1 won from the home screen,
// once by a script generated from the shipped map and once by the bot, checked in the stored record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "game/core/DataGame.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/GameRun.h"
#include "tests/support/MapWalker.h"
#include "tests/support/Paths.h"

namespace {
namespace fs = std::filesystem;

struct ScreensRun : GameRun {
  void SetUp() override {
    DataGame::DataPlayer p = DataGame::NewPlayer();
    p.tutorialComplete = true;
    p.listMap = {{0, "Grandma's House", false, true}, {1, "Corner Shop", false, false}};
    Store(p);
  }
};

TEST_F(ScreensRun, ADeathWithOneReviveDeclinedEndsOnTheHomeScreen) {
  std::ofstream(dir / "run.txt") << R"(wait 0.5
tap Canvas/UiHome/Maps/Viewport/Content/Map1
wait 0.6
expect game.popups contains PopUpBooster
expect game.eStateGamePlay == "Ready"
tap Canvas/PopUpBooster/Container/BtnBack
wait 0.5
expect game.eStateGamePlay == "Play"
# The development key: one press is a deadly hit.
key P
wait 1.6
expect game.popups contains PopUpRevive
expect game.eStateGamePlay == "Pause"
expect objects["Canvas/PopUpRevive"].components.PopUpRevive.isReTime == true
tap Canvas/PopUpRevive/Container/BtnNothank
expect game.eStateScene == "PopUpLose"
expect objects["Canvas/Door"].active == true
expect objects["Canvas/Door"].components.UIDoor.win == false
wait 1.8
expect game.popups contains PopUpLose
wait 0.3
tap Canvas/PopUpLose/Container/BtnContinue
wait 0.5
expect game.eStateScene == "SceneHome"
expect game.eStateGamePlay == "Ready"
expect game.map == null
expect objects["Canvas/UiHome"].active == true
expect game.popups == []
)";
  ASSERT_EQ(Run({"--script", (dir / "run.txt").string()}), 0);
  DataGame::DataPlayer p = Stored();
  ASSERT_GE(p.listMap.size(), 3u);
  EXPECT_FALSE(p.listMap[1].isWinMap);
  EXPECT_TRUE(p.listMap[2].islock);
  EXPECT_EQ(p.coin, 0);
}

// One stop of the scripted run on map 1.
struct Stop {
  enum Kind { Cart, Loot, Sell } kind;
  int item = -1;  ///< the loot's index in the map's items
};

// The walk from the shipped map 1: the cart first, then loot by hand into it, sold at the
// receiver, until the coin target is met. The frog patrols the middle of the shop between its
// patrol points; the walks keep out of discs round those points, go round by the outer walls,
// and reach the spots the frog can see while, with the fixed seed, it is elsewhere or a shelf
// stands between:
//   trip 1, while the frog walks to the east room's point and then back into the north aisle: the
//   bag by the east door, the gold bar and, down the east wall behind the shelf, the jewel; sold;
//   trip 2, while it is still in the north aisle: the bag by the south door, sold; then, as it
//   comes down to the receiver's point and leaves east, the gold bar of the north-west corner by
//   the west wall; sold.
// A frog that catches up with the player fails the run at the next stop's check, named in the log.
const std::vector<Stop> kMapOnePlan = {{Stop::Cart},    {Stop::Loot, 2}, {Stop::Loot, 0}, {Stop::Loot, 1}, {Stop::Sell},
                                       {Stop::Loot, 6}, {Stop::Sell},    {Stop::Loot, 5}, {Stop::Sell}};

TEST_F(ScreensRun, AScriptedPlayerWinsMapOneFromTheHomeScreenAndTheRecordKeepsIt) {
  std::string why;
  ASSERT_TRUE(LoadGameContent(DataDir(), why)) << why;
  const GameContent& content = GameData::Content();
  const CatalogueEntry& entry = content.catalogue.at(1);
  const MapFile& m = content.maps.at(entry.templ);
  ASSERT_EQ(m.bosses.size(), 1u);

  MapWalker walk(m);
  for (Vector2 p : m.bosses[0].patrol) walk.Avoid(p, 1.2f);
  const std::string player = "objects[\"WorldSpace/Map_" + m.name + "/Player\"].components.PlayerManager";
  const std::string boss = "objects[\"WorldSpace/Map_" + m.name + "/Bosses/Boss_0_" + TypeBossName(m.bosses[0].kind) +
                           "\"].components.BossNormal";
  const std::string hud = "objects[\"Canvas/UiPlay\"].components.UiPlay";
  std::ostringstream& s = walk.script;
  s << "wait 0.5\n"
       "expect objects[\"Canvas/UiHome\"].components.UiHome.open contains 1\n"
       "tap Canvas/UiHome/Maps/Viewport/Content/Map1\n"
       "wait 0.6\n"
       "expect game.popups contains PopUpBooster\n"
       "tap Canvas/PopUpBooster/Container/BtnBack\n"
       "wait 0.5\n"
       "expect game.eStateGamePlay == \"Play\"\n";
  // At every stop: where the run stands, in the log, and no hit taken, no frog on the player's heels.
  auto clean = [&](const std::string& where) {
    s << "log \"" << where << "\"\n"
      << "expect " << player << ".health == 100\n"
      << "expect " << boss << ".state != CHASE\n"
      << "expect " << boss << ".state != ATTACK\n";
  };
  int sold = 0, carried = 0;
  std::vector<int> inCart;
  for (const Stop& stop : kMapOnePlan) {
    switch (stop.kind) {
      case Stop::Cart: {
        int cart = -1;
        for (size_t i = 0; i < m.items.size(); ++i)
          if (m.items[i].kind == ItemKind::Cart) cart = static_cast<int>(i);
        ASSERT_GE(cart, 0) << "map 1 has no cart";
        ASSERT_TRUE(walk.WalkTo(m.items[static_cast<size_t>(cart)].pos));
        s << "wait 0.2\ntap Canvas/UiPlay/Click\nwait 0.3\n"
          << "expect " << player << ".isCart == true\n";
        clean("the cart");
        break;
      }
      case Stop::Loot: {
        const ItemData& it = m.items.at(static_cast<size_t>(stop.item));
        ASSERT_EQ(it.kind, ItemKind::Coin) << "item " << stop.item;
        ASSERT_TRUE(walk.WalkTo(it.pos)) << "no floor path to item " << stop.item;
        s << "wait 0.2\n"
          << "expect " << hud << ".eStateClick == Pick\n"
          << "tap Canvas/UiPlay/Click\nwait 0.3\n"
          << "expect game.map.items[" << stop.item << "].isCarried == true\n";
        clean("picked item " + std::to_string(stop.item));
        inCart.push_back(stop.item);
        carried += it.coin;
        break;
      }
      case Stop::Sell:
        ASSERT_TRUE(walk.WalkTo(m.receiver.Center()));
        s << "wait 0.5\n";
        for (int i : inCart) s << "expect game.map.items[" << i << "].isSell == true\n";
        sold += carried;
        carried = 0;
        inCart.clear();
        s << "expect " << hud << ".coinCurrent == " << sold << "\n";
        clean("sold " + std::to_string(sold));
        break;
    }
  }
  ASSERT_GE(sold, entry.coinNeed) << "the plan sells too little";
  const int excess = sold - entry.coinNeed;
  // The last sale met the target: play pauses, 3 s on the door closes, 2.5 s later the win popup,
  // which takes a tap from 2.2 s on. The balance text is compared as text.
  s << "expect game.eStateGamePlay == \"Pause\"\n"
       "wait 3.2\n"
       "expect objects[\"Canvas/Door\"].active == true\n"
       "expect objects[\"Canvas/Door\"].components.UIDoor.win == true\n"
       "wait 2.0\n"
       "expect game.popups contains PopUpWin\n"
       "wait 2.2\n"
       "tap Canvas/PopUpWin/BtnTapToContinue\n"
       "wait 1.5\n"
       "expect game.eStateScene == \"SceneHome\"\n"
       "expect objects[\"Canvas/UiHome\"].components.UiHome.txtCoin == \"\\\""
    << excess << "\\\"\"\n";
  std::ofstream(dir / "run.txt") << s.str();
  ASSERT_EQ(Run({"--script", (dir / "run.txt").string()}), 0) << "the script is in " << (dir / "run.txt").string();
  DataGame::DataPlayer p = Stored();
  ASSERT_GE(p.listMap.size(), 3u);
  EXPECT_TRUE(p.listMap[1].isWinMap) << "map 1 won";
  EXPECT_FALSE(p.listMap[2].islock) << "map 2 opened";
  EXPECT_EQ(p.coin, excess) << "the balance is the coins sold beyond the target";
  Json end = EndState();
  ASSERT_TRUE(end.is_object());
  const Json& ui = end["objects"]["Canvas/UiPlay"]["components"]["UiPlay"];
  EXPECT_EQ(ui.value("coinCurrent", -1), sold);
  EXPECT_EQ(ui.value("excess", -1), excess);
  EXPECT_EQ(end["objects"]["Canvas/UiHome"]["components"]["UiHome"]["txtCoin"], std::to_string(excess));
}

TEST_F(ScreensRun, TheBotWinsMapOneFromTheHomeScreenAndTheRecordKeepsIt) {
  ASSERT_EQ(Run({"--autoplay", "--autoplay-runs", "1", "--seconds", "400"}), 0);
  DataGame::DataPlayer p = Stored();
  ASSERT_GE(p.listMap.size(), 3u);
  EXPECT_TRUE(p.listMap[1].isWinMap) << "map 1 won";
  EXPECT_FALSE(p.listMap[2].islock) << "map 2 opened";
  Json end = EndState();
  ASSERT_TRUE(end.is_object());
  const Json& hud = end["objects"]["Canvas/UiPlay"]["components"]["UiPlay"];
  const int excess = hud.value("coinCurrent", -1) - hud.value("coinNeed", 0);
  EXPECT_GE(excess, 0);
  EXPECT_EQ(hud.value("excess", -1), excess);
  EXPECT_EQ(p.coin, excess) << "the balance rose by exactly the coins sold beyond the target";
  EXPECT_EQ(end["game"]["eStateScene"], "SceneHome");
  EXPECT_EQ(end["objects"]["Canvas/UiHome"]["components"]["UiHome"]["txtCoin"], std::to_string(excess))
      << "the home screen shows the new balance";
}

}  // namespace
