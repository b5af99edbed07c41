#pragma once
// Follows the map's player after the frame's updates, a share of the remaining distance each frame,
// while a map is being played. The view stays inside the map's floor where the floor is larger
// than the view (centred on it where it is not), grown at the top and the bottom by the screen's
// edges that the HUD and a banner cover: what lies at the map's edge can always be brought clear
// of them, a little void beyond the floor showing under the HUD instead.
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

class PlayerManager;

class CameraController : public Component {
 public:
  Ref<Camera> mainCam;
  Vector3 offset{0, 0, -10};
  float smoothSpeed = 0.1f;  ///< share of the remaining distance covered per frame, 0..1
  float viewHeight = 8.5f;    ///< world units the view shows from bottom to top while playing

  /// Takes the main camera and follows `playerManager` (each player calls it when it starts).
  void SetCamera(PlayerManager* playerManager);
  /// Puts the camera on its goal at once (a new map, a revive).
  void SnapToPlayer();
  void LateUpdate() override;
  Camera* MainCam() const;
  PlayerManager* Player() const;
  /// The goal for a player position: offset added, kept within the map's bounds.
  Vector3 Goal(Vector3 playerPos) const;
  /// Screen pixels along the top and the bottom edge that the HUD and a banner cover now (the HUD
  /// reports them every frame). Each is kept within half the screen; anything not finite counts 0.
  void SetCoveredEdges(float topPixels, float bottomPixels);
  float CoveredTop() const { return coverTop_; }
  float CoveredBottom() const { return coverBottom_; }

  void DumpState(nlohmann::json& out) const override;

 private:
  Ref<PlayerManager> player;
  float coverTop_ = 0, coverBottom_ = 0;  // screen pixels
};
