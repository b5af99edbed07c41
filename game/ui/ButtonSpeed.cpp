/*
 * Switches the sprint on and off and keeps the energy that limits it. Start hooks up the button,
 * whose presses toggle isHolding and tell the player to change speed. Update then drains or
 * refills the energy by frame time, ends the sprint when the energy runs out, and passes the
 * result to the HUD.
 */
#include "game/ui/ButtonSpeed.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/ui/UiPlay.h"

void ButtonSpeed::Start() {
  if (btn) btn->onClick.Add(this, &ButtonSpeed::OnBtnClick);
}

// An index past the list or an empty entry leaves the current picture in place.
void ButtonSpeed::Face(int index) {
  if (img && index < static_cast<int>(listSprite.size()) && listSprite[static_cast<size_t>(index)])
    img->sprite = listSprite[static_cast<size_t>(index)];
}

// A press toggles; the button need not be held down, whatever isHolding suggests. The sprint state
// and picture change even when there is no player to speed up.
void ButtonSpeed::OnBtnClick() {
  PlayerManager* p = GameManager::ins() ? GameManager::ins()->Player() : nullptr;
  if (isHolding) {
    if (p) p->SpeedDown();
    Face(0);
    isHolding = false;
  } else {
    // No energy test: an empty bar turns the sprint on for one frame.
    if (p) p->SpeedUp();
    Face(1);
    isHolding = true;
  }
}

void ButtonSpeed::Init() {
  currentEnergy = maxEnergy;
  UpdateEnergyText();
}

void ButtonSpeed::Update() {
  GameManager* gm = GameManager::ins();
  if (!gm || gm->eStateGamePlay != EStateGamePlay::Play) return;
  float dt = Time::deltaTime;
  if (isHolding) {
    currentEnergy -= energyDrainRate * dt;
    // The test is strict, so a sprint survives a bar of exactly 0 until the next drain. From 0.01,
    // a frame of 0.016 s gives -0.006: the sprint ends here and the clamp below restores 0.
    if (currentEnergy < 0) {
      if (PlayerManager* p = gm->Player()) p->SpeedDown();
      Face(0);
      isHolding = false;
    }
  } else if (currentEnergy < maxEnergy) {
    currentEnergy += energyRegenRate * dt;
  }
  // Also trims the refill's overshoot: 4.995 + 0.5 * 0.016 = 5.003 becomes 5.
  currentEnergy = std::fmax(0.f, std::fmin(currentEnergy, maxEnergy));
  UpdateEnergyText();
}

std::string ButtonSpeed::EnergyText(float currentEnergy, float maxEnergy) {
  // Halfway values go to the even neighbour (22.5 reads 22, 27.5 reads 28).
  double shown = std::nearbyint(static_cast<double>(currentEnergy) * 10.0);
  // An energy that is infinite or not a number reads as 0.
  if (!std::isfinite(shown)) shown = 0;
  return FormatNumber(shown) + "/" + FormatNumber(static_cast<double>(maxEnergy) * 10.0);
}

void ButtonSpeed::UpdateEnergyText() {
  if (!uiPlay) return;
  if (uiPlay->txtEngery) uiPlay->txtEngery->text = EnergyText(currentEnergy, maxEnergy);
  // The bar gets the unrounded tenfold, so it moves smoothly between the steps of the text.
  uiPlay->ChangeSliceEngery(currentEnergy * 10);
}

void ButtonSpeed::DumpState(nlohmann::json& out) const {
  out["currentEnergy"] = currentEnergy;
  out["isHolding"] = isHolding;
}
