#pragma once
// The sprint button: a press makes the player 1.5 times faster while the energy lasts (5 s of
// sprint when full); without sprint the energy refills at half that rate. Energy changes only in
// Play. The HUD shows it ten times over: a full bar reads 50/50.
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"

class Image;
class Button;
class UiPlay;

class ButtonSpeed : public Component {
 public:
  Ref<Image> img;
  Ref<Button> btn;
  std::vector<const Sprite*> listSprite;  ///< 0: sprint off, 1: sprint on
  Ref<UiPlay> uiPlay;                     ///< whose energy text and bar it writes

  void Start() override;
  void Update() override;
  void OnBtnClick();
  /// Full energy, display refreshed.
  void Init();
  void UpdateEnergyText();

  float CurrentEnergy() const { return currentEnergy; }
  void SetCurrentEnergy(float e) { currentEnergy = e; }
  float MaxEnergy() const { return maxEnergy; }
  bool IsHolding() const { return isHolding; }
  /// The energy text for an energy: its tenfold rounded half to even, "/", the full tenfold.
  static std::string EnergyText(float currentEnergy, float maxEnergy);

  void DumpState(nlohmann::json& out) const override;

 private:
  void Face(int index);
  float maxEnergy = 5;
  float currentEnergy = 5;
  float energyDrainRate = 1;
  float energyRegenRate = 0.5f;
  bool isHolding = false;
};
