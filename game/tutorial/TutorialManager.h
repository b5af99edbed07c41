#pragma once
// The guided tutorial of the first map. Until its steps land this is a stand-in that is never
// active: the gameplay reads `tutorialActive`, the current step's parameter and `idItemPick`, and
// raises `EndStepAction` when the player has done what a step asks.
#include <string>

#include "engine/scene/Signal.h"
#include "game/core/Enum.h"
#include "game/core/Singleton.h"

struct StepTutorial {
  int step = 0;
  float timeEndStep = 0;  ///< seconds between this step's end and the next step
  std::string txtOpenTutorial;
  std::string txtCloseTutorial;
  Enum::TriggerTutorial triggerTutorial = Enum::TriggerTutorial::None;
  Enum::Parameter parameter = Enum::Parameter::None;
};

class TutorialManager : public Singleton<TutorialManager> {
 public:
  bool tutorialActive = false;
  int idItemPick = -1;  ///< the item a pick-up step waits for
  /// Ends the current step; raised by the gameplay (joystick, pick-up, hide presses).
  Signal<> EndStepAction;

  /// The current step; null while no tutorial runs.
  const StepTutorial* CurrenStep() const { return tutorialActive ? &currentStepTutorial : nullptr; }

  /// True when a tutorial runs now (false without a tutorial manager).
  static bool Active() { return Instance() && Instance()->tutorialActive; }
  /// True when a tutorial runs and its current step is of kind `p`.
  static bool StepIs(Enum::Parameter p) {
    const StepTutorial* s = Active() ? Instance()->CurrenStep() : nullptr;
    return s && s->parameter == p;
  }

 protected:
  StepTutorial currentStepTutorial;
};
