/*
 * Runs the game manager in the real GamePlay scene with the shipped content: the home state,
 * spawning and removing maps, pause, event logging, camera bounds and the walkable grid. The
 * fixture installs a preferences store, loads the content, builds the scene and keeps the manager
 * it finds there. Tests then spawn maps by id or start one with StartMapDirect(). Destroyed
 * objects go with a later tick, so several tests check the state both before and after one.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "game/core/GameManager.h"
#include "game/gameplay/ItemInGame.h"
#include "game/data/GameData.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/GameNetwork.h"
#include "tests/support/Paths.h"

namespace {

class Game : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store has to be in place before the scene is loaded, because loading it already writes a
    // record under "Data".
    Prefs::Use(&prefs);
    std::string why;
    ASSERT_TRUE(LoadGameContent(DataDir(), why)) << why;
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    gm = GameManager::ins();
    ASSERT_NE(gm, nullptr);
  }
  // The scene is cleared while the store and the content are still there; after that both globals
  // are reset for the next test.
  void TearDown() override {
    engine.Clear();
    Prefs::Use(nullptr);
    GameData::Reset();
  }
  PrefsStore prefs;
  Engine engine;
  GameManager* gm = nullptr;
};

TEST_F(Game, EveryMapHasAHomeScreenPicture) {
  for (const auto& e : GameData::Content().catalogue) EXPECT_TRUE(Sprites::Has(e.img)) << e.img;
}

TEST_F(Game, StartsAtHomeWithAFreshRecord) {
  EXPECT_EQ(gm->eStateScene, EStateScene::SceneHome);
  EXPECT_EQ(gm->MapControllerActive(), nullptr);
  EXPECT_TRUE(Prefs::HasKey("Data"));
  EXPECT_EQ(gm->DataPlayer().namePlayer, "You");
}

TEST_F(Game, ChangeStatePlayLogsEveryCall) {
  LogCapture log;
  gm->ChangeStatePlay(EStateGamePlay::Pause);
  // Setting the state it already has is not skipped: the second call logs as well.
  gm->ChangeStatePlay(EStateGamePlay::Pause);
  EXPECT_EQ(log.Count("eStateGamePlayPause"), 2u);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
}

TEST_F(Game, SpawnDespawnAndRespawn) {
  gm->SpawnMap(2);
  ASSERT_NE(gm->MapControllerActive(), nullptr);
  EXPECT_EQ(gm->indexMap, 2);
  EXPECT_NE(gm->Player(), nullptr);
  EXPECT_EQ(gm->MapControllerActive()->transform().parent()->gameObject()->name, "WorldSpace");
  // A Ref tests false once its object is destroyed, so it can be checked safely after the tick,
  // where a plain pointer would dangle.
  Ref<MapController> first = gm->MapControllerActive();
  gm->SpawnMap(1);  // a map still standing goes first
  engine.Tick(0.1f);
  EXPECT_FALSE(first);
  EXPECT_EQ(gm->indexMap, 1);
  gm->DespawnMap();
  // Both lookups are empty right after the call, before any frame has run.
  EXPECT_EQ(gm->Player(), nullptr);
  EXPECT_EQ(gm->MapControllerActive(), nullptr);
  LogCapture log;
  gm->DespawnMap();
  EXPECT_TRUE(log.Contains("no map is standing"));
}

TEST_F(Game, BadMapIdsChangeNothing) {
  // An id can fail in two ways: 99 is not in the catalogue, while 7 is listed there but has no
  // level to build.
  LogCapture log;
  gm->SpawnMap(99);
  gm->SpawnMap(7);  // coming soon: no level
  EXPECT_EQ(gm->MapControllerActive(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no map with id 99"));
  std::string why;
  EXPECT_FALSE(StartMapDirect(7, why));
  EXPECT_NE(why.find("coming soon"), std::string::npos);
}

// Neither going home nor removing the map touches the play state. It is the start of the next map
// that sets it back to Play.
TEST_F(Game, GoingHomeFromPauseKeepsPauseUntilTheNextMap) {
  std::string why;
  ASSERT_TRUE(StartMapDirect(1, why)) << why;
  gm->ChangeStatePlay(EStateGamePlay::Pause);
  gm->ChangeStateScene(EStateScene::SceneHome);
  gm->DespawnMap();
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  ASSERT_TRUE(StartMapDirect(3, why));
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play) << "until the booster popup exists a map starts in play";
  EXPECT_EQ(gm->eStateScene, EStateScene::ScenePlay);
}

TEST_F(Game, LogActionKeepsEventsUntilTheServerExists) {
  FakeClock clock;
  ClockScope useClock{&clock};  // restored when the test ends, however it ends
  // The list is static and outlives a test, so it is emptied here and again at the end.
  GameNetwork::eventServerSaves.clear();
  gm->LogAction("showInter_0.01");
  ASSERT_EQ(GameNetwork::eventServerSaves.size(), 1u);
  EXPECT_EQ(GameNetwork::eventServerSaves[0].name, "showInter_0.01");
  EXPECT_EQ(GameNetwork::eventServerSaves[0].time, std::to_string(FakeClock::kDefaultStart));
  // Creating the client takes over the events saved so far, and later actions go straight into its
  // queue.
  auto* net = GameObject::Create("GameNetwork")->AddComponent<GameNetwork>();
  gm->LogAction("ShowInterAd");
  EXPECT_TRUE(GameNetwork::eventServerSaves.empty()) << "the saved event moved into the client's queue";
  // The queue holds one entry ahead of the saved event, then the saved event, then the new one;
  // the order of logging is kept.
  ASSERT_EQ(net->eventServers.size(), 3u);
  EXPECT_EQ(net->eventServers[1].name, "showInter_0.01");
  EXPECT_EQ(net->eventServers[2].name, "ShowInterAd");
  GameNetwork::eventServerSaves.clear();
}

TEST_F(Game, CameraBoundsAreTheScreenSize) {
  const int w = Screen::width, h = Screen::height;
  // The bounds reach a full screen size to each side, so 1280 wide gives -1280 to 1280. They
  // follow a size changed while the scene is running.
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    Screen::width = width;
    Screen::height = height;
    EXPECT_FLOAT_EQ(gm->MinCamX(), -width);
    EXPECT_FLOAT_EQ(gm->MaxCamX(), width);
    EXPECT_FLOAT_EQ(gm->MinCamY(), -height);
    EXPECT_FLOAT_EQ(gm->MaxCamY(), height);
  }
  // The screen size is global, so the old values go back for the tests that follow.
  Screen::width = w;
  Screen::height = h;
}

TEST_F(Game, TutorialMapHasItsTargets) {
  gm->SpawnMap(0);
  ASSERT_NE(gm->Maptutorial(), nullptr);
  EXPECT_TRUE(gm->MapControllerActive()->IsMapTutorial());
  // Replacing the tutorial map takes its targets away at once, without a tick.
  gm->SpawnMap(1);
  EXPECT_EQ(gm->Maptutorial(), nullptr);
}

}  // namespace

namespace {

// Counts the cells of the current grid that cannot be walked on. Needs a scene with a path object,
// since the result of Find() is used unchecked.
int BlockedCells() {
  const GridGraph& g = AstarPath::Find()->graph();
  int blocked = 0;
  for (int y = 0; y < g.depth(); ++y)
    for (int x = 0; x < g.width(); ++x) blocked += g.Walkable(x, y) ? 0 : 1;
  return blocked;
}

// The old map's walls leave the physics world before the new map is scanned, whether SpawnMap
// replaces it or DespawnMap and SpawnMap run in one frame.
TEST_F(Game, ANewMapIsScannedWithoutTheOldMapsWalls) {
  gm->SpawnMap(1);
  engine.Tick(1.f / 60);
  const int alone = BlockedCells();
  // Without blocked cells the comparisons below could agree at zero and prove nothing.
  ASSERT_GT(alone, 0);
  gm->SpawnMap(6);
  engine.Tick(1.f / 60);
  // No tick comes between this and the count, so map 6 must give up its walls within the call,
  // before the new scan.
  gm->SpawnMap(1);
  EXPECT_EQ(BlockedCells(), alone) << "spawned over map 6";
  engine.Tick(1.f / 60);
  gm->SpawnMap(6);
  engine.Tick(1.f / 60);
  // Both calls fall in one frame, when the destroyed map has not yet been through a tick.
  gm->DespawnMap();
  gm->SpawnMap(1);
  EXPECT_EQ(BlockedCells(), alone) << "despawned and spawned in one frame";
  engine.Tick(1.f / 60);
  // Counted once more because the old map's objects are finally removed during that tick, which
  // must not change the grid.
  EXPECT_EQ(BlockedCells(), alone);
}

TEST_F(Game, SpawnedMapScansTheGridFromItsWallsAndTagsItsParts) {
  std::string why;
  ASSERT_TRUE(StartMapDirect(1, why)) << why;
  engine.Tick(1.f / 60);
  AstarPath* path = AstarPath::Find();
  ASSERT_NE(path, nullptr);
  EXPECT_GE(path->scanCount(), 1);
  const MapFile& m = GameData::Content().maps.at("map_1");
  const WallData& wall = m.walls.front();
  // The centre of a wall must lie in a blocked cell and the player's start in a walkable one, so
  // the grid matches the map file in both directions.
  auto inWall = path->GetNearest(Vector3(wall.rect.Center()));
  ASSERT_TRUE(inWall.has_value());
  EXPECT_FALSE(inWall->walkable);
  auto atStart = path->GetNearest(Vector3(m.player));
  ASSERT_TRUE(atStart.has_value());
  EXPECT_TRUE(atStart->walkable);
  EXPECT_NE(GameObject::Find("Receiver"), nullptr);
  EXPECT_EQ(GameObject::Find("Receiver")->tag, "Receiver");
  int items = 0;
  // Adds 1 for each item with the right tag, so an untagged item makes the total fall short of the
  // map file's list.
  for (auto* it : engine.FindObjectsOfType<ItemInGame>()) items += it->gameObject()->tag == "Item";
  EXPECT_EQ(items, static_cast<int>(m.items.size()));
}

}  // namespace
