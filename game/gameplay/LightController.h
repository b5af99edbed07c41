#pragma once
// Scene-wide owner of the lights that make a map dark: a darkness overlay, a global light that dims
// the whole scene and a point light around the player.
#include "engine/render/Light2D.h"
#include "game/core/Singleton.h"

class LightController : public Singleton<LightController> {
 public:
  Ref<GameObject> objImgLight;
  Ref<Light2D> light2DGloble;
  Ref<Light2D> light2DSpotLight;
  float minRadiusLightIn = 1.2f;
  float minRadiusLightOut = 3.6f;
  float minintensity = 0.95f;

  /// Keeps the point light on the active map's player.
  void LateUpdate() override;
  void HaveDark();
  void NoDark();
  bool IsDark() const { return dark_; }
  void DumpState(nlohmann::json& out) const override;

 private:
  bool dark_ = false;
};
