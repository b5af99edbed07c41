#pragma once
// The guided tutorial of the first map. It lives on the in-play HUD, so it is enabled when the play
// screen opens (after the map was spawned) and disabled when it closes. Enabled on a map with
// tutorial targets it plays the step asset in number order: each step types its opening text,
// shows an arrow at its target (a HUD button, or a spot on the map with the player's direction
// arrow turned towards it), waits until the player has done what the step asks, types its closing
// text, and after the step's own delay the next one opens. After the last step the tutorial is
// saved as complete at once, play pauses (no boss can spoil the finish), and after the last
// step's delay the HUD is asked to finish the map (fireworks, then the win).
//
// How a step ends, by kind: UseJoyStick on a press of the joystick, ClickPickUp when the player
// takes the expected item, ClickHide and ClickOutHide on a press of the action button in that mode,
// ClickDrop when the player lets something go (the tutorial listens to the joystick and the player
// while it runs, and raises EndStepAction); MoveToPostion and MoveToCollection when the player is
// within the target's arrival radius, measured from where the target is now, or as soon as the
// pick-up range offers the target (the hand button shows); ScreenShort after 3 s; None after its
// own timeEndStep and, spent hidden, once no boss is near (20 s at most). A second end of one step
// is ignored. Each text is typed after the one before has been typed and stood whole for a while
// (of several waiting, the newest).
//
// While it runs the map's run knows it (RunState::tutorial): the player's line-of-sight tests
// pass and its guide arrow is the tutorial's. Screens read `tutorialActive` (Active()) and the
// current step's kind (StepIs).
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"
#include "game/core/Enum.h"
#include "game/core/Singleton.h"
#include "game/gameplay/ItemInGame.h"
#include "game/tutorial/TutorialBase.h"
#include "game/data/TutorialStep.h"

class Text;
class Image;
class UiPlay;
class MapTutorial;
class ItemInGame;
class PlayerManager;

class TutorialManager : public Singleton<TutorialManager> {
 public:
  // ---- scene data ----
  float timeTxt = 0.05f;             ///< seconds between two typed letters
  Ref<UiPlay> uiPlay;                ///< the HUD, whose action button the click steps use
  Ref<Text> txtTutorial;             ///< shows the step texts
  Ref<Image> imgTxtTutorial;         ///< the panel behind the text, shown while the tutorial runs
  Ref<GameObject> arrowTargetUi;     ///< the arrow that points at a HUD button
  Ref<GameObject> arrowTargetInMap;  ///< over a move step's target; taken from the map at the start
  Ref<GameObject> arrowDirection;    ///< the player's direction arrow; taken from the player at the start
  TutorialStep tutorialStep;         ///< the step asset
  Ref<GameObject> lightMap, lightMap2;  ///< hidden while the tutorial runs, shown otherwise
  Ref<GameObject> btnSetting;        ///< the pause button, hidden while the tutorial runs
  Ref<GameObject> joyStick;          ///< the joystick's object

  // ---- read and raised by the gameplay ----
  bool tutorialActive = false;
  int idItemPick = -1;  ///< the item type (indexItem) a pick-up step waits for
  /// Ends the current step; the tutorial listens while it is enabled.
  Signal<> EndStepAction;

  /// Builds the tutorial's panel, text and button arrow on the HUD and binds it to the HUD's
  /// buttons and joystick. Inactive with the HUD until the play screen opens.
  static TutorialManager* Build(UiPlay* hud, const TutorialStep& steps);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  /// The current step; null before the first step and while no tutorial runs.
  const StepTutorial* CurrenStep() const { return tutorialActive && hasStep_ ? &currentStepTutorial : nullptr; }
  /// What the current step points at (a HUD button, a spot or a thing on the map); null for none.
  GameObject* Target() const { return targetObj.get(); }
  /// Number of the current step, from 0.
  int Step() const { return step; }
  /// True when a tutorial runs now (false without a tutorial manager).
  static bool Active() { return Instance() && Instance()->tutorialActive; }
  /// True when a tutorial runs and its current step is of kind `p`.
  static bool StepIs(Enum::Parameter p) {
    const StepTutorial* s = Active() ? Instance()->CurrenStep() : nullptr;
    return s && s->parameter == p;
  }

  /// Shows the step's target by its trigger (table in the header comment above).
  void CheckTriggerInStep(Enum::TriggerTutorial trigger);
  void SetUpWhenStartStep(Enum::Parameter parameter);
  void SetUpWhenEndStep(Enum::Parameter parameter);
  /// The current step's target by its kind; null for kinds without one.
  GameObject* GetTargetObject(Enum::Parameter parameter);
  /// Exits the current step-state object, if any, and enters `nextTutorial`.
  void ChangerStep(std::shared_ptr<TutorialBase> nextTutorial);
  /// Starts steering the direction arrow towards `position` until the player arrives at the target.
  void ArrowTarget(Vector3 position);

  void DumpState(nlohmann::json& out) const override;

 private:
  void StartTutorial();
  /// Sets `tutorialActive` and tells the map's run.
  void SetTutorialActive(bool active);
  // What the gameplay announces, while the tutorial runs.
  void Listen(bool on);
  void OnJoystickPress();
  void OnPlayerPicked(ItemInGame* item);
  void OnPlayerDropped();
  void OnActionPressed(EStateClick mode);
  void StartStep();
  void EndStep();
  void NextStep();
  void CloseAllArrow();
  void CompleteTutorial();
  /// Gives the map back to ordinary play: the tutorial cannot go on (a step that is not there).
  void AbandonTutorial(const std::string& why);
  /// Types `txt` once the text shown has been typed and read; it replaces a text still waiting
  /// (an empty text keeps the shown one).
  void ShowText(const std::string& txt);
  Routine AnimTexts();
  Routine AnimText(std::string txt);
  Routine TargetArrow(Vector3 position);
  /// Ends the step after `timeEnd`; `untilClear` also waits while a boss is near the hidden player.
  Routine CountDownTimeEnd(float timeEnd, bool untilClear = false);
  bool BossNearHiddenPlayer() const;

  std::shared_ptr<TutorialBase> currentState;
  float offsetMovePostion = 0;
  int step = 0;
  StepTutorial currentStepTutorial;
  bool hasStep_ = false;
  Ref<MapTutorial> maptutorial;
  bool moveTargetTuTorial = false;
  Ref<GameObject> targetObj;
  bool isCompleteStep = false;
  Coroutine corouAnimText;      // types the queued texts, one by one
  std::optional<std::string> nextText_;  // waiting to be typed
  Coroutine corouTargetArrow_;  // one steering routine at a time
  Ref<ItemInGame> itemTargetPick;
  float timeEndLastStep_ = 0;
  Connections heard_;         // to the joystick and the player
  ScopedConnection endStep_;  // EndStep on EndStepAction while a tutorial runs
};
