#pragma once
// The tutorial's steps as authored: each one's number, the texts typed when it opens and when it
// ends, how its target is shown and what kind of action it asks for. The asset is plain data
// (shipped in data/tutorial.json, read by TutorialLoader); the tutorial flow reads it by step number.
#include <optional>
#include <string>
#include <vector>

#include "game/core/Enum.h"

/// One step of the tutorial.
struct StepTutorial {
  int step = 0;             ///< looked up by this number, from 0
  float timeEndStep = 0;    ///< seconds between this step's end and the next step (or the completion)
  std::string txtOpenTutorial;   ///< typed when the step opens; may hold <color=...> tags
  std::string txtCloseTutorial;  ///< typed when it ends; empty leaves the opening text standing
  Enum::TriggerTutorial triggerTutorial = Enum::TriggerTutorial::None;
  Enum::Parameter parameter = Enum::Parameter::None;
};

/// The step asset.
class TutorialStep {
 public:
  /// The steps in authored order (not necessarily number order).
  std::vector<StepTutorial> stepTutorials;
  /// Pause between two typed letters, seconds; the flow's typewriter takes it with the steps.
  float timeTxt = 0.05f;

  /// The working copy of the steps, refreshed on every read; its length is the number of steps.
  const std::vector<StepTutorial>& CacheStepTutorial();
  /// A copy of the first step (in list order) numbered `index`; nothing when none is.
  std::optional<StepTutorial> GetStepTutorial(int index);

 private:
  void ScanData();
  std::vector<StepTutorial> cacheStepTutorial;
};

const char* TriggerTutorialName(Enum::TriggerTutorial t);
const char* ParameterName(Enum::Parameter p);
/// The value named `name` ("Move", "ClickPickUp"...); false when no value has that name.
bool TriggerTutorialFromName(const std::string& name, Enum::TriggerTutorial& out);
bool ParameterFromName(const std::string& name, Enum::Parameter& out);
/// True for the two kinds that walk the player to a map object.
inline bool IsMoveStep(Enum::Parameter p) {
  return p == Enum::Parameter::MoveToPostion || p == Enum::Parameter::MoveToCollection;
}
