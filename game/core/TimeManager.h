#pragma once
// Scene-wide table of named countdowns ("OnClick", each trigger relay's own name, each boss's chase
// delay). One routine counts them all down once per frame, in scaled time, while any is live; a
// second one never starts while the first is alive. A name that ran out or was stopped keeps its
// slot (not live), so starting it again, which the relays do every few frames, allocates nothing.
#include <map>
#include <string>

#include "engine/scene/GameObject.h"

class TimeManager : public Component {
 public:
  static TimeManager* instance() { return instance_.get(); }

  void Awake() override;
  void OnDestroy() override;

  /// Sets the remaining time (a paused name stays paused); starts the routine, whose first pass
  /// runs inside this call, when none is alive.
  void StartTime(const std::string& timeName, float duration);
  float GetTimeRemaining(const std::string& timerName) const;
  bool IsTimerRunning(const std::string& timerName) const;
  bool IsTimerComplete(const std::string& timeName) const;
  void PauseTimer(const std::string& timerName);
  void ResumeTimer(const std::string& timerName);
  void StopTimer(const std::string& timerName);

  /// True while the countdown routine is alive. It belongs to the object, not the component: it
  /// stops when the object is switched off, and keeps counting while only the component is disabled.
  bool isRunning() const { return countdown_.IsRunning(); }
  size_t LiveCount() const { return live_; }
  void DumpState(nlohmann::json& out) const override;

 private:
  Routine CountDown();

  struct Timer {
    float remaining = 0;  ///< seconds
    bool live = false;
    bool paused = false;  ///< only ever set while live
  };
  const Timer* Find(const std::string& name) const;

  static inline Ref<TimeManager> instance_;
  std::map<std::string, Timer, std::less<>> timers_;
  size_t live_ = 0;
  Coroutine countdown_;  // the one routine counting down
};
