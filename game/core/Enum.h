#pragma once
// The game's shared enumerations, held in one place so that bosses, the tutorial and the HUD read
// the same numbers.
struct Enum {
  /// Mirror of a boss's current state object.
  enum class StateBoss { REDY = 0, IDLE = 1, WAITIDLE = 2, PATROL = 3, CHASE = 4, ATTACK = 5, DIE = 6 };
  /// Entries of a rig's animation name table.
  enum class AnimationState { None = 0, Idle = 1, Attack = 2, Move = 3, Move2 = 4 };
  /// How a tutorial step shows its target.
  enum class TriggerTutorial { None = 0, Move = 1, ClickButton = 2 };
  /// The kind of a tutorial step: what it asks the player to do.
  enum class Parameter {
    None = 0,
    UseJoyStick = 1,
    ClickPickUp = 2,
    MoveToPostion = 3,
    ScreenShort = 4,
    ClickHide = 5,
    MoveToCollection = 6,
    ClickDrop = 7,
    ClickOutHide = 8,
  };
};
