#pragma once
// A map in play as a player has it, for the benchmarks that measure what the game runs: the game
// scene with its HUD, the map started straight into play, the platform (input, audio, UI events)
// and a drawing of the frame through a device that counts the allocations made outside it.
//
// With `Chase()` every boss hunts the player and keeps at it (no time limit, the attack ranges
// off, the duck made angry first), while the player walks through the joystick with the map's
// loot still lying about: round one card table of the gaming floor, where the bosses catch up
// and the camera shows them all (Route::RoundTable), or a long loop round the gaming floor, about
// twenty seconds round, with the bosses on its heels (Route::GamingFloor). Include AllocationCounter.h before this header in exactly one
// source of the program.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Platform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ActionTriggerCollider.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/data/GameData.h"
#include "game/enemies/BossBase.h"
#include "game/enemies/ChaseBossState.h"
#include "game/gameplay/JoystickManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/scenes/GameScenes.h"

#ifndef LOOTRUN_SOURCE_DATA
#error "LOOTRUN_SOURCE_DATA names the source tree's data folder (set by CMake)"
#endif

// Forwards to the real device; what the device allocates inside a call is its own business.
class CountingDevice final : public RenderDevice {
 public:
  explicit CountingDevice(RenderDevice& d) : d_(d) {}
  int width() const override { return d_.width(); }
  int height() const override { return d_.height(); }
  void BeginFrame(Color c) override { AllocationPause p; d_.BeginFrame(c); }
  void Present() override { AllocationPause p; d_.Present(); }
  void DrawTriangles(const Bitmap* t, const Vertex* v, int n, const int* i, int ni, BlendMode m) override {
    AllocationPause p;
    d_.DrawTriangles(t, v, n, i, ni, m);
  }
  void DrawImage(const Bitmap& t, const Rect& s, const Rect& dst, Color c, bool fx, bool fy, BlendMode m) override {
    AllocationPause p;
    d_.DrawImage(t, s, dst, c, fx, fy, m);
  }
  bool FillConvex(const Vector2* v, int n, Color c, BlendMode m) override {
    AllocationPause p;
    return d_.FillConvex(v, n, c, m);
  }
  void SetClip(const Rect* r) override { AllocationPause p; d_.SetClip(r); }
  void DrawLightLayer(Color a, const LightSpot* s, int n) override { AllocationPause p; d_.DrawLightLayer(a, s, n); }
  bool ReadPixels(std::vector<uint32_t>& out) override { AllocationPause p; return d_.ReadPixels(out); }
  bool SavePNG(const std::string& path) override { AllocationPause p; return d_.SavePNG(path); }
  void CollectGarbage() override { AllocationPause p; d_.CollectGarbage(); }

 private:
  RenderDevice& d_;
};

struct MapInPlay {
  static constexpr float kDt = 1.f / 60;
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<CountingDevice> counting;
  std::unique_ptr<RenderModule> draw;  // the platform's drawing, through the counting device
  std::vector<BossBase*> bosses;
  std::string failure;  // empty while all is well

  MapInPlay(int map, int width = 1280, int height = 720) {
    Logging::SetStderr(false);
    Prefs::Use(&prefs);
    std::string why;
    if (!LoadGameContent(LOOTRUN_SOURCE_DATA, why)) {
      failure = "content did not load: " + why;
      return;
    }
    PlatformOptions po;
    po.width = width;
    po.height = height;
    platform = std::make_unique<Platform>(engine, po);
    counting = std::make_unique<CountingDevice>(*platform->device());
    draw = std::make_unique<RenderModule>(counting.get(), false);
    draw->AddOverlay([](Renderer2D& ctx) { Canvas::DrawAll(ctx); });
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    if (!StartMapDirect(map, why)) {
      failure = "map " + std::to_string(map) + " did not start: " + why;
      return;
    }
    GameManager::ins()->ChangeStatePlay(EStateGamePlay::Play);  // as when the booster popup closes
  }
  ~MapInPlay() {
    draw.reset();
    platform.reset();
    Prefs::Use(nullptr);
  }
  bool ok() const { return failure.empty(); }

  /// Ticks into play and draws a few frames, so caches and buffers have their working sizes.
  void WarmUp(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      engine.Tick(kDt);
      draw->RenderNow(false);
    }
  }

  // ---- every boss chasing ----

  enum class Route { RoundTable, GamingFloor };
  /// Sets every boss on the player for good, then walks the player along `route` (drawing every
  /// frame, as the game does) until all of them are in view round the table, or once round the
  /// floor; a failure names what did not happen.
  void Chase(Route route = Route::RoundTable, int maxFrames = 3600) {
    route_ = route;
    if (!ok()) return;
    GameManager* gm = GameManager::ins();
    engine.Tick(kDt);
    for (auto& ref : gm->MapControllerActive()->listBoss)
      if (auto* b = dynamic_cast<BossBase*>(ref.get())) bosses.push_back(b);
    if (bosses.empty()) {
      failure = "the map has no bosses";
      return;
    }
    for (BossBase* b : bosses) {
      b->timeChase = 1e9f;
      if (b->typeBoss == TypeBoss::DUCK) b->healthManager->TakeDamage(0.01f);  // angry from now on
    }
    for (int i = 0; i < 60; ++i) Step();  // the duck's rig swap runs out
    for (BossBase* b : bosses) {
      b->sight->actionRangerAttack->gameObject()->SetActive(false);
      b->ChangeStateBoss(std::make_unique<ChaseBossState>());
    }
    if (route == Route::RoundTable) {
      for (int i = 0; i < maxFrames && InView() < static_cast<int>(bosses.size()); ++i) Step();
      for (int i = 0; i < 600; ++i) Step();  // a few more trips: every buffer meets its working size
    } else {
      for (int i = 0; i < 1400; ++i) Step();  // once round: every path and contact list meets its longest case
    }
    if (Chasing() != static_cast<int>(bosses.size())) failure = "a boss left its chase";
    else if (route == Route::RoundTable && InView() != static_cast<int>(bosses.size())) failure = "not every boss came into view";
  }
  /// The player a step further round its table (through the joystick), then one frame, drawn.
  void Step() {
    Walk();
    engine.Tick(kDt);
    draw->RenderNow(false);
  }
  /// This frame's joystick input: towards the corner the player is heading for.
  void Walk() {
    PlayerManager* player = GameManager::ins() ? GameManager::ins()->Player() : nullptr;
    JoystickManager* stick = JoystickManager::ins();
    if (!player || !stick || !stick->joystickBase) return;
    const Vector3 p = player->transform().position();
    const Vector2* corners = route_ == Route::RoundTable ? kRound : kFloor;
    const int count = route_ == Route::RoundTable ? 4 : 8;
    Vector2 dir{corners[heading_].x - p.x, corners[heading_].y - p.y};
    if (dir.magnitude() < 0.3f) {
      heading_ = (heading_ + 1) % count;
      dir = Vector2{corners[heading_].x - p.x, corners[heading_].y - p.y};
    }
    if (!pressed_) {
      base_ = RectOf(stick->joystickBase.get())->WorldRect().center();
      platform->scripted()->Press(base_, kFinger);
      pressed_ = true;
      return;
    }
    platform->scripted()->Move(base_ + dir.normalized() * 70.f, kFinger);
  }
  int Chasing() const {
    int n = 0;
    for (BossBase* b : bosses) n += b->TypeStateBoss() == Enum::StateBoss::CHASE;
    return n;
  }
  /// Bosses whose position is on the screen.
  int InView() const {
    Camera* cam = Camera::main();
    if (!cam || !platform->device()) return 0;
    const float w = static_cast<float>(platform->device()->width()), h = static_cast<float>(platform->device()->height());
    int n = 0;
    for (BossBase* b : bosses) {
      const Vector3 s = cam->WorldToScreenPoint(b->transform().position());
      n += s.x > 0 && s.x < w && s.y > 0 && s.y < h;
    }
    return n;
  }

 private:
  // Corners of a walk round one of the casino's card tables, about five seconds round.
  static constexpr Vector2 kRound[4] = {{10.3f, 9.9f}, {14.3f, 9.9f}, {14.3f, 6}, {10.3f, 6}};
  // Corners of a loop round the gaming floor, between the tables (the bosses' benchmark's route).
  static constexpr Vector2 kFloor[8] = {{5, 9.6f}, {10, 10.4f}, {15, 9.8f}, {19, 6}, {15, 1.6f}, {9.6f, 5.8f}, {1.4f, 9}, {1.4f, 13.8f}};
  Route route_ = Route::RoundTable;
  static constexpr int kFinger = 2;
  int heading_ = 0;
  bool pressed_ = false;
  Vector2 base_;
};
