#pragma once
// One state of a boss's state machine. A state keeps only its own timers; the boss is passed to
// every call, and every change of state goes through BossBase::ChangeStateBoss, which calls the
// old state's ExitState, then the new one's EnterState. A state object is made for one stay in
// its state and never reused, so its timers always start afresh.
#include <cstddef>

class BossBase;

class IBossState {
 public:
  virtual ~IBossState() = default;
  /// States come and go with every change of state; their memory comes from a pool of small
  /// blocks made in batches, so a change of state allocates nothing.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  virtual void EnterState(BossBase& boss) = 0;
  /// Once per frame while the boss runs (not while play is paused or ready, not once dead).
  virtual void UpdateState(BossBase& boss) = 0;
  virtual void ExitState(BossBase& boss) = 0;
};

/// The timed states' countdown: true once the time left is at or below zero (or is no number),
/// else takes off the frame's scaled time. So the state ends on the tick after the one that
/// reached zero, and a time of 0 ends it on its first tick.
bool CountdownEnded(float& timeLeft);
