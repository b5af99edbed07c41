#pragma once
// Scene-wide table of named countdowns ("OnClick", each trigger relay's own name, each boss's chase
// delay). One routine counts them all down once per frame, in scaled time, while any is live; a
// second one never starts while the first is alive.
#include <map>
#include <set>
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
  size_t LiveCount() const { return timers_.size(); }
  void DumpState(nlohmann::json& out) const override;

 private:
  Routine CountDown();

  static inline Ref<TimeManager> instance_;
  std::map<std::string, float> timers_;
  std::set<std::string> pausedTime_;
  Coroutine countdown_;  // the one routine counting down
};
