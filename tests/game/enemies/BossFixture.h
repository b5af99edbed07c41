#pragma once
// The game scene (headless platform, game manager, timers, HUD, audio) playing a small test map
// with one boss of a chosen kind:
//
//   y 8 +----------------------------------------+
//       |        P2 (3,6)                        |
//       |                              ||        |
//       |  boss (3,4)   near      far  ||  hidden|     wall x 8..8.5, y 2..6
//       |        P0 (3,2)   P1 (6,4)   ||  (10,4)|
//       +----------------------------------------+ x 12
//
// "near" (4.5, 4) lies in the work range (3) but outside the attack range (1); "far" (7.2, 4) is
// outside the work range with a clear view, even from the cells next to the boss; "hidden" (10, 4) is behind the wall. The player is
// parked at "far" unless a test moves it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/Platform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/core/TimeManager.h"
#include "game/data/GameData.h"
#include "game/enemies/BossBase.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MapBuilder.h"
#include "tests/support/Paths.h"

namespace bosstest {

inline constexpr Vector2 kBossAt{3, 4}, kNear{4.5f, 4}, kFar{7.2f, 4}, kHidden{10, 4}, kFarAway{10.5f, 7.2f};

/// The test map with one boss of `kind`; `tune` may change the boss's data.
inline MapFile TestMap(TypeBoss kind) {
  MapFile m;
  m.name = "boss_test";
  m.size = {12, 8};
  m.player = kFar;
  m.walls.push_back({{8, 2, 0.5f, 4}, "wall", false});
  m.receiver = {10, 0.5f, 1.5f, 1};
  m.receiverDrop = {10.75f, 1};
  ItemData loot;
  loot.pos = {1, 7};
  loot.coin = 10;
  loot.sprite = "gold_bar";
  m.items.push_back(loot);
  BossData b;
  b.kind = kind;
  b.pos = kBossAt;
  b.patrol = {{3, 2}, {6, 4}, {3, 6}};
  b.health = 100;
  b.damage = 10;
  b.coinDie = 35;
  b.timeIdle = 100;  // long timings: a test moves on with its own events
  b.timeChase = 100;
  b.timeRunAttack = 1;
  b.timeDelayChase = 2;
  b.workRange = 3;
  b.attackRange = 1;
  b.distanceWait = 2;
  m.bosses.push_back(b);
  m.fireworks = {11, 1};
  return m;
}

class BossFixture : public ::testing::Test {
 protected:
  static constexpr int kMapId = 1;

  void SetUp() override {
    Logging::SetStderr(false);
    Prefs::Use(&prefs);
    platform = std::make_unique<Platform>(engine, PlatformOptions{});
    std::string why;
    ASSERT_TRUE(LoadGameContent(DataDir(), why)) << why;
    shipped = GameData::Content();
  }
  void TearDown() override {
    engine.Clear();
    platform.reset();
    Prefs::Use(nullptr);
    GameData::Reset();
  }

  /// Installs `map` as catalogue map 1 and starts it in play; the boss is REDY until Tick().
  void Play(MapFile map) {
    GameContent c = shipped;
    for (const CatalogueEntry& e : c.catalogue)
      if (e.idMap == kMapId) {
        map.name = e.templ;
        c.maps[e.templ] = map;
      }
    GameData::Set(std::move(c), MapBuilder::MakeTemplate);
    if (!GameManager::ins()) {
      engine.RegisterScene("GamePlay", BuildGamePlayScene);
      engine.LoadScene("GamePlay");
    }
    gm = GameManager::ins();
    ASSERT_NE(gm, nullptr);
    std::string why;
    ASSERT_TRUE(StartMapDirect(kMapId, why)) << why;
    player = gm->Player();
    ASSERT_NE(player, nullptr);
    playerCollider = player->GetComponent<CircleCollider2D>();
    ASSERT_NE(playerCollider, nullptr);
    playerHealth = player->GetComponent<HealthManager>();
    if (!playerHealth) {  // the player's own health, as the play loop gives it
      playerHealth = player->gameObject()->AddComponent<HealthManager>(100.f);
      playerHealth->Init();
      player->healthManager = playerHealth;
    }
    boss = dynamic_cast<BossBase*>(gm->MapControllerActive()->listBoss.at(0).get());
    TimeManager::instance()->StopTimer(boss->combat->TIME_DELAY_CHASE_BOSS);  // left by an earlier map
    ASSERT_NE(boss, nullptr);
  }
  void Play(TypeBoss kind) { Play(TestMap(kind)); }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kDt);
  }
  void Seconds(float s) { Tick(static_cast<int>(s / kDt + 0.5f)); }
  void PlacePlayer(Vector2 at) { player->transform().SetPosition(Vector3(at)); }
  /// A collider tagged "player" on an object of its own at the player's place: with a dead
  /// health for guard tests, or tagged otherwise.
  Collider2D* Decoy(const char* tag, bool dead) {
    GameObject* g = GameObject::Create(std::string("Decoy_") + tag);
    g->tag = tag;
    g->transform().SetPosition(player->transform().position());
    auto* c = g->AddComponent<CircleCollider2D>();
    c->isTrigger = true;
    if (dead) {
      auto* h = g->AddComponent<HealthManager>(1.f);
      h->Init();
      h->TakeDamage(5);
    }
    return c;
  }
  void HoldChaseDelay(float s = 5) { TimeManager::instance()->StartTime(boss->combat->TIME_DELAY_CHASE_BOSS, s); }

  static constexpr float kDt = 1.f / 60.f;
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
  GameContent shipped;
  GameManager* gm = nullptr;
  PlayerManager* player = nullptr;
  Collider2D* playerCollider = nullptr;
  HealthManager* playerHealth = nullptr;
  BossBase* boss = nullptr;
};

}  // namespace bosstest
