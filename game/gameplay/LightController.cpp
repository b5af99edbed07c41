/*
 * Switches the scene's lights between a dark and a normal setup and keeps the spot light on the
 * player. HaveDark and NoDark set the same group of values in opposite ways, so a value added to
 * one needs its counterpart in the other. Until one of them is called, the lights stay as the
 * scene set them.
 */
#include "game/gameplay/LightController.h"

#include <nlohmann/json.hpp>

#include "game/core/GameManager.h"
#include "game/gameplay/PlayerManager.h"

void LightController::LateUpdate() {
  GameManager* gm = GameManager::ins();
  PlayerManager* p = gm ? gm->Player() : nullptr;
  // Runs in LateUpdate so the light follows the position the player reached in this frame's
  // updates.
  if (p && light2DSpotLight) light2DSpotLight->transform().SetPosition(p->transform().position());
}

void LightController::HaveDark() {
  dark_ = true;
  if (objImgLight) objImgLight->SetActive(true);
  if (Light2D* spot = light2DSpotLight.get()) spot->intensity = minintensity;
  if (Light2D* global = light2DGloble.get()) global->gameObject()->SetActive(true);
  if (Light2D* spot = light2DSpotLight.get()) {
    spot->pointLightInnerRadius = minRadiusLightIn;
    spot->pointLightOuterRadius = minRadiusLightOut;
  }
}

void LightController::NoDark() {
  dark_ = false;
  if (objImgLight) objImgLight->SetActive(false);
  if (Light2D* spot = light2DSpotLight.get()) spot->intensity = 1;
  if (Light2D* global = light2DGloble.get()) global->gameObject()->SetActive(false);
  if (Light2D* spot = light2DSpotLight.get()) {
    // Equal inner and outer radii leave no band in which the light fades.
    spot->pointLightInnerRadius = 20;
    spot->pointLightOuterRadius = 20;
  }
}

void LightController::DumpState(nlohmann::json& out) const {
  // The flag tells which call came last; the entries below read the objects themselves, so a
  // mismatch shows up in the dump.
  out["dark"] = dark_;
  out["overlay"] = objImgLight && objImgLight->activeSelf();
  out["global"] = light2DGloble && light2DGloble->gameObject()->activeSelf();
  if (Light2D* spot = light2DSpotLight.get()) {
    out["spotIntensity"] = spot->intensity;
    out["spotInner"] = spot->pointLightInnerRadius;
    out["spotOuter"] = spot->pointLightOuterRadius;
  }
}
