/*
 * Moves the main camera towards a goal computed from the player's position and the map's bounds.
 * SetCamera must run first, since snapping and following do nothing without a camera and a player.
 * Goal does the limiting for both, and the edges stored by SetCoveredEdges widen its bounds from
 * the next call on.
 */
#include "game/gameplay/CameraController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/core/GameManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/WorldText.h"

void CameraController::SetCamera(PlayerManager* playerManager) {
  mainCam = Camera::main();
  player = playerManager;
  offset = {0, 0, -10};
  // The size is half the visible height: 8.5 units give 4.25.
  if (mainCam) mainCam->orthographicSize = viewHeight * 0.5f;
  SnapToPlayer();
}

Vector3 CameraController::Goal(Vector3 playerPos) const {
  Vector3 goal = playerPos + offset;
  GameManager* gm = GameManager::ins();
  MapController* map = gm ? gm->MapControllerActive() : nullptr;
  if (!map || !mainCam) return goal;
  float halfH = mainCam->orthographicSize;
  float aspect = Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 16.f / 9.f;
  float halfW = halfH * aspect;
  // The map's position is the floor's lower left corner, and mapSize extends right and up from it.
  Vector2 lo = map->transform().position();
  Vector2 hi = lo + map->mapSize;
  // The floor's bounds grow by what the HUD covers, in world units at the view's scale.
  const float unitsPerPixel = Screen::height > 0 ? 2 * halfH / static_cast<float>(Screen::height) : 0;
  // With 8.5 units on a screen 1000 pixels high, 100 covered pixels add 0.85 units.
  lo.y -= coverBottom_ * unitsPerPixel;
  hi.y += coverTop_ * unitsPerPixel;
  // And at the top by the name tag over the player, so a player by the top wall shows it whole.
  if (PlayerManager* p = player.get(); p && p->txtName && coverTop_ > 0) {
    const float head = p->txtName->transform().position().y - p->transform().position().y + p->txtName->fontSize;
    if (std::isfinite(head) && head > 0) hi.y += head;
  }
  auto keep = [](float v, float a, float b, float half) {
    // This case also keeps the clamp's limits in order. With a half view of 4, a floor from 0 to 6
    // gives 3, while one from 0 to 20 keeps the centre between 4 and 16.
    if (b - a <= 2 * half) return (a + b) * 0.5f;  // the floor is smaller than the view: centre it
    return std::clamp(v, a + half, b - half);
  };
  goal.x = keep(goal.x, lo.x, hi.x, halfW);
  goal.y = keep(goal.y, lo.y, hi.y, halfH);
  return goal;
}

void CameraController::SetCoveredEdges(float topPixels, float bottomPixels) {
  const float most = static_cast<float>(Screen::height) * 0.5f;
  auto keep = [most](float v) { return std::isfinite(v) ? std::clamp(v, 0.f, most) : 0.f; };
  coverTop_ = keep(topPixels);
  coverBottom_ = keep(bottomPixels);
}

void CameraController::SnapToPlayer() {
  if (!mainCam || !player) return;
  Vector3 g = Goal(player->transform().position());
  // The goal's z, which includes the offset's -10, is dropped; the camera stays at z 0.
  mainCam->transform().SetPosition({g.x, g.y, 0});
}

void CameraController::LateUpdate() {
  GameManager* gm = GameManager::ins();
  if (!gm || gm->eStateScene != EStateScene::ScenePlay || !mainCam || !player) return;
  // A share above 1 would overshoot the goal, and one that is not finite counts as 0 and holds the
  // camera still.
  float c = std::clamp(std::isfinite(smoothSpeed) ? smoothSpeed : 0.f, 0.f, 1.f);
  Vector3 p = mainCam->transform().position();
  Vector3 g = Goal(player->transform().position());
  // At 0.1, a gap of 10 units shrinks to 9, then to 8.1.
  Vector3 next = p + (g - p) * c;
  mainCam->transform().SetPosition({next.x, next.y, 0});
}

void CameraController::DumpState(nlohmann::json& out) const {
  out["following"] = static_cast<bool>(player);
  out["smoothSpeed"] = smoothSpeed;
  out["coveredTop"] = coverTop_;
  out["coveredBottom"] = coverBottom_;
}

Camera* CameraController::MainCam() const { return mainCam.get(); }
PlayerManager* CameraController::Player() const { return player.get(); }
