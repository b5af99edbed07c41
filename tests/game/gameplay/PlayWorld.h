#pragma once
// A small game scene for the play loop's tests: camera, timers, audio, the UI hub with its HUD, a
// game manager with a one-map catalogue, and a headless platform (scripted input, the recording
// audio device). A test describes its map in `map` (the player stands at (2, 2), the receiver lies
// far to the upper right), then calls Start().
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/Platform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/core/ActionTriggerCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/core/TimeManager.h"
#include "game/data/MapFile.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/JoystickManager.h"
#include "game/scenes/MapBuilder.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/RunState.h"
#include "game/ui/UiManager.h"
#include "game/ui/ButtonSpeed.h"
#include "game/ui/UiPlay.h"
#include "engine/ui/Button.h"

class PlayWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(&prefs);
    platform = std::make_unique<Platform>(engine, PlatformOptions{});
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>();
    follow = camObj->AddComponent<CameraController>();
    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    AudioManager::Create();
    ui = UiManager::Create();
    dataGame = GameObject::Create("DataGame")->AddComponent<DataGame>(&catalogue);
    gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->ui = ui;
    gm->cam = follow;
    gm->dataGame = dataGame;
    gm->countRevive = 1;
    world = GameObject::Create("WorldSpace");
    gm->SetWorldSpace(&world->transform());
    map.name = "test";
    map.size = {12, 8};
    map.player = {2, 2};
    map.receiver = {9.5f, 6, 2, 1.2f};
    map.receiverDrop = {10.5f, 6.6f};
  }
  void TearDown() override {
    engine.Clear();
    platform.reset();
    Prefs::Use(nullptr);
  }

  /// Spawns `map` as catalogue map 0 and starts a run on it, as choosing it on the home screen does.
  void Start(int coinNeed = 70) {
    catalogue.mapProperty.clear();
    DataMap::MapProperty p;
    p.idMap = 0;
    p.nameMap = "Test";
    p.preMap = MapBuilder::MakeTemplate(map);
    p.coinNeed = coinNeed;
    catalogue.mapProperty.push_back(std::move(p));
    catalogue.CacheMapProperty();
    gm->ChangeStateScene(EStateScene::ScenePlay);
    gm->SpawnMap(0);
    ASSERT_NE(gm->Player(), nullptr);
    ui->SwitchScene(EStateScene::ScenePlay);
    gm->ChangeStatePlay(EStateGamePlay::Play);
    player = gm->Player();
    hud = ui->play;
    Tick(2);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kDt);
  }
  void Wait(float seconds) { Tick(static_cast<int>(seconds / kDt + 0.5f)); }
  /// A press of the action button, then enough time for the next press to count.
  void Press() {
    hud->OnClick();
    Wait(0.6f);
  }
  void Walk(Vector2 dir, float seconds) {
    JoystickManager::ins()->joystickVec2 = dir;
    Wait(seconds);
    JoystickManager::ins()->joystickVec2 = {};
    Tick();
  }
  /// The map item made from map.items[i].
  ItemInGame* Item(size_t i) { return gm->MapControllerActive()->listItemInMap.at(i).get(); }
  static ItemData Loot(Vector2 pos, int coin, int type = 1) {
    ItemData d;
    d.kind = ItemKind::Coin;
    d.type = type;
    d.pos = pos;
    d.coin = coin;
    return d;
  }
  static ItemData Of(ItemKind kind, Vector2 pos, int type, int slots = 0, int durability = 0) {
    ItemData d;
    d.kind = kind;
    d.type = type;
    d.pos = pos;
    d.slots = slots;
    d.durability = durability;
    d.damage = kind == ItemKind::Melee ? 1 : 0;
    return d;
  }
  void Wall(float x, float y, float w, float h) {
    WallData wd;
    wd.rect = {x, y, w, h};
    map.walls.push_back(wd);
  }
  RecordingAudioDevice& Sound() { return *platform->recorder(); }
  Vector2 PlayerPos() const { return player->transform().position(); }

  static constexpr float kDt = 1.f / 60.f;
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
  DataMap catalogue;
  MapFile map;
  GameManager* gm = nullptr;
  UiManager* ui = nullptr;
  DataGame* dataGame = nullptr;
  CameraController* follow = nullptr;
  GameObject* world = nullptr;
  PlayerManager* player = nullptr;
  UiPlay* hud = nullptr;
};
