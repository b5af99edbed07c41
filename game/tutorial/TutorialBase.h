#pragma once
// A step-state object that the tutorial can install for a step of its own behaviour: entered when
// installed, updated each frame while current, exited when replaced. The shipped steps install
// none; the hooks are the place for a step that needs more than its kind's built-in handling.
class TutorialManager;

class TutorialBase {
 public:
  explicit TutorialBase(TutorialManager* manager) : manager(manager) {}
  virtual ~TutorialBase() = default;

  virtual void EnterTutorial() {}
  virtual void UpdateTutorial() {}
  virtual void CompleteTutorial() {}
  virtual void ExitTutorial() {}
  virtual bool IsTutorialComplete() { return false; }

 protected:
  TutorialManager* manager;  ///< the tutorial that installed this state; outlives it
};

/// The state of a move step; as idle as its base.
class TutorialMoveState : public TutorialBase {
 public:
  using TutorialBase::TutorialBase;
  void EnterTutorial() override {}
  void UpdateTutorial() override {}
  void CompleteTutorial() override {}
  void ExitTutorial() override {}
  bool IsTutorialComplete() override { return false; }
};
